#include "engine/world/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/PhysicsWorld.h"

namespace rh {

namespace {

// A collider whose bounds cover more cells than this is kept in a separate list that every query looks at
// (ground planes, long walls).
constexpr long long MAX_CELLS_PER_COLLIDER = 64;
constexpr float COORD_LIMIT = 1 << 28;
// Sweeps of boxes and capsules are tested at this many places at most.
constexpr int MAX_SWEEP_SAMPLES = 32;

uint64_t CellKey(int cx, int cz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
}

uint64_t MixHash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

WorldShape Shifted(const WorldShape& s, Vector3 by) {
    WorldShape out = s;
    out.a += by;
    out.b += by;
    return out;
}

// The distance that orders what a query found: from the query's centre (or segment) to the collider's centre.
float QueryOrder(const WorldShape& query, const WorldShape& found) {
    Vector3 c = found.Center();
    if (query.kind == ShapeKind::Capsule) return (c - geometry::ClosestPointOnSegment(c, query.a, query.b)).SqrMagnitude();
    return (c - query.a).SqrMagnitude();
}

template <class Vec>
void SwapRemove(Vec& v, size_t index) {
    v[index] = v.back();
    v.pop_back();
}

}  // namespace

// ---- the world ----

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders of objects that outlive everything else may still unregister at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    world->EnsureHooked();
    return *world;
}

PhysicsWorld::PhysicsWorld() : cellSize_(Physics::DEFAULT_CELL_SIZE), invCellSize_(1.0f / Physics::DEFAULT_CELL_SIZE) {}

void PhysicsWorld::EnsureHooked() {
    if (!hooks_.expired()) return;
    Engine* engine = Engine::Instance();
    if (!engine) return;
    // The hooks die with the engine's hook lists; the token tells us when that happened.
    auto token = std::make_shared<int>(0);
    hooks_ = token;
    engine->AddAfterFixedStepHook([token] { PhysicsWorld::Get().Simulate(); });
    engine->AddAfterUpdateHook([token] { PhysicsWorld::Get().Sync(); });
    engine->AddBeforeEndOfFrameHook([token] { PhysicsWorld::Get().Sync(); });
}

void PhysicsWorld::Register(Collider* c) {
    if (c->serial_ != 0) return;
    c->serial_ = ++nextSerial_;
    c->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->body_ = FindBody(c);
    c->contacts_.clear();
    c->inGrid_ = false;
    UpdateProxy(c);
    if (c->isTrigger) SetTriggerListed(c, true);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->serial_ == 0) return;
    RemoveFromGrid(c);
    const size_t index = static_cast<size_t>(c->worldIndex_);
    SwapRemove(colliders_, index);
    if (index < colliders_.size()) colliders_[index]->worldIndex_ = static_cast<int>(index);
    c->worldIndex_ = -1;
    if (c->listedAsTrigger_) SetTriggerListed(c, false);
    c->contacts_.clear();
    c->serial_ = 0;
    c->body_.Reset();
}

