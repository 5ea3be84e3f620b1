#pragma once
// Scenes are built by C++ builder functions registered by name; they stand in for authored scenes and
// wire the references an inspector would. One scene is active at a time; objects marked with
// DontDestroyOnLoad live in a separate scene that survives every load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace rh {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr, bool active = true);
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    std::unique_ptr<GameObject> Take(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);
    void DestroyAllImmediate();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool loaded_ = true;
};

// The progress of an asynchronous scene load.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft_ = 0;
    std::string sceneName_;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);

    // Replaces the active scene with the named one at the start of the next frame.
    static bool LoadScene(const std::string& name);
    // Loads over a few frames, reporting progress; the scene switches once allowSceneActivation is set.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene& ActiveScene();
    static Scene& PersistentScene();
    // Moves a root object and its children into the scene that survives loads.
    static void DontDestroyOnLoad(GameObject* go);

    // Active components of type T in the loaded scenes (inactive objects too when asked), in creation order.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes()) {
            for (const auto& go : s->objects()) {
                if (go->IsDestroyRequested()) continue;
                if (!includeInactive && !go->activeInHierarchy()) continue;
                go->GetComponents<T>(out);
            }
        }
        return out;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    static GameObject* Find(std::string_view name);

    static std::vector<Scene*> LoadedScenes();
    // True while a scene builder runs (activation of what it makes waits for the builder to finish).
    static bool IsBuilding();
    // Called by the frame loop at the start of a frame.
    static void ProcessPendingLoads();
    // Unloads everything (engine shutdown).
    static void UnloadAll();
    static int AsyncLoadFrames;

private:
    static void DoLoad(const std::string& name);
};

}  // namespace rh
