#include "engine/world/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"
#include "engine/world/PhysicsWorld.h"

namespace rh {

namespace {

// A collider whose bounds cover more cells than this is kept in a separate list that every query looks at
// (ground planes, long walls).
constexpr long long MAX_CELLS_PER_COLLIDER = 64;
constexpr float COORD_LIMIT = 1 << 28;
// Sweeps of boxes and capsules are tested at this many places at most.
constexpr int MAX_SWEEP_SAMPLES = 32;
// How many colliders ahead the sync asks for.
constexpr size_t PREFETCH_AHEAD = 4;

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
    if (query.kind == ShapeKind::Capsule)
        return (c - geometry::ClosestPointOnSegment(c, query.a, query.b)).SqrMagnitude();
    return (c - query.a).SqrMagnitude();
}

// True when a sphere meets a box (touching counts). Asked for every entry near a query: the gaps are worked out
// without branches (at most one of the two terms is not zero).
bool SphereMeetsBounds(Vector3 c, float r, const Bounds& b) {
    auto gap = [](float v, float lo, float hi) { return std::max(lo - v, 0.0f) + std::max(v - hi, 0.0f); };
    float dx = gap(c.x, b.min.x, b.max.x), dy = gap(c.y, b.min.y, b.max.y), dz = gap(c.z, b.min.z, b.max.z);
    return dx * dx + dy * dy + dz * dz <= r * r;
}

// Each coordinate the lower, or the upper, of the two.
Vector3 Lower(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Upper(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// v becomes n zeros. The cells in use grow a few at a time as shots fly into new ground: the room grows by
// doubling, as assign alone would allocate anew for every few cells more.
void AssignZeros(std::vector<int>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
    v.assign(n, 0);
}

template <class Vec>
void SwapRemove(Vec& v, size_t index) {
    v[index] = v.back();
    v.pop_back();
}

}  // namespace

// ---- the world ----

PhysicsWorld& PhysicsWorld::Make(PhysicsWorld*& slot, GridPlane plane) {
    if (!slot) slot = new PhysicsWorld(plane);
    slot->EnsureHooked();
    return *slot;
}

PhysicsWorld::PhysicsWorld(GridPlane plane)
    : plane_(plane), cellSize_(Physics::DEFAULT_CELL_SIZE), invCellSize_(1.0f / Physics::DEFAULT_CELL_SIZE) {}

void PhysicsWorld::EnsureHooked() {
    // The hook lives as long as the engine it was added to; a new engine (even at the old one's address) has
    // a new serial.
    const uint64_t serial = Engine::InstanceSerial();
    if (serial == hookedEngine_ || serial == 0) return;
    hookedEngine_ = serial;
    Engine::Instance()->AddAfterFixedStepHook([this] { Simulate(); });
}

void PhysicsWorld::EnsureSynced() {
    if (syncedFrame_ != Time::frameCount()) Sync();
}

void PhysicsWorld::Register(Collider* c) {
    if (c->serial_ != 0) return;
    c->serial_ = ++nextSerial_;
    c->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->body_ = FindBody(c);
    c->contacts_.clear();
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
        alive_.push_back(0);
        colliderOf_.push_back(nullptr);
        objectOf_.push_back(nullptr);
        firstCell_.emplace_back();
    }
    c->proxy_ = slot;
    alive_[static_cast<size_t>(slot)] = 1;
    colliderOf_[static_cast<size_t>(slot)] = c;
    objectOf_[static_cast<size_t>(slot)] = c->gameObject();
    Proxy& p = proxies_[static_cast<size_t>(slot)];
    p = Proxy{};
    p.collider = c;
    p.type = c->type();
    p.entry.slot = slot;
    p.entry.id = c->GetInstanceID();
    ReadPose(p, slot);
    loose_.push_back(slot);
    if (c->isTrigger) SetTriggerListed(c, true);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->serial_ == 0) return;
    if (c->proxy_ >= 0) {
        // Grid entries may still name the slot until the next sync: it stays dead until then.
        proxies_[static_cast<size_t>(c->proxy_)].collider = nullptr;
        alive_[static_cast<size_t>(c->proxy_)] = 0;
        deadSlots_.push_back(c->proxy_);
        c->proxy_ = -1;
    }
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
            auto* body = ComponentAs<Rigidbody>(comp.get());
            if (body && body->isActiveAndEnabled() && &body->World() == this) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::RefreshBodies(GameObject* root) {
    if (!root) return;
    // Every pooled body that comes or goes asks this: the list is kept (a nested call makes its own).
    std::vector<Collider*> found;
    found.swap(bodyScratch_);
    found.clear();
    root->GetComponentsInChildren<Collider>(found, true);
    for (Collider* c : found) {
        if (c->serial_ != 0) c->body_ = FindBody(c);
    }
    found.clear();
    if (found.capacity() > bodyScratch_.capacity()) found.swap(bodyScratch_);
}

const WorldShape& PhysicsWorld::ShapeOf(const Collider* c) const {
    static const WorldShape none;
    return c->proxy_ >= 0 ? proxies_[static_cast<size_t>(c->proxy_)].shape : none;
}

const Bounds& PhysicsWorld::BoundsOf(const Collider* c) const {
    static const Bounds none;
    return c->proxy_ >= 0 ? proxies_[static_cast<size_t>(c->proxy_)].bounds : none;
}

bool PhysicsWorld::IsInGrid(const Collider* c) const {
    return c->proxy_ >= 0 && proxies_[static_cast<size_t>(c->proxy_)].finite;
}

// ---- syncing and the grid ----

int PhysicsWorld::CellCoord(float v) const {
    // The limits are whole numbers, so clamping before rounding down is the same as after; rounded down by
    // hand, as a call to floor costs more than the rest of this.
    const float f = Mathf::Clamp(v * invCellSize_, -COORD_LIMIT, COORD_LIMIT);
    const int i = static_cast<int>(f);
    return static_cast<float>(i) > f ? i - 1 : i;
}

void PhysicsWorld::CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const {
    x0 = CellCoord(b.min.x);
    x1 = CellCoord(b.max.x);
    z0 = CellCoord(Across(b.min));
    z1 = CellCoord(Across(b.max));
}

int PhysicsWorld::FindCell(int cx, int cz) const {
    if (cellTable_.empty()) return -1;
    const uint64_t key = CellKey(cx, cz);
    for (size_t i = MixHash(key) & cellMask_;; i = (i + 1) & cellMask_) {
        const CellSlot& s = cellTable_[i];
        if (s.cell < 0) return -1;
        if (s.key == key) return s.cell;
    }
}

int PhysicsWorld::FindOrAddCell(int cx, int cz) {
    if (static_cast<size_t>(cellCount_ + 1) * 2 > cellTable_.size()) {
        std::vector<CellSlot> old = std::move(cellTable_);
        cellTable_.assign(std::max<size_t>(64, old.size() * 2), CellSlot{});
        cellMask_ = cellTable_.size() - 1;
        for (const CellSlot& s : old) {
            if (s.cell < 0) continue;
            size_t i = MixHash(s.key) & cellMask_;
            while (cellTable_[i].cell >= 0)
                i = (i + 1) & cellMask_;
            cellTable_[i] = s;
        }
    }
    const uint64_t key = CellKey(cx, cz);
    size_t i = MixHash(key) & cellMask_;
    for (; cellTable_[i].cell >= 0; i = (i + 1) & cellMask_) {
        if (cellTable_[i].key == key) return cellTable_[i].cell;
    }
    cellTable_[i] = {key, cellCount_};
    cellKeys_.push_back(key);
    return cellCount_++;
}

inline int PhysicsWorld::KeptCell(int cx, int cz, int& kept) {
    if (kept < 0 || kept >= cellCount_ || cellKeys_[static_cast<size_t>(kept)] != CellKey(cx, cz))
        kept = FindOrAddCell(cx, cz);
    return kept;
}

void PhysicsWorld::ResetCells(size_t tableSize) {
    cellTable_.assign(tableSize, CellSlot{});
    cellMask_ = tableSize == 0 ? 0 : tableSize - 1;
    cellKeys_.clear();
    cellCount_ = 0;
}

[[gnu::always_inline]] inline int PhysicsWorld::ShapeParamsOf(const Collider* c, ColliderType type, float* out) {
    switch (type) {
        case ColliderType::Sphere:
            return static_cast<const SphereCollider*>(c)->SphereCollider::ShapeParams(out);
        case ColliderType::Capsule:
            return static_cast<const CapsuleCollider*>(c)->CapsuleCollider::ShapeParams(out);
        case ColliderType::Box:
            return static_cast<const BoxCollider*>(c)->BoxCollider::ShapeParams(out);
        default:
            return c->ShapeParams(out);
    }
}

void PhysicsWorld::ReadPose(Proxy& p, int slot, bool mayKeepShape) {
    Collider* c = p.collider;
    const GameObject& object = *objectOf_[static_cast<size_t>(slot)];
    const int layer = object.layer();
    const bool trigger = c->isTrigger;
    // Most colliders of a crowd stand still between syncs (zombies at the barrier, walls): their shape is
    // the one read before, and nothing of the proxy is written.
    // The values are compared as stored (all of them, the unused ones zero): the same bits make the same shape.
    float params[Collider::MAX_SHAPE_PARAMS] = {};
    const int paramCount = ShapeParamsOf(c, p.type, params);
    const Transform& t = object.transform();
    const uint64_t stamp = t.PoseStamp();
    const bool sameParams =
        paramCount >= 0 && paramCount == p.paramCount && std::memcmp(params, p.params, sizeof params) == 0;
    const bool sameShape = mayKeepShape && sameParams && stamp <= p.readStamp;
    if (sameShape && layer == p.layer && trigger == p.trigger) return;
    Entry& e = p.entry;
    if (layer != p.layer || trigger != p.trigger) {
        p.layer = layer;
        p.trigger = trigger;
        e.layerBit = LayerMask::Bit(layer);
        e.flags = (e.flags & ~static_cast<uint32_t>(TRIGGER)) | (trigger ? TRIGGER : 0u);
    }
    if (sameShape) return;
    p.readStamp = transform_detail::lastStamp;
    if (!sameParams) {
        p.paramCount = static_cast<int8_t>(paramCount);
        std::memcpy(p.params, params, sizeof params);
    }
    // A round collider on a top-level object that has only moved: its parts are the ones made before, and of
    // the shape they made only the ends move.
    WorldShape shape;
    // The rotation and scale are compared as stored: other bits (a zero's sign) only make the parts afresh.
    const Proxy::Frame frame{t.localRotation(), t.localScale()};
    if (t.parent()) {
        p.roundKnown = false;
        shape = c->ComputeWorldShape();
    } else if (sameParams && p.roundKnown && std::memcmp(&frame, &p.roundFrame, sizeof frame) == 0) {
        if (p.finite) {
            const Vector3 middle = t.localPosition() + p.round.centerOffset;
            WorldShape& moved = p.shape;
            moved.a = p.round.sphere ? middle : middle - p.round.halfSegment;
            moved.b = p.round.sphere ? middle : middle + p.round.halfSegment;
            if (std::isfinite(moved.a.x + moved.a.y + moved.a.z + moved.b.x + moved.b.y + moved.b.z)) {
                Place(p, slot);
                return;
            }
        }
        shape = Collider::PlaceRound(t.localPosition(), p.round);
    } else if (c->MakeRoundParts(frame.rotation, frame.scale, p.round)) {
        p.roundKnown = paramCount >= 0;
        p.roundFrame = frame;
        shape = Collider::PlaceRound(t.localPosition(), p.round);
    } else {
        p.roundKnown = false;
        shape = c->ComputeWorldShape();
    }
    p.finite = shape.IsFinite();
    if (!p.finite) {
        e.flags &= TRIGGER;
        if (!c->warnedNotFinite_) {
            c->warnedNotFinite_ = true;
            Log::Warningf("{} on '{}' has no finite position or size; it is left out of the physics world",
                          c->TypeName(), c->gameObject()->name());
        }
        return;
    }
    p.shape = shape;
    Place(p, slot);
}

[[gnu::always_inline]] inline void PhysicsWorld::Place(Proxy& p, int slot) {
    const WorldShape& shape = p.shape;
    Entry& e = p.entry;
    e.flags &= TRIGGER;
    p.bounds = shape.ComputeBounds();
    CellRange(p.bounds, p.cellX0, p.cellZ0, p.cellX1, p.cellZ1);
    const long long cells = static_cast<long long>(p.cellX1 - p.cellX0 + 1) * (p.cellZ1 - p.cellZ0 + 1);
    p.oversized = cells > MAX_CELLS_PER_COLLIDER;
    p.cellCount = p.oversized ? 0 : static_cast<int>(cells);
    e.center = shape.Center();
    if (shape.kind == ShapeKind::Capsule) {
        // A sphere's segment has no length (the sum is the one the length would give).
        if (shape.a == shape.b) {
            e.radius = 0.0f + shape.radius;
            e.flags |= SPHERE;
        } else {
            e.radius = (shape.b - shape.a).Magnitude() * 0.5f + shape.radius;
        }
    } else {
        e.radius = shape.halfExtents.Magnitude();
    }
    if (cells > 1) e.flags |= MULTI_CELL;
    firstCell_[static_cast<size_t>(slot)] = {p.cellX0, p.cellZ0};
}

void PhysicsWorld::Sync() {
    syncedFrame_ = Time::frameCount();
    for (int slot : deadSlots_)
        freeSlots_.push_back(slot);
    deadSlots_.clear();
    loose_.clear();
    oversized_.clear();
    if (freeSlots_.size() > 64 && freeSlots_.size() > colliders_.size()) {
        // Most slots are free (a crowd has gone): pack the live ones at the front. The grid is rebuilt below.
        std::vector<Proxy> packed;
        packed.reserve(colliders_.size());
        for (Collider* c : colliders_) {
            packed.push_back(proxies_[static_cast<size_t>(c->proxy_)]);
            c->proxy_ = static_cast<int>(packed.size()) - 1;
            packed.back().entry.slot = c->proxy_;
        }
        proxies_ = std::move(packed);
        alive_.assign(proxies_.size(), 1);
        colliderOf_.assign(colliders_.begin(), colliders_.end());
        objectOf_.resize(proxies_.size());
        for (size_t slot = 0; slot < proxies_.size(); ++slot)
            objectOf_[slot] = colliderOf_[slot]->gameObject();
        firstCell_.resize(proxies_.size());
        for (size_t slot = 0; slot < proxies_.size(); ++slot)
            firstCell_[slot] = {proxies_[slot].cellX0, proxies_[slot].cellZ0};
        freeSlots_.clear();
        // The cell table shrinks with the crowd too.
        size_t cells = 64;
        while (cells < colliders_.size() * 2)
            cells *= 2;
        if (cells < cellTable_.size()) ResetCells(cells);
    }
    // Each collider's entry is listed once for each of its cells as it is read, then the listings are ordered by
    // a counting sort on (cell, layer). Cells keep their numbers from one sync to the next, so that a collider still in the cell
    // it was in finds it without a search; when most numbered cells have gone empty the numbering starts
    // afresh.
    if (cellCount_ > 2 * cellsInUse_ + 64) ResetCells(cellTable_.size());
    layersInGrid_ = 0;
    uint64_t codesUsed = 0;
    // Read every collider, in the order of their slots. The lists are written through pointers of their own
    // (a byte written through the vector could be its own bookkeeping, which would be read again for every
    // entry); they keep their room from one sync to the next.
    const size_t slotCount = proxies_.size();
    size_t listed = 0;
    if (entryCell_.size() < slotCount) {
        entryCell_.resize(slotCount);
        entryCode_.resize(slotCount);
        entries_.resize(slotCount);
    }
    int* listedCells = entryCell_.data();
    uint8_t* listedCodes = entryCode_.data();
    Entry* listedEntries = entries_.data();
    size_t room = entryCell_.size();
    for (size_t slot = 0; slot < slotCount; ++slot) {
        // The colliders and their objects lie far apart: ask for the ones a few slots ahead (the collider's
        // shape values, and the object's pose and layer). A slot left since the last sync names a collider that
        // may have gone: it is not touched.
        if (const size_t ahead = slot + 2 * PREFETCH_AHEAD; ahead < slotCount && alive_[ahead]) {
            PrefetchLines(&colliderOf_[ahead]->isTrigger, 1);
            PrefetchLines(objectOf_[ahead]->PoseLine(), 1);
        }
        Proxy& p = proxies_[slot];
        Collider* c = p.collider;
        if (!c) continue;
        ReadPose(p, static_cast<int>(slot), true);
        if (c->isTrigger != c->listedAsTrigger_) SetTriggerListed(c, c->isTrigger);
        if (!p.finite) continue;
        if (p.oversized) {
            oversized_.push_back(static_cast<int>(slot));
            continue;
        }
        const uint8_t code = LayerCode(p.entry);
        if (code != 0) {
            const uint32_t bit = LayerBits(p.entry);
            Bounds& lb = layerBounds_[code - 1];
            if (layersInGrid_ & bit) {
                lb.min = Lower(lb.min, p.bounds.min);
                lb.max = Upper(lb.max, p.bounds.max);
            } else {
                lb = p.bounds;
                layersInGrid_ |= bit;
            }
        }
        codesUsed |= uint64_t{1} << code;
        if (listed + static_cast<size_t>(p.cellCount) > room) {
            room = std::max(room * 2, listed + static_cast<size_t>(p.cellCount));
            entryCell_.resize(room);
            entryCode_.resize(room);
            entries_.resize(room);
            listedCells = entryCell_.data();
            listedCodes = entryCode_.data();
            listedEntries = entries_.data();
        }
        auto list = [&](int cell) __attribute__((always_inline)) {
            listedCells[listed] = cell;
            listedCodes[listed] = code;
            listedEntries[listed] = p.entry;
            ++listed;
        };
        if (p.cellCount == 1) {
            list(KeptCell(p.cellX0, p.cellZ0, p.cells[0]));
            continue;
        }
        const bool keep = p.cellCount <= KEPT_CELLS;
        int* kept = p.cells;
        for (int x = p.cellX0; x <= p.cellX1; ++x) {
            for (int z = p.cellZ0; z <= p.cellZ1; ++z)
                list(keep ? KeptCell(x, z, *kept++) : FindOrAddCell(x, z));
        }
    }
    // The layers in the grid numbered densely in the order of their bits, so that within a cell the entries lie
    // in runs of one layer each, in that order: a query looks only at the runs of the layers it wants.
    uint8_t dense[LAYER_CODES] = {};
    uint32_t denseBits[LAYER_CODES] = {};
    size_t layers = 0;
    for (int code = 0; code < LAYER_CODES; ++code) {
        if (!(codesUsed & (uint64_t{1} << code))) continue;
        dense[code] = static_cast<uint8_t>(layers);
        denseBits[layers++] = code == 0 ? 0u : 1u << (code - 1);
    }
    AssignZeros(cursor_, static_cast<size_t>(cellCount_) * layers);
    for (size_t i = 0; i < listed; ++i)
        ++cursor_[static_cast<size_t>(entryCell_[i]) * layers + dense[entryCode_[i]]];
    runs_.clear();
    cellRuns_.resize(static_cast<size_t>(cellCount_) + 1);
    cellsInUse_ = 0;
    int at = 0;
    for (size_t cell = 0; cell < static_cast<size_t>(cellCount_); ++cell) {
        cellRuns_[cell] = static_cast<int>(runs_.size());
        const int cellBegin = at;
        for (size_t layer = 0; layer < layers; ++layer) {
            int& n = cursor_[cell * layers + layer];
            if (n == 0) continue;
            runs_.push_back({denseBits[layer], at, at + n});
            const int begin = at;
            at += n;
            n = begin;
        }
        if (at > cellBegin) ++cellsInUse_;
    }
    cellRuns_[static_cast<size_t>(cellCount_)] = static_cast<int>(runs_.size());
    // The listings in order, each run's together (in the order they were listed): the proxies are not read
    // again, nor are the entries moved.
    runOrder_.resize(listed);
    for (size_t i = 0; i < listed; ++i) {
        const size_t pair = static_cast<size_t>(entryCell_[i]) * layers + dense[entryCode_[i]];
        runOrder_[static_cast<size_t>(cursor_[pair]++)] = static_cast<int>(i);
    }
}

[[gnu::always_inline]] inline bool PhysicsWorld::GridMayHold(const Bounds& b, int layerMask) const {
    for (uint32_t bits = layersInGrid_ & static_cast<uint32_t>(layerMask); bits != 0; bits &= bits - 1) {
        if (layerBounds_[std::countr_zero(bits)].Intersects(b)) return true;
    }
    return false;
}

template <class F>
void PhysicsWorld::ForEachRun(int cell, int layerMask, F&& f) const {
    const int last = cellRuns_[static_cast<size_t>(cell) + 1];
    for (int r = cellRuns_[static_cast<size_t>(cell)]; r < last; ++r) {
        const LayerRun& run = runs_[static_cast<size_t>(r)];
        if (run.layers & static_cast<uint32_t>(layerMask)) f(run.begin, run.end);
    }
}

template <class F>
void PhysicsWorld::ForEachInCell(int cx, int cz, int layerMask, F&& f) const {
    const int cell = FindCell(cx, cz);
    if (cell < 0) return;
    ForEachRun(cell, layerMask, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            f(entries_[static_cast<size_t>(runOrder_[static_cast<size_t>(i)])]);
    });
}