void PhysicsWorld::SetTriggerListed(Collider* c, bool listed) {
    if (listed == c->listedAsTrigger_) return;
    c->listedAsTrigger_ = listed;
    c->contacts_.clear();
    if (listed) {
        c->triggerIndex_ = static_cast<int>(triggers_.size());
        triggers_.push_back(c);
        return;
    }
    const size_t index = static_cast<size_t>(c->triggerIndex_);
    SwapRemove(triggers_, index);
    if (index < triggers_.size()) triggers_[index]->triggerIndex_ = static_cast<int>(index);
    c->triggerIndex_ = -1;
}

Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            auto* body = dynamic_cast<Rigidbody*>(comp.get());
            if (body && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::RefreshBodies(GameObject* root) {
    if (!root) return;
    std::vector<Collider*> found;
    root->GetComponentsInChildren<Collider>(found, true);
    for (Collider* c : found) {
        if (c->serial_ != 0) c->body_ = FindBody(c);
    }
}

// ---- the grid ----

int PhysicsWorld::CellCoord(float v) const {
    float f = std::floor(v * invCellSize_);
    return static_cast<int>(Mathf::Clamp(f, -COORD_LIMIT, COORD_LIMIT));
}

int PhysicsWorld::FindCell(int cx, int cz) const {
    if (table_.empty()) return -1;
    const uint64_t key = CellKey(cx, cz);
    const size_t mask = table_.size() - 1;
    for (size_t i = MixHash(key) & mask;; i = (i + 1) & mask) {
        const Slot& s = table_[i];
        if (s.cell < 0) return -1;
        if (s.key == key) return s.cell;
    }
}

int PhysicsWorld::FindOrAddCell(int cx, int cz) {
    if ((cells_.size() + 1) * 2 > table_.size()) {
        std::vector<Slot> old = std::move(table_);
        table_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        const size_t mask = table_.size() - 1;
        for (const Slot& s : old) {
            if (s.cell < 0) continue;
            size_t i = MixHash(s.key) & mask;
            while (table_[i].cell >= 0) i = (i + 1) & mask;
            table_[i] = s;
        }
    }
    const uint64_t key = CellKey(cx, cz);
    const size_t mask = table_.size() - 1;
    size_t i = MixHash(key) & mask;
    for (; table_[i].cell >= 0; i = (i + 1) & mask) {
        if (table_[i].key == key) return table_[i].cell;
    }
    table_[i] = {key, static_cast<int>(cells_.size())};
    cells_.emplace_back();
    return table_[i].cell;
}

void PhysicsWorld::InsertIntoGrid(Collider* c) {
    if (c->oversized_) {
        oversized_.push_back(c);
    } else {
        for (int x = c->cellX0_; x <= c->cellX1_; ++x) {
            for (int z = c->cellZ0_; z <= c->cellZ1_; ++z) cells_[FindOrAddCell(x, z)].push_back(c);
        }
    }
    c->inGrid_ = true;
}

void PhysicsWorld::RemoveFromGrid(Collider* c) {
    if (!c->inGrid_) return;
    auto drop = [c](std::vector<Collider*>& list) {
        auto it = std::find(list.begin(), list.end(), c);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (c->oversized_) {
        drop(oversized_);
    } else {
        for (int x = c->cellX0_; x <= c->cellX1_; ++x) {
            for (int z = c->cellZ0_; z <= c->cellZ1_; ++z) {
                int cell = FindCell(x, z);
                if (cell >= 0) drop(cells_[cell]);
            }
        }
    }
    c->inGrid_ = false;
}

void PhysicsWorld::UpdateProxy(Collider* c) {
    WorldShape shape = c->ComputeWorldShape();
    if (!shape.IsFinite()) {
        RemoveFromGrid(c);
        if (!c->warnedNotFinite_) {
            c->warnedNotFinite_ = true;
            Log::Warningf("{} on '{}' has no finite position or size; it is left out of the physics world",
                          c->TypeName(), c->gameObject()->name());
        }
        return;
    }
    c->shape_ = shape;
    c->bounds_ = shape.ComputeBounds();
    const int x0 = CellCoord(c->bounds_.min.x), x1 = CellCoord(c->bounds_.max.x);
    const int z0 = CellCoord(c->bounds_.min.z), z1 = CellCoord(c->bounds_.max.z);
    const bool oversized = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > MAX_CELLS_PER_COLLIDER;
    if (c->inGrid_ && oversized == c->oversized_ &&
        (oversized || (x0 == c->cellX0_ && x1 == c->cellX1_ && z0 == c->cellZ0_ && z1 == c->cellZ1_))) {
        return;
    }
    RemoveFromGrid(c);
    c->cellX0_ = x0;
    c->cellX1_ = x1;
    c->cellZ0_ = z0;
    c->cellZ1_ = z1;
    c->oversized_ = oversized;
    InsertIntoGrid(c);
}

void PhysicsWorld::RebuildGrid() {
    for (Collider* c : colliders_) c->inGrid_ = false;
    table_.clear();
    cells_.clear();
    oversized_.clear();
    for (Collider* c : colliders_) UpdateProxy(c);
}

template <class F>
void PhysicsWorld::ForEachNear(const Bounds& b, F&& f) {
    if (++queryStamp_ == 0) {
        for (Collider* c : colliders_) c->queryStamp_ = 0;
        queryStamp_ = 1;
    }
    const uint32_t stamp = queryStamp_;
    auto visit = [&](Collider* c) {
        if (c->queryStamp_ == stamp || !c->bounds_.Intersects(b)) return;
        c->queryStamp_ = stamp;
        f(c);
    };
    for (size_t i = 0; i < oversized_.size(); ++i) visit(oversized_[i]);
    const int x0 = CellCoord(b.min.x), x1 = CellCoord(b.max.x);
    const int z0 = CellCoord(b.min.z), z1 = CellCoord(b.max.z);
    const long long span = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
    if (span > static_cast<long long>(colliders_.size())) {
        // A query wider than the world is populated: looking at everyone is cheaper than at every cell.
        for (size_t i = 0; i < colliders_.size(); ++i) {
            if (colliders_[i]->inGrid_) visit(colliders_[i]);
        }
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            int cell = FindCell(x, z);
            if (cell < 0) continue;
            for (Collider* c : cells_[cell]) visit(c);
        }
    }
}

void PhysicsWorld::Sync() {
    // Index loop: nothing here adds or removes colliders.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        UpdateProxy(c);
        if (c->isTrigger != c->listedAsTrigger_) SetTriggerListed(c, c->isTrigger);
    }
    if (++syncCount_ % 1024 == 0 && cells_.size() > 4096) {
        // Cells that moving objects left behind stay in the table; drop them when they are most of it.
        size_t empty = 0;
        for (const auto& cell : cells_) empty += cell.empty() ? 1 : 0;
        if (empty * 4 > cells_.size() * 3) RebuildGrid();
    }
}

