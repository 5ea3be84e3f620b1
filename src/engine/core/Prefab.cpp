/*
 * Registering a prefab stores it under its name, and loading hands back a borrowed pointer that
 * the registry keeps alive. A copy starts as an inactive object, which is posed and then passed to
 * the builder. Activation comes last, so what the builder adds can be wired up before it wakes.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/Scene.h"

namespace rh {
namespace {
// Negated by the constructor: the first prefab gets -1, the next -2.
int g_nextPrefabId = 1;
std::map<std::string, std::shared_ptr<Prefab>>& Registry() {
    static std::map<std::string, std::shared_ptr<Prefab>> r;
    return r;
}
}  // namespace

Prefab::Prefab(std::string name, Builder builder)
    : name_(std::move(name)), builder_(std::move(builder)), id_(-(g_nextPrefabId++)) {}

GameObject* Prefab::Instantiate(Vector3 localPosition, Quaternion localRotation, Transform* parent,
                                bool active) const {
    GameObject* go = parent ? GameObject::Create(name_, parent, false)
                            : SceneManager::ActiveScene().CreateGameObject(name_, nullptr, false);
    go->transform().SetLocalPosition(localPosition);
    go->transform().SetLocalRotation(localRotation);
    if (builder_) builder_(*go);
    if (active) go->SetActive(true);
    return go;
}

std::shared_ptr<Prefab> Resources::Register(std::string name, Prefab::Builder builder) {
    auto p = std::make_shared<Prefab>(name, std::move(builder));
    // A prefab already under this name is replaced, and freed unless a caller still shares it.
    Registry()[name] = p;
    return p;
}

const Prefab* Resources::Load(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}

void Resources::Unregister(const std::string& name) { Registry().erase(name); }

void Resources::Clear() { Registry().clear(); }

}  // namespace rh
