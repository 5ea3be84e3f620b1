/*
 * Creates canvases, finds which canvas or alpha group applies to a node, and keeps the registries
 * behind those answers. Canvases join a shared list in Awake and leave it in OnDestroy; canvas
 * lookups climb the parent chain instead of using that list. Alpha groups are counted in the same
 * two hooks, once per owning object and once per address bucket. Both counts must change together,
 * because AlphaGroup::Of takes a zero bucket as proof that the object has no group.
 */
#include "engine/ui/Canvas.h"

#include <array>
#include <cstdint>

#include <unordered_map>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace rh {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas* Canvas::CreateRoot(std::string name, Scene* scene, int order) {
    Scene& target = scene ? *scene : SceneManager::ActiveScene();
    GameObject* go = target.CreateGameObject(std::move(name));
    auto* rect = go->AddComponent<RectTransform>();
    rect->Stretch();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    go->AddComponent<TouchReceiver>();
    return canvas;
}

// Can be repeated on the same node: an existing canvas or receiver is reused, so a second call
// only changes the order.
Canvas* Canvas::AddLayer(RectTransform* node, int order) {
    if (!node) return nullptr;
    GameObject* go = node->gameObject();
    Canvas* canvas = go->GetComponent<Canvas>();
    if (!canvas) canvas = go->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    if (!go->GetComponent<TouchReceiver>()) go->AddComponent<TouchReceiver>();
    return canvas;
}

Canvas* Canvas::ParentCanvas() const {
    if (!gameObject()) return nullptr;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

// Climbs canvas by canvas until one overrides the sorting or has no parent canvas. Under a root at
// 5, a nested canvas with sortingOrder 9 yields 5, or 9 once it overrides.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    const Canvas* parent = ParentCanvas();
    return parent ? parent->EffectiveSortingOrder() : sortingOrder;
}

Canvas* Canvas::Of(const GameObject* node) {
    for (const Transform* t = node ? &node->transform() : nullptr; t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

void Canvas::Awake() {
    Registry().push_back(this);
}

void Canvas::OnDestroy() {
    std::erase(Registry(), this);
}

namespace {
// Objects carrying an alpha group, and how many (an object may carry more than one).
std::unordered_map<const GameObject*, int>& GroupOwners() {
    static std::unordered_map<const GameObject*, int> owners;
    return owners;
}

// The same owners counted by a hash of their address: every button asks for the groups of each of its
// ancestors every frame, and most objects have none, which a zero here answers without the map.
constexpr size_t OWNER_BUCKETS = 2048;
std::array<uint32_t, OWNER_BUCKETS>& OwnerBuckets() {
    static std::array<uint32_t, OWNER_BUCKETS> buckets{};
    return buckets;
}
size_t OwnerBucket(const GameObject* go) {
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(go));
    // Shifting by 53 leaves values 0 to 2047, exactly the indices of OWNER_BUCKETS; a different
    // bucket count needs a different shift.
    return static_cast<size_t>((address * 0x9e3779b97f4a7c15ULL) >> 53);  // the top 11 bits
}
}  // namespace

void AlphaGroup::Awake() {
    ++GroupOwners()[gameObject()];
    ++OwnerBuckets()[OwnerBucket(gameObject())];
}

void AlphaGroup::OnDestroy() {
    auto& owners = GroupOwners();
    auto it = owners.find(gameObject());
    if (it == owners.end()) return;
    // Lowered only after the owner was found, so the unsigned counter cannot wrap below zero.
    --OwnerBuckets()[OwnerBucket(gameObject())];
    if (--it->second <= 0) owners.erase(it);
}

AlphaGroup* AlphaGroup::Of(const GameObject* go) {
    if (!go) return nullptr;
    if (OwnerBuckets()[OwnerBucket(go)] == 0) return nullptr;
    const auto& owners = GroupOwners();
    // Another owner may share the bucket, so a nonzero count still has to be confirmed in the map.
    if (owners.find(go) == owners.end()) return nullptr;
    return go->GetComponent<AlphaGroup>();
}

}  // namespace rh