template <class Test, class F>
void PhysicsWorld::ForEachNear(const Bounds& b, int layerMask, Test&& test, F&& f) const {
    auto looseOrLarge = [&](int slot) {
        const Proxy& p = proxies_[static_cast<size_t>(slot)];
        if (p.collider && p.finite && (p.entry.layerBit & layerMask) && p.bounds.Intersects(b) && test(p.entry)) {
            f(p.entry);
        }
    };
    for (int slot : oversized_)
        looseOrLarge(slot);
    for (int slot : loose_)
        looseOrLarge(slot);
    if (!GridMayHold(b, layerMask)) return;
    int x0, z0, x1, z1;
    CellRange(b, x0, z0, x1, z1);
    const long long span = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
    if (span > static_cast<long long>(cellCount_)) {
        // A query over more cells than are in use: look at every collider read by the last sync instead.
        for (Collider* c : colliders_) {
            const Proxy& p = proxies_[static_cast<size_t>(c->proxy_)];
            if (!p.finite || p.oversized || (p.entry.layerBit & layerMask) == 0 || !p.bounds.Intersects(b)) continue;
            if (std::find(loose_.begin(), loose_.end(), c->proxy_) != loose_.end()) continue;
            if (test(p.entry)) f(p.entry);
        }
        return;
    }
    // Each cell in two passes: a test of every entry that makes no guesses (its results are collected, not
    // branched on), then the few that passed.
    constexpr int CHUNK = 64;
    int picked[CHUNK];
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            const int cell = FindCell(x, z);
            if (cell < 0) continue;
            ForEachRun(cell, layerMask, [&](int first, int end) {
                for (int begin = first; begin < end; begin += CHUNK) {
                    const int stop = std::min(end, begin + CHUNK);
                    int n = 0;
                    for (int i = begin; i < stop; ++i) {
                        const int listing = runOrder_[static_cast<size_t>(i)];
                        picked[n] = listing;
                        n += static_cast<int>(test(entries_[static_cast<size_t>(listing)]));
                    }
                    for (int k = 0; k < n; ++k) {
                        const Entry& e = entries_[static_cast<size_t>(picked[k])];
                        const size_t slot = static_cast<size_t>(e.slot);
                        if (!alive_[slot]) continue;
                        // A proxy over several cells is reported from the first of them the query covers.
                        if ((e.flags & MULTI_CELL) &&
                            (x != std::max(x0, firstCell_[slot].first) || z != std::max(z0, firstCell_[slot].second))) {
                            continue;
                        }
                        f(e);
                    }
                }
            });
        }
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
    // The cells' keys mean other places now.
    ResetCells(cellTable_.size());
    // Every collider's cells change with the cell size.
    for (Proxy& p : proxies_)
        p.paramCount = -1;
    Sync();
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
    for (auto& row : ignore_)
        row = 0;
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
    EnsureSynced();
    found_.clear();
    const Bounds area = query.ComputeBounds();
    const uint32_t skip = triggers == QueryTriggers::Ignore ? TRIGGER : 0;
    if (query.kind == ShapeKind::Capsule && query.a == query.b) {
        // A sphere: against a sphere the entry alone decides.
        const Vector3 c = query.a;
        const float r = query.radius;
        // The bounding sphere: exact for a sphere, a first test for other shapes.
        auto test = [&](const Entry& e) {
            const float reach = e.radius + r;
            return ((e.flags & skip) == 0) & ((e.center - c).SqrMagnitude() <= reach * reach);
        };
        ForEachNear(area, layerMask, test, [&](const Entry& e) {
            if (!(e.flags & SPHERE) && !geometry::Overlap(query, proxies_[static_cast<size_t>(e.slot)].shape)) return;
            found_.push_back({(e.center - c).SqrMagnitude(), e.id, e.slot});
        });
    } else {
        auto test = [&](const Entry& e) { return !(e.flags & skip) && SphereMeetsBounds(e.center, e.radius, area); };
        ForEachNear(area, layerMask, test, [&](const Entry& e) {
            const WorldShape& shape = proxies_[static_cast<size_t>(e.slot)].shape;
            if (!geometry::Overlap(query, shape)) return;
            found_.push_back({QueryOrder(query, shape), e.id, e.slot});
        });
    }
    auto before = [](const Found& x, const Found& y) { return x.order != y.order ? x.order < y.order : x.id < y.id; };
    const size_t n = std::min(found_.size(), static_cast<size_t>(capacity));
    if (found_.size() <= 32) {
        // Few found (the usual case): an insertion sort.
        for (size_t i = 1; i < found_.size(); ++i) {
            Found f = found_[i];
            size_t j = i;
            for (; j > 0 && before(f, found_[j - 1]); --j)
                found_[j] = found_[j - 1];
            found_[j] = f;
        }
    } else if (found_.size() > n) {
        std::partial_sort(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(n), found_.end(), before);
    } else {
        std::sort(found_.begin(), found_.end(), before);
    }
    for (size_t i = 0; i < n; ++i)
        results[i] = colliderOf_[static_cast<size_t>(found_[i].slot)];
    return static_cast<int>(n);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggers triggers,
                           RaycastHit& hit) {
    const float len = direction.Magnitude();
    if (!(len > 1e-8f) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z)) {
        Log::Warning("Physics ray cast with no direction or a position that is not a finite number hits nothing");
        return false;
    }
    if (!(maxDistance >= 0.0f)) return false;
    EnsureSynced();
    const Vector3 d = direction / len;
    // Most rays meet nothing of the layers they ask for (a zombie looking ahead for the barrier): with no
    // collider outside the grid to test, the layers' bounds answer that without a walk through the cells.
    if (oversized_.empty() && loose_.empty() && std::isfinite(maxDistance)) {
        const Vector3 end = origin + d * maxDistance;
        if (!GridMayHold({Lower(origin, end), Upper(origin, end)}, layerMask)) return false;
    }
    return RaycastNear(origin, d, maxDistance, layerMask, triggers, hit);
}