void PhysicsWorld::SetCellSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Errorf("Physics cell size {} is not a positive number; it stays {}", size, cellSize_);
        return;
    }
    if (size == cellSize_) return;
    cellSize_ = size;
    invCellSize_ = 1.0f / size;
    RebuildGrid();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerMask::LAYER_COUNT || b < 0 || b >= LayerMask::LAYER_COUNT) {
        Log::Errorf("Layer collision {} - {} can't be set: layers are numbered 0 to 31", a, b);
        return;
    }
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::IgnoresLayerCollision(int a, int b) const {
    if (a < 0 || a >= LayerMask::LAYER_COUNT || b < 0 || b >= LayerMask::LAYER_COUNT) return false;
    return (ignore_[a] >> b) & 1u;
}

void PhysicsWorld::ResetSettings() {
    for (auto& row : ignore_) row = 0;
    SetCellSize(Physics::DEFAULT_CELL_SIZE);
}

// ---- queries ----

int PhysicsWorld::Overlap(const WorldShape& query, Collider** results, int capacity, int layerMask,
                          QueryTriggers triggers) {
    if (capacity <= 0) return 0;
    if (!results) {
        Log::Error("Physics overlap query without a result buffer finds nothing");
        return 0;
    }
    if (!query.IsFinite()) {
        Log::Warning("Physics overlap query with a position or size that is not a finite number finds nothing");
        return 0;
    }
    found_.clear();
    ForEachNear(query.ComputeBounds(), [&](Collider* c) {
        if (!LayerMask::Contains(layerMask, c->layer())) return;
        if (triggers == QueryTriggers::Ignore && c->isTrigger) return;
        if (!geometry::Overlap(query, c->shape_)) return;
        found_.push_back({QueryOrder(query, c->shape_), c->GetInstanceID(), c});
    });
    auto before = [](const Found& x, const Found& y) { return x.order != y.order ? x.order < y.order : x.id < y.id; };
    const size_t n = std::min(found_.size(), static_cast<size_t>(capacity));
    if (found_.size() > n) {
        std::partial_sort(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(n), found_.end(), before);
    } else {
        std::sort(found_.begin(), found_.end(), before);
    }
    for (size_t i = 0; i < n; ++i) results[i] = found_[i].collider;
    return static_cast<int>(n);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggers triggers, RaycastHit& hit) {
    const float len = direction.Magnitude();
    if (!(len > 1e-8f) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z)) {
        Log::Warning("Physics ray cast with no direction or a position that is not a finite number hits nothing");
        return false;
    }
    if (!(maxDistance >= 0.0f)) return false;
    const Vector3 d = direction / len;
    Collider* best = nullptr;
    geometry::RayResult bestResult{maxDistance, {}};
    auto test = [&](Collider* c) {
        if (!LayerMask::Contains(layerMask, c->layer())) return;
        if (triggers == QueryTriggers::Ignore && c->isTrigger) return;
        geometry::RayResult r;
        if (!geometry::Raycast(c->shape_, origin, d, bestResult.distance, r)) return;
        if (best && (r.distance > bestResult.distance ||
                     (r.distance == bestResult.distance && c->GetInstanceID() > best->GetInstanceID()))) {
            return;
        }
        best = c;
        bestResult = r;
    };
    if (++queryStamp_ == 0) {
        for (Collider* c : colliders_) c->queryStamp_ = 0;
        queryStamp_ = 1;
    }
    const uint32_t stamp = queryStamp_;
    auto visit = [&](Collider* c) {
        if (c->queryStamp_ == stamp) return;
        c->queryStamp_ = stamp;
        test(c);
    };
    for (size_t i = 0; i < oversized_.size(); ++i) visit(oversized_[i]);
    const float cellsAlong = (std::fabs(d.x) + std::fabs(d.z)) * maxDistance * invCellSize_ + 2.0f;
    if (!std::isfinite(maxDistance) || cellsAlong > static_cast<float>(colliders_.size())) {
        for (size_t i = 0; i < colliders_.size(); ++i) {
            if (colliders_[i]->inGrid_) visit(colliders_[i]);
        }
    } else {
        // Walk the cells the ray crosses on the ground plane, nearest first, until the next cell starts beyond
        // the best hit.
        int cx = CellCoord(origin.x), cz = CellCoord(origin.z);
        const int stepX = d.x > 0.0f ? 1 : -1, stepZ = d.z > 0.0f ? 1 : -1;
        const float inf = Physics::INFINITE_DISTANCE;
        float tMaxX = inf, tMaxZ = inf, tDeltaX = inf, tDeltaZ = inf;
        if (std::fabs(d.x) > 1e-9f) {
            float edge = static_cast<float>(cx + (stepX > 0 ? 1 : 0)) * cellSize_;
            tMaxX = (edge - origin.x) / d.x;
            tDeltaX = cellSize_ / std::fabs(d.x);
        }
        if (std::fabs(d.z) > 1e-9f) {
            float edge = static_cast<float>(cz + (stepZ > 0 ? 1 : 0)) * cellSize_;
            tMaxZ = (edge - origin.z) / d.z;
            tDeltaZ = cellSize_ / std::fabs(d.z);
        }
        const int limit = static_cast<int>(cellsAlong) + 2;
        for (int i = 0; i < limit; ++i) {
            int cell = FindCell(cx, cz);
            if (cell >= 0) {
                for (Collider* c : cells_[cell]) visit(c);
            }
            const float next = std::min(tMaxX, tMaxZ);
            if (next > bestResult.distance) break;
            if (tMaxX < tMaxZ) {
                cx += stepX;
                tMaxX += tDeltaX;
            } else {
                cz += stepZ;
                tMaxZ += tDeltaZ;
            }
        }
    }
    if (!best) return false;
    hit.collider = best;
    hit.distance = bestResult.distance;
    hit.point = origin + d * bestResult.distance;
    hit.normal = bestResult.normal;
    return true;
}

