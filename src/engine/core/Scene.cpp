/*
 * Owns the loaded scenes and switches between them at one point in the frame. Load requests are
 * only recorded; ProcessPendingLoads later picks at most one and passes it to DoLoad. That
 * destroys the active scene, runs the registered builder for the new one and then wakes what it
 * made. CreateGameObject notes each object made while a builder runs, so the wake pass has its
 * list. The shared state is a single static object, with the persistent scene kept apart from the
 * active one.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rh {

namespace {

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps;
    int building = 0;
    // Refs rather than pointers, as a builder may destroy an object it made; DoLoad skips those
    // that come back null.
    std::vector<Ref<GameObject>> builtObjects;
};

SceneState& St() {
    static SceneState s;
    return s;
}

}  // namespace

int SceneManager::AsyncLoadFrames = 3;

Scene::~Scene() { DestroyAllImmediate(); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* go = owned.get();
    go->activeSelf_ = active;
    objects_.push_back(std::move(owned));
    if (SceneManager::IsBuilding()) St().builtObjects.emplace_back(go);
    if (parent) {
        // Keeps the local pose. SetParent ends in OnParentChanged, which a new root does not get,
        // so the other branch refreshes the active state itself.
        go->transform_.SetParent(parent, false);
    } else {
        go->RefreshActiveState();
    }
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_) {
        if (!go->transform().parent() && !go->IsDestroyRequested()) out.push_back(go.get());
    }
    return out;
}

std::unique_ptr<GameObject> Scene::Take(GameObject* go) {
    // From the back: what goes is most often what was made last (a root's children follow it).
    auto rit = std::find_if(objects_.rbegin(), objects_.rend(), [go](const auto& p) { return p.get() == go; });
    if (rit == objects_.rend()) return nullptr;
    auto it = std::next(rit).base();
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) { objects_.push_back(std::move(go)); }

void Scene::DestroyAllImmediate() {
    // Roots first, the last made first; destroying a root takes its children with it.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            if (!(*it)->transform().parent()) {
                root = it->get();
                break;
            }
        }
        // When each remaining object has a parent, the last one is taken so the loop still moves
        // on.
        if (!root) root = objects_.back().get();
        DestroyImmediate(root);
    }
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) { St().builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return St().builders.count(name) > 0; }

bool SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
        return false;
    }
    // A later request before the next frame overwrites this one; the last name wins.
    St().pendingLoad = name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->framesLeft_ = std::max(1, AsyncLoadFrames);
    if (!HasScene(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
        // Reported as done at once, with progress left at 0, so a caller polling isDone does not
        // wait forever.
        op->done_ = true;
        return op;
    }
    St().asyncOps.push_back(op);
    return op;
}

Scene& SceneManager::ActiveScene() {
    auto& s = St();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return *s.active;
}

Scene& SceneManager::PersistentScene() {
    auto& s = St();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    go->MoveToScene(&PersistentScene());
}

GameObject* SceneManager::Find(std::string_view name) {
    for (Scene* s : LoadedScenes()) {
        for (const auto& go : s->objects()) {
            if (go->activeInHierarchy() && !go->IsDestroyRequested() && go->name() == name) return go.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    // ActiveScene makes an empty scene when there is none, so the list has at least one entry and
    // the active scene is searched first.
    out.push_back(&ActiveScene());
    if (St().persistent) out.push_back(St().persistent.get());
    return out;
}

bool SceneManager::IsBuilding() { return St().building > 0; }

void SceneManager::ProcessPendingLoads() {
    auto& s = St();
    std::string toLoad;
    for (auto& op : s.asyncOps) {
        if (op->done_) continue;
        const int total = std::max(1, AsyncLoadFrames);
        if (op->framesLeft_ > 0) --op->framesLeft_;
        // With three frames this reads 0.3, 0.6, 0.9, then holds at 0.9 until activation is
        // allowed.
        op->progress_ = 0.9f * static_cast<float>(total - op->framesLeft_) / static_cast<float>(total);
        // One switch per call: a second operation that is ready stays queued for a later frame.
        if (op->framesLeft_ == 0 && op->allowSceneActivation && toLoad.empty()) {
            toLoad = op->sceneName_;
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    s.asyncOps.erase(std::remove_if(s.asyncOps.begin(), s.asyncOps.end(), [](const auto& o) { return o->done_; }),
                     s.asyncOps.end());
    if (!s.pendingLoad.empty()) {
        toLoad = s.pendingLoad;
        s.pendingLoad.clear();
    }
    if (!toLoad.empty()) DoLoad(toLoad);
}

void SceneManager::DoLoad(const std::string& name) {
    auto& s = St();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) return;
    if (s.active) {
        // Emptied before the pointer is reset, so code run during destruction still gets this
        // scene from ActiveScene instead of a new "Untitled" one.
        s.active->DestroyAllImmediate();
        s.active.reset();
    }
    s.active = std::make_unique<Scene>(name);
    ++s.building;
    it->second(*s.active);
    --s.building;
    // Wake what the builder made, as a loaded scene does: Awake and OnEnable in execution order.
    std::vector<Component*> toWake;
    auto built = std::move(s.builtObjects);
    s.builtObjects.clear();
    for (auto& ref : built) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) toWake.push_back(c.get());
    }
    // Stable, so components with equal order wake in the order their objects were made.
    std::stable_sort(toWake.begin(), toWake.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    // An Awake can destroy or deactivate what comes later, so each entry is held by Ref and
    // checked again before its turn.
    std::vector<Ref<Component>> refs(toWake.begin(), toWake.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Engine::CallAwake(c);
        // Read after Awake, which may have switched the component off.
        if (c->enabled()) Engine::CallEnable(c);
    }
    Log::Infof("Scene '{}' loaded", name);
}

// Registered builders stay, so scenes can be loaded again afterwards.
void SceneManager::UnloadAll() {
    auto& s = St();
    s.asyncOps.clear();
    s.pendingLoad.clear();
    if (s.active) {
        s.active->DestroyAllImmediate();
        s.active.reset();
    }
    if (s.persistent) {
        s.persistent->DestroyAllImmediate();
        s.persistent.reset();
    }
}

}  // namespace rh