bool PhysicsWorld::RaycastNear(Vector3 origin, Vector3 d, float maxDistance, int layerMask, QueryTriggers triggers,
                               RaycastHit& hit) {
    Collider* best = nullptr;
    geometry::RayResult bestResult{maxDistance, {}};
    auto test = [&](int slot) {
        const Proxy& p = proxies_[static_cast<size_t>(slot)];
        if (!p.collider || !p.finite || !(p.entry.layerBit & layerMask)) return;
        if (triggers == QueryTriggers::Ignore && (p.entry.flags & TRIGGER)) return;
        geometry::RayResult r;
        if (!geometry::Raycast(p.shape, origin, d, bestResult.distance, r)) return;
        if (best && (r.distance > bestResult.distance ||
                     (r.distance == bestResult.distance && p.collider->GetInstanceID() > best->GetInstanceID()))) {
            return;
        }
        best = p.collider;
        bestResult = r;
    };
    for (int slot : oversized_)
        test(slot);
    for (int slot : loose_)
        test(slot);
    const float cellsAlong = (std::fabs(d.x) + std::fabs(Across(d))) * maxDistance * invCellSize_ + 2.0f;
    if (!std::isfinite(maxDistance) || cellsAlong > static_cast<float>(colliders_.size())) {
        for (Collider* c : colliders_) {
            const Proxy& p = proxies_[static_cast<size_t>(c->proxy_)];
            if (p.oversized || std::find(loose_.begin(), loose_.end(), c->proxy_) != loose_.end()) continue;
            test(c->proxy_);
        }
    } else if (const Vector3 end = origin + d * maxDistance;
               GridMayHold({Lower(origin, end), Upper(origin, end)}, layerMask)) {
        // Walk the cells the ray crosses on the ground plane, nearest first, until the next cell starts beyond
        // the best hit. A collider over several cells may be tested more than once; the result is the same.
        int cx = CellCoord(origin.x), cz = CellCoord(Across(origin));
        const int stepX = d.x > 0.0f ? 1 : -1, stepZ = Across(d) > 0.0f ? 1 : -1;
        const float inf = Physics::INFINITE_DISTANCE;
        float tMaxX = inf, tMaxZ = inf, tDeltaX = inf, tDeltaZ = inf;
        if (std::fabs(d.x) > 1e-9f) {
            float edge = static_cast<float>(cx + (stepX > 0 ? 1 : 0)) * cellSize_;
            tMaxX = (edge - origin.x) / d.x;
            tDeltaX = cellSize_ / std::fabs(d.x);
        }
        if (std::fabs(Across(d)) > 1e-9f) {
            float edge = static_cast<float>(cz + (stepZ > 0 ? 1 : 0)) * cellSize_;
            tMaxZ = (edge - Across(origin)) / Across(d);
            tDeltaZ = cellSize_ / std::fabs(Across(d));
        }
        const int limit = static_cast<int>(cellsAlong) + 2;
        for (int i = 0; i < limit; ++i) {
            ForEachInCell(cx, cz, layerMask, [&](const Entry& e) { test(e.slot); });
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
    const Proxy& self = proxies_[static_cast<size_t>(trigger->proxy_)];
    if (!self.finite) return;
    const WorldShape& now = self.shape;
    Rigidbody* body = trigger->body_.Get();
    Vector3 delta{};
    if (body && body->sweepStep_ == stepSerial_ &&
        (body->transform().position() - body->sweepEnd_).SqrMagnitude() < 1e-10f) {
        delta = body->sweepEnd_ - body->sweepStart_;
    }
    const bool swept = delta.SqrMagnitude() > 1e-12f;
    // The segment and radius a round trigger covers in the step: itself, or for a moved sphere the capsule
    // from where it was to where it is.
    struct Segment {
        Vector3 a, b;
        float radius;
    } sweep{now.a, now.b, now.radius};
    int samples = 0;
    Bounds area = self.bounds;
    if (swept) {
        area = {Lower(area.min, area.min - delta), Upper(area.max, area.max - delta)};
        if (now.kind == ShapeKind::Capsule && now.a == now.b) {
            sweep = {now.a - delta, now.a, now.radius};
        } else {
            float step = now.kind == ShapeKind::Capsule
                             ? now.radius
                             : std::min(now.halfExtents.x, std::min(now.halfExtents.y, now.halfExtents.z));
            step = std::max(step, 1e-3f);
            samples = std::clamp(static_cast<int>(std::ceil(delta.Magnitude() / step)), 1, MAX_SWEEP_SAMPLES);
        }
    }
    const Vector3 start = now.Center() - delta;
    // The id and object as the proxy and the list by slot keep them: the trigger's header is not read.
    const int selfSlot = trigger->proxy_;
    const int triggerId = self.entry.id;
    // The layer as synced, like everything else the step looks at.
    const int triggerLayer = std::countr_zero(static_cast<uint32_t>(self.entry.layerBit));
    const int mask = triggerLayer < LayerMask::LAYER_COUNT ? static_cast<int>(~ignore_[triggerLayer]) : LayerMask::ALL;
    const GameObject* triggerObject = objectOf_[static_cast<size_t>(selfSlot)];
    contactScratch_.clear();
    // What a sphere trigger sweeps is a capsule: against a sphere the entry alone decides.
    const bool capsuleSweep = now.kind == ShapeKind::Capsule && (samples == 0);
    // Asked for every entry near the trigger: inlined into the scan of the cells.
    auto test = [&](const Entry& e) __attribute__((always_inline)) {
        if (e.slot == selfSlot) return false;
        // A pair of triggers belongs to the one with the lower instance id.
        if ((e.flags & TRIGGER) && e.id < triggerId) return false;
        if (!(e.flags & SPHERE) || !capsuleSweep) return SphereMeetsBounds(e.center, e.radius, area);
        const float reach = e.radius + sweep.radius;
        return (e.center - geometry::ClosestPointOnSegment(e.center, sweep.a, sweep.b)).SqrMagnitude() <= reach * reach;
    };
    ForEachNear(area, mask, test, [&](const Entry& e) {
        if (!(e.flags & SPHERE) || !capsuleSweep) {
            const WorldShape& other = proxies_[static_cast<size_t>(e.slot)].shape;
            bool touching = false;
            if (!swept) {
                touching = geometry::Overlap(now, other);
            } else if (samples == 0) {
                touching = geometry::Overlap(WorldShape::Capsule(sweep.a, sweep.b, sweep.radius), other);
            } else {
                for (int k = 0; k <= samples && !touching; ++k) {
                    float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
                    touching = geometry::Overlap(Shifted(now, delta * -back), other);
                }
            }
            if (!touching) return;
        }
        if (objectOf_[static_cast<size_t>(e.slot)] == triggerObject ||
            (body && colliderOf_[static_cast<size_t>(e.slot)]->body_.Get() == body)) {
            return;
        }
        contactScratch_.push_back({(e.center - start).SqrMagnitude(), 0, e.slot});
    });
    auto& old = trigger->contacts_;
    if (contactScratch_.empty() && old.empty()) return;
    auto serialOf = [this](const Found& f) { return colliderOf_[static_cast<size_t>(f.slot)]->serial_; };
    std::sort(contactScratch_.begin(), contactScratch_.end(),
              [&](const Found& x, const Found& y) { return serialOf(x) < serialOf(y); });
    if (old.size() == contactScratch_.size()) {
        // Most steps change nothing: the same contacts as before.
        bool same = true;
        for (size_t k = 0; k < old.size() && same; ++k)
            same = old[k].serial == serialOf(contactScratch_[k]);
        if (same) return;
    }

    mergedScratch_.clear();
    size_t i = 0, j = 0;
    while (i < old.size() || j < contactScratch_.size()) {
        const bool oldFirst =
            j == contactScratch_.size() || (i < old.size() && old[i].serial < serialOf(contactScratch_[j]));
        if (oldFirst) {
            Collider* other = old[i].other.Get();
            // Contacts with colliders that left the world end without a notice.
            if (other && other->serial_ == old[i].serial) {
                notices.push_back({false, triggerId, 0.0f, other->GetInstanceID(), Ref<Collider>(trigger), old[i].other,
                                   trigger->serial_, other->serial_});
            }
            ++i;
            continue;
        }
        Collider* other = colliderOf_[static_cast<size_t>(contactScratch_[j].slot)];
        if (i < old.size() && old[i].serial == other->serial_) {
            mergedScratch_.push_back(std::move(old[i]));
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
    // Copied rather than swapped, so that each trigger keeps the room it has grown (pooled shots come back
    // with theirs) and a busy fight stops allocating contact lists.
    old.assign(mergedScratch_.begin(), mergedScratch_.end());
}

void PhysicsWorld::Deliver(Collider* self, Collider* other, bool enter) {
    listeners_.clear();
    auto collect = [&](GameObject* go) {
        for (const auto& comp : go->components()) {
            if (!comp->isActiveAndEnabled()) continue;
            if (auto* l = ComponentAs<ITriggerListener>(comp.get())) listeners_.emplace_back(comp.get(), l);
        }
    };
    collect(self->gameObject());
    if (Rigidbody* body = self->body_.Get(); body && body->gameObject() != self->gameObject()) {
        collect(body->gameObject());
    }
    if (listeners_.empty()) return;
    // Listeners may make notices of their own only in a later step, so the list is not touched while it runs.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    const uint64_t selfSerial = self->serial_, otherSerial = other->serial_;
    Ref<Collider> selfRef(self), otherRef(other);
    for (auto& [ref, listener] : listeners) {
        if (!selfRef || !otherRef || self->serial_ != selfSerial || other->serial_ != otherSerial ||
            self->gameObject()->IsDestroyRequested() || other->gameObject()->IsDestroyRequested()) {
            break;
        }
        Component* comp = ref.Get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        if (enter)
            listener->OnTriggerEnter(other);
        else
            listener->OnTriggerExit(other);
    }
    listeners.clear();
    listeners_ = std::move(listeners);
}

void PhysicsWorld::Simulate() {
    if (simulating_) {
        Log::Warning("A physics step was asked for from within a trigger notice; it is skipped");
        return;
    }
    simulating_ = true;
    Sync();
    // Kept between steps so that a busy fight makes no allocation here; a step never runs inside another.
    std::vector<Notice>& notices = notices_;
    notices.clear();
    for (size_t i = 0; i < triggers_.size(); ++i) {
        // A few triggers ahead: the collider's body, contacts and slot, then (once they have arrived) its proxy
        // and object, and the body's sweep.
        if (i + 2 * PREFETCH_AHEAD < triggers_.size()) PrefetchLines(&triggers_[i + 2 * PREFETCH_AHEAD]->body_, 2);
        if (i + PREFETCH_AHEAD < triggers_.size()) {
            const Collider* ahead = triggers_[i + PREFETCH_AHEAD];
            const size_t slot = static_cast<size_t>(ahead->proxy_);
            PrefetchLines(&proxies_[slot], 2);
            PrefetchLines(&proxies_[slot].bounds, 1);
            PrefetchLines(objectOf_[slot]->PoseLine(), 1);
            PrefetchLines(ahead->body_.TargetLine(), 2);
            PrefetchLines(ahead->body_.GenerationLine(), 1);
        }
        FindContacts(triggers_[i], notices);
    }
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
    // The references go now, not at the next step.
    notices.clear();
    simulating_ = false;
}

// ---- the facade ----

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

int Physics::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                           QueryTriggers triggers) {
    return PhysicsWorld::Get().Overlap(WorldShape::Sphere(center, radius), results, capacity, layerMask, triggers);
}

int Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, Collider** results, int capacity,
                            int layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Overlap(WorldShape::Capsule(point0, point1, radius), results, capacity, layerMask,
                                       triggers);
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results, int capacity,
                        int layerMask, QueryTriggers triggers) {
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

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}
void Physics::Simulate() {
    PhysicsWorld::Get().Simulate();
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().IgnoresLayerCollision(layer1, layer2);
}
void Physics::SetCellSize(float size) {
    PhysicsWorld::Get().SetCellSize(size);
}
float Physics::CellSize() {
    return PhysicsWorld::Get().cellSize();
}
void Physics::ResetSettings() {
    PhysicsWorld::Get().ResetSettings();
}
const std::vector<Collider*>& Physics::Colliders() {
    return PhysicsWorld::Get().colliders();
}

}  // namespace rh