// ---- the trigger step ----

void PhysicsWorld::FindContacts(Collider* trigger, std::vector<Notice>& notices) {
    if (!trigger->inGrid_) return;
    const WorldShape& now = trigger->shape_;
    Rigidbody* body = trigger->body_.Get();
    Vector3 delta{};
    if (body && body->sweepStep_ == stepSerial_ &&
        (body->transform().position() - body->sweepEnd_).SqrMagnitude() < 1e-10f) {
        delta = body->sweepEnd_ - body->sweepStart_;
    }
    const bool swept = delta.SqrMagnitude() > 1e-12f;
    WorldShape sweptSphere;
    int samples = 0;
    Bounds area = trigger->bounds_;
    if (swept) {
        Bounds from = area;
        from.min -= delta;
        from.max -= delta;
        area.Encapsulate(from);
        if (now.kind == ShapeKind::Capsule && now.a == now.b) {
            sweptSphere = WorldShape::Capsule(now.a - delta, now.a, now.radius);
        } else {
            float step = now.kind == ShapeKind::Capsule
                             ? now.radius
                             : std::min(now.halfExtents.x, std::min(now.halfExtents.y, now.halfExtents.z));
            step = std::max(step, 1e-3f);
            samples = std::clamp(static_cast<int>(std::ceil(delta.Magnitude() / step)), 1, MAX_SWEEP_SAMPLES);
        }
    }
    const Vector3 start = now.Center() - delta;
    const int triggerId = trigger->GetInstanceID();
    const int triggerLayer = trigger->layer();
    GameObject* triggerObject = trigger->gameObject();
    contactScratch_.clear();
    ForEachNear(area, [&](Collider* c) {
        if (c == trigger || c->gameObject() == triggerObject) return;
        if (body && c->body_.Get() == body) return;
        // A pair of triggers belongs to the one with the lower instance id.
        if (c->listedAsTrigger_ && c->GetInstanceID() < triggerId) return;
        if (IgnoresLayerCollision(triggerLayer, c->layer())) return;
        bool touching = false;
        if (!swept) {
            touching = geometry::Overlap(now, c->shape_);
        } else if (samples == 0) {
            touching = geometry::Overlap(sweptSphere, c->shape_);
        } else {
            for (int k = 0; k <= samples && !touching; ++k) {
                float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
                touching = geometry::Overlap(Shifted(now, delta * -back), c->shape_);
            }
        }
        if (touching) contactScratch_.push_back({(c->shape_.Center() - start).SqrMagnitude(), 0, c});
    });
    std::sort(contactScratch_.begin(), contactScratch_.end(),
              [](const Found& x, const Found& y) { return x.collider->serial_ < y.collider->serial_; });

    auto& old = trigger->contacts_;
    mergedScratch_.clear();
    size_t i = 0, j = 0;
    while (i < old.size() || j < contactScratch_.size()) {
        const bool oldFirst =
            j == contactScratch_.size() || (i < old.size() && old[i].serial < contactScratch_[j].collider->serial_);
        if (oldFirst) {
            Collider* other = old[i].other.Get();
            // Contacts with colliders that left the world end without a notice.
            if (other && other->serial_ == old[i].serial) {
                notices.push_back({false, triggerId, 0.0f, other->GetInstanceID(), Ref<Collider>(trigger),
                                   old[i].other, trigger->serial_, other->serial_});
            }
            ++i;
            continue;
        }
        Collider* other = contactScratch_[j].collider;
        if (i < old.size() && old[i].serial == other->serial_) {
            mergedScratch_.push_back(old[i]);
            ++i;
            ++j;
            continue;
        }
        Ref<Collider> otherRef(other);
        notices.push_back({true, triggerId, contactScratch_[j].order, other->GetInstanceID(), Ref<Collider>(trigger),
                           otherRef, trigger->serial_, other->serial_});
        mergedScratch_.push_back({other->serial_, otherRef});
        ++j;
    }
    old.swap(mergedScratch_);
}

