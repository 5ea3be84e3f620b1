#pragma once
// A named object in a scene with a transform, an active flag, a tag, a layer and components.
// The scene owns its game objects; a game object owns its components. Create them with GameObject::Create
// or Scene::CreateGameObject, and remove them with Object::Destroy (at the end of the frame).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/CachedCast.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh {

class Scene;

// `c` as a T, or null.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        return CachedCast<T>(c);
    }
}

class GameObject : public Object {
public:
    // Creates an object in the active scene (under `parent` when given, keeping local values zero).
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true);

    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Where the pose and layer lie, for prefetch hints.
    const void* PoseLine() const { return &transform_.parent_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return transform_.layer_; }
    // Grows whenever one of its components is destroyed: a component of this object found earlier is still
    // there while this stays the same (a cheaper test than its Ref when asked every frame).
    uint32_t ComponentsSerial() const { return transform_.componentsSerial_; }
    void SetLayer(int layer) { transform_.layer_ = layer; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = ComponentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents<T>(out);
        return out;
    }
    // Appends them to `out` (no new list for callers that keep one).
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        // Straight into `out`: pooled objects ask this each time they come and go.
        GetComponents<T>(out);
        for (Transform* c : transform_.children())
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Engine;
    friend class Component;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveState();
    void OnParentChanged();
    void MoveToScene(Scene* scene);

    // Laid out for the passes that read every object each frame: the state next to the object's header, then
    // the transform, placed so that its parent, pose, change stamp and the object's layer (kept there) fill the
    // second cache line; the physics reads them together.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

inline Transform& Component::transform() const {
    return gameObject_->transform();
}

}  // namespace rh
