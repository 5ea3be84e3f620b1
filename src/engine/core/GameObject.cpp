/*
 * Keeps a game object's active state, its place in a scene and the hooks of its components in
 * step. Attach, SetActive and a change of parent lead to Engine's CallAwake, CallEnable and
 * CallDisable, mostly through RefreshActiveState, which walks down the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rh {

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    Scene* scene = parent ? parent->gameObject()->scene() : &SceneManager::ActiveScene();
    return scene->CreateGameObject(std::move(name), parent, active);
}

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene), transform_(this) { SetName(std::move(name)); }

GameObject::~GameObject() {
    transform_.DetachFromParent();
    // The scene owns the children, not this object, so any still attached live on without a
    // parent.
    for (Transform* c : transform_.children_) {
        c->parent_ = nullptr;
        c->Touch();
    }
    transform_.children_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (Engine* e = Engine::Instance()) e->Register(c);
    // Otherwise the hooks wait until RefreshActiveState finds the object newly active. Awake may
    // disable or destroy the component, hence the test before CallEnable.
    if (activeInHierarchy_ && !SceneManager::IsBuilding()) {
        Engine::CallAwake(c);
        if (c->enabled_ && !c->destroyed_) Engine::CallEnable(c);
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveState();
}

void GameObject::RefreshActiveState() {
    const Transform* p = transform_.parent();
    // An object is active only if its own flag and its parent's state both allow it: under an
    // inactive parent, activeSelf_ alone leaves it inactive.
    bool now = activeSelf_ && !destroying_ && (p ? p->gameObject()->activeInHierarchy_ : true);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (!SceneManager::IsBuilding()) {
            // Index loops: hooks may add components.
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->destroyed_) continue;
                if (now) {
                    Engine::CallAwake(c);
                    // A hook earlier in this loop may have switched the object off again.
                    if (c->enabled_ && activeInHierarchy_) Engine::CallEnable(c);
                } else {
                    Engine::CallDisable(c);
                    c->StopOwnCoroutines();
                }
            }
        }
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        transform_.children_[i]->gameObject_->RefreshActiveState();
    }
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    // The scene changes before the refresh, so hooks run there see the new one. Losing the parent
    // leaves the scene as it is.
    if (p && p->gameObject()->scene_ != scene_) MoveToScene(p->gameObject()->scene_);
    RefreshActiveState();
}

void GameObject::MoveToScene(Scene* target) {
    if (scene_ == target) return;
    // Ownership passes from one scene to the other, then the children follow one by one.
    auto owned = scene_->Take(this);
    scene_ = target;
    if (owned) target->Adopt(std::move(owned));
    for (Transform* c : transform_.children_) c->gameObject_->MoveToScene(target);
}

}  // namespace rh
