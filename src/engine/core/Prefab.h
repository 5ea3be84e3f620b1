#pragma once
// A template for game objects: a named builder that adds components and children to a fresh object.
// Prefabs stand in for authored templates; `Resources` finds them by name (as loadable resources).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace rh {

class Prefab {
public:
    using Builder = std::function<void(GameObject&)>;
    Prefab(std::string name, Builder builder);

    const std::string& name() const { return name_; }
    // A stable identity, unique per prefab.
    int GetInstanceID() const { return id_; }

    // Builds a copy at the given local position and rotation under `parent` (the active scene's root when
    // null). The copy wakes after the builder has run, when `active`.
    GameObject* Instantiate(Vector3 localPosition = {}, Quaternion localRotation = {}, Transform* parent = nullptr,
                            bool active = true) const;

private:
    std::string name_;
    Builder builder_;
    int id_;
};

class Resources {
public:
    static std::shared_ptr<Prefab> Register(std::string name, Prefab::Builder builder);
    // The prefab of that name, or null.
    static const Prefab* Load(const std::string& name);
    static void Unregister(const std::string& name);
    static void Clear();
};

}  // namespace rh