void PhysicsWorld::Deliver(Collider* self, Collider* other, bool enter) {
    std::vector<std::pair<Ref<Component>, ITriggerListener*>> listeners;
    auto collect = [&](GameObject* go) {
        for (const auto& comp : go->components()) {
            if (!comp->isActiveAndEnabled()) continue;
            if (auto* l = dynamic_cast<ITriggerListener*>(comp.get())) listeners.emplace_back(comp.get(), l);
        }
    };
    collect(self->gameObject());
    if (Rigidbody* body = self->body_.Get(); body && body->gameObject() != self->gameObject()) {
        collect(body->gameObject());
    }
    const uint64_t selfSerial = self->serial_, otherSerial = other->serial_;
    Ref<Collider> selfRef(self), otherRef(other);
    for (auto& [ref, listener] : listeners) {
        if (!selfRef || !otherRef || self->serial_ != selfSerial || other->serial_ != otherSerial ||
            self->gameObject()->IsDestroyRequested() || other->gameObject()->IsDestroyRequested()) {
            return;
        }
        Component* comp = ref.Get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        if (enter) listener->OnTriggerEnter(other);
        else listener->OnTriggerExit(other);
    }
}

void PhysicsWorld::Simulate() {
    if (simulating_) {
        Log::Warning("A physics step was asked for from within a trigger notice; it is skipped");
        return;
    }
    simulating_ = true;
    Sync();
    std::vector<Notice> notices;
    for (size_t i = 0; i < triggers_.size(); ++i) FindContacts(triggers_[i], notices);
    // Moves made from here on belong to the next step.
    ++stepSerial_;
    std::sort(notices.begin(), notices.end(), [](const Notice& x, const Notice& y) {
        if (x.triggerId != y.triggerId) return x.triggerId < y.triggerId;
        if (x.enter != y.enter) return !x.enter;
        if (x.order != y.order) return x.order < y.order;
        return x.otherId < y.otherId;
    });
    for (const Notice& n : notices) {
        auto present = [&n] {
            Collider* t = n.trigger.Get();
            Collider* o = n.other.Get();
            return t && o && t->serial_ == n.triggerSerial && o->serial_ == n.otherSerial &&
                   !t->gameObject()->IsDestroyRequested() && !o->gameObject()->IsDestroyRequested();
        };
        if (!present()) continue;
        Deliver(n.trigger.Get(), n.other.Get(), n.enter);
        if (!present()) continue;
        Deliver(n.other.Get(), n.trigger.Get(), n.enter);
    }
    simulating_ = false;
}

// ---- the facade ----

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

int Physics::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                           QueryTriggers triggers) {
    return PhysicsWorld::Get().Overlap(WorldShape::Sphere(center, radius), results, capacity, layerMask, triggers);
}

int Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, Collider** results, int capacity,
                            int layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Overlap(WorldShape::Capsule(point0, point1, radius), results, capacity, layerMask,
                                       triggers);
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results,
                        int capacity, int layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Overlap(WorldShape::Box(center, orientation.Normalized(), halfExtents), results,
                                       capacity, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }
void Physics::Simulate() { PhysicsWorld::Get().Simulate(); }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().IgnoresLayerCollision(layer1, layer2);
}
void Physics::SetCellSize(float size) { PhysicsWorld::Get().SetCellSize(size); }
float Physics::CellSize() { return PhysicsWorld::Get().cellSize(); }
void Physics::ResetSettings() { PhysicsWorld::Get().ResetSettings(); }
const std::vector<Collider*>& Physics::Colliders() { return PhysicsWorld::Get().colliders(); }
int Physics::GridCellCount() { return PhysicsWorld::Get().cellCount(); }

}  // namespace rh
