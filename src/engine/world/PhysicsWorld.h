#pragma once
// The physics world behind Physics: the registry of colliders, their synced shapes, the grid on the ground
// plane, and the trigger step. One per process; it hooks itself into whichever Engine is running. Game code
// uses Physics; colliders and rigidbodies talk to this.
//
// Layout: each collider in the world owns a proxy slot holding what the last sync read (shape, bounds, layer,
// trigger flag). Each sync rebuilds the grid from the proxies in one counting sort: every cell a proxy's bounds
// cover gets a compact entry (its bounding sphere and layer bit), listed in the order of the slots, and the
// listings of a hashed cell are numbered together by layer, so a query filters by place and layer without
// touching the colliders. Proxies that join between syncs wait in a short list that every query also looks
// at; proxies that leave are marked dead and their slots reused only after the next sync.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"

namespace rh {

class GameObject;

class PhysicsWorld {
public:
    // The plane of the grid: the ground (x, z) for the 3D world, the screen (x, y) for the 2D one.
    enum class GridPlane : uint8_t { Ground, Screen };

    // The 3D world and the 2D one (whose shapes lie flat on z = 0). Both run after every fixed step. Asked for
    // by every body that moves and every query: the usual answer is inline and takes no call.
    static PhysicsWorld& Get() {
        if (world3D_ && world3D_->hookedEngine_ == Engine::InstanceSerial()) [[likely]]
            return *world3D_;
        return Make(world3D_, GridPlane::Ground);
    }
    static PhysicsWorld& Get2D() {
        if (world2D_ && world2D_->hookedEngine_ == Engine::InstanceSerial()) [[likely]]
            return *world2D_;
        return Make(world2D_, GridPlane::Screen);
    }

    void Register(Collider* c);
    void Unregister(Collider* c);
    // A rigidbody under `root` came or went: its colliders look for their body again.
    void RefreshBodies(GameObject* root);

    void Sync();
    void Simulate();
    uint64_t stepSerial() const { return stepSerial_; }

    int Overlap(const WorldShape& query, Collider** results, int capacity, int layerMask, QueryTriggers triggers);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggers triggers,
                 RaycastHit& hit);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool IgnoresLayerCollision(int a, int b) const;
    void SetCellSize(float size);
    float cellSize() const { return cellSize_; }
    void ResetSettings();

    const std::vector<Collider*>& colliders() const { return colliders_; }

    const WorldShape& ShapeOf(const Collider* c) const;
    const Bounds& BoundsOf(const Collider* c) const;
    bool IsInGrid(const Collider* c) const;

private:
    explicit PhysicsWorld(GridPlane plane);
    // The second grid coordinate of a point.
    float Across(Vector3 v) const { return plane_ == GridPlane::Ground ? v.z : v.y; }
    enum EntryFlags : uint32_t { SPHERE = 1, TRIGGER = 2, MULTI_CELL = 4 };
    // What a query needs to know of a proxy, in 32 bytes: its bounding sphere (the shape itself for a
    // sphere), layer and flags.
    struct Entry {
        Vector3 center;
        float radius;
        int layerBit;
        uint32_t flags;
        int slot;
        int id;
    };
    struct CellSlot {
        uint64_t key = 0;
        int cell = -1;
    };
    static constexpr int KEPT_CELLS = 4;
    // Laid out by line for the sync. The first line is all a sync reads of a proxy whose collider has not
    // changed since the last one (and then it writes nothing); the second is what the grid passes read of it;
    // the third what a moved sphere or capsule is placed from, and the fourth the bounds and ends it gets; the
    // rest is written when the collider has changed otherwise, and read by queries that test shapes.
    struct alignas(64) Proxy {
        Collider* collider = nullptr;  // null: free, or left since the last sync
        // What the shape was made from: the transform stamp it was read at and the collider's own values
        // (count -1: make it afresh next time), and the layer and trigger flag as synced.
        uint64_t readStamp = 0;
        float params[Collider::MAX_SHAPE_PARAMS] = {};
        int8_t paramCount = -1;
        ColliderType type = ColliderType::Sphere;  // the collider's, as it never changes
        int layer = -1;
        int cellCount = 0;  // the cells its bounds cover, as of the last sync (0 when oversized)
        bool trigger = false;
        bool finite = false;
        bool oversized = false;
        // For a round collider on a top-level object: its parts as of the last read and the rotation and
        // scale they were made for (roundKnown false: not kept).
        bool roundKnown = false;

        alignas(64) Entry entry{};                             // its grid entry, with the cell left to fill in
        int cellX0 = 0, cellZ0 = 0, cellX1 = -1, cellZ1 = -1;  // as of the last sync
        // For a proxy over at most KEPT_CELLS cells: their numbers as of the last sync (x outer, z inner), -1 for
        // none; they are looked up again when the cells they name have other keys now.
        int cells[KEPT_CELLS] = {-1, -1, -1, -1};

        struct Frame {
            Quaternion rotation;
            Vector3 scale;
        };
        static_assert(sizeof(Frame) == 28, "compared byte by byte");
        alignas(64) Frame roundFrame;
        Collider::RoundParts round{};

        // The bounds first, so that they and the ends of a round shape share the fourth line.
        alignas(64) Bounds bounds;
        WorldShape shape;
    };
    static_assert(offsetof(Proxy, entry) == 64 && offsetof(Proxy, roundFrame) == 128 &&
                  offsetof(Proxy, bounds) == 192 && offsetof(Proxy, shape) + offsetof(WorldShape, radius) <= 256);
    struct Found {
        float order;
        int id;
        int slot;
    };
    struct Notice {
        bool enter;
        int triggerId;
        float order;
        int otherId;
        Ref<Collider> trigger;
        Ref<Collider> other;
        uint64_t triggerSerial;
        uint64_t otherSerial;
    };

    // Makes the world in `slot` if there is none yet, and hooks it into the running engine.
    [[gnu::noinline]] static PhysicsWorld& Make(PhysicsWorld*& slot, GridPlane plane);
    void EnsureHooked();
    void EnsureSynced();
    // Reads the collider's layer and flags, and its shape unless `mayKeepShape` and nothing it is made from
    // has changed since the last read. `slot` is the proxy's.
    void ReadPose(Proxy& p, int slot, bool mayKeepShape = false);
    // The collider's ShapeParams, with no virtual call for the common shapes.
    static int ShapeParamsOf(const Collider* c, ColliderType type, float* out);
    // Makes the proxy's bounds, cells and entry from its finite shape.
    void Place(Proxy& p, int slot);
    void CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const;
    int CellCoord(float v) const;
    int FindCell(int cx, int cz) const;
    int FindOrAddCell(int cx, int cz);
    // The number of cell (cx, cz), trying the one `kept` names first; `kept` becomes it.
    int KeptCell(int cx, int cz, int& kept);
    // Forgets every cell (a table of `tableSize` slots, a power of two or 0).
    void ResetCells(size_t tableSize);
    void SetTriggerListed(Collider* c, bool listed);
    Rigidbody* FindBody(const Collider* c) const;
    // Calls f(entry) once for every live proxy on a layer of `layerMask` in the cells that `b` covers for which
    // test(entry) holds (`test` sees only the entry: cheap tests, exact ones for spheres).
    template <class Test, class F>
    void ForEachNear(const Bounds& b, int layerMask, Test&& test, F&& f) const;
    // Calls f(entry) for every entry listed under the cell on a layer of `layerMask`.
    template <class F>
    void ForEachInCell(int cx, int cz, int layerMask, F&& f) const;
    // Calls f(begin, end) for each run of entries in the cell that is on a layer of `layerMask`.
    template <class F>
    void ForEachRun(int cell, int layerMask, F&& f) const;
    static uint32_t LayerBits(const Entry& e) { return static_cast<uint32_t>(e.layerBit); }
    // The entry's layer as a number that orders as its bit does: 0 for none, else the layer + 1.
    static constexpr int LAYER_CODES = 33;
    static uint8_t LayerCode(const Entry& e) {
        const uint32_t bit = LayerBits(e);
        return bit == 0 ? 0 : static_cast<uint8_t>(std::countr_zero(bit) + 1);
    }
    // False when no collider in the grid on a layer of `layerMask` can meet `b`.
    bool GridMayHold(const Bounds& b, int layerMask) const;
    // Raycast once its direction `d` is unit length and the world is synced: the colliders outside the grid,
    // then the cells the ray crosses (or every collider, for a ray that would cross more cells than there are
    // colliders).
    [[gnu::noinline]] bool RaycastNear(Vector3 origin, Vector3 d, float maxDistance, int layerMask,
                                       QueryTriggers triggers, RaycastHit& hit);
    void FindContacts(Collider* trigger, std::vector<Notice>& notices);
    void Deliver(Collider* self, Collider* other, bool enter);

    // Never destroyed: colliders of objects that outlive everything else may still unregister at exit.
    static inline PhysicsWorld* world3D_ = nullptr;
    static inline PhysicsWorld* world2D_ = nullptr;

    GridPlane plane_;
    float cellSize_;
    float invCellSize_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> triggers_;
    std::vector<Proxy> proxies_;
    // By slot, small and close together for queries: still in the world, the collider, its first cell.
    std::vector<uint8_t> alive_;
    std::vector<Collider*> colliderOf_;
    // By slot, for the sync: the collider's object (it never changes), so that the sync reads the object's pose
    // and layer without the collider's header line.
    std::vector<GameObject*> objectOf_;
    std::vector<std::pair<int, int>> firstCell_;
    std::vector<int> freeSlots_;
    std::vector<int> deadSlots_;
    std::vector<int> loose_;      // joined since the last sync
    std::vector<int> oversized_;  // too large for cells; looked at by every query
    // The bounds of each layer's colliders in the grid as of the last sync, and the layers that have any: a
    // query that meets none of the layers it asks for needn't look at the cells (a zombie's short ray in front
    // of it, far from the barrier line, is the common case).
    Bounds layerBounds_[LayerMask::LAYER_COUNT];
    uint32_t layersInGrid_ = 0;
    // The grid: cells by key in an open-addressing table.
    std::vector<CellSlot> cellTable_;
    size_t cellMask_ = 0;
    int cellCount_ = 0;
    int cellsInUse_ = 0;              // cells with entries at the last sync
    std::vector<uint64_t> cellKeys_;  // by cell number
    // The entries of a cell, sorted by layer, in runs of one layer: cell i's runs are runs_[cellRuns_[i] ..
    // cellRuns_[i + 1]), and a run's entries are entries_[runOrder_[begin .. end)]. The entries lie as they were
    // listed (by slot, once for each cell).
    struct LayerRun {
        uint32_t layers;
        int begin;
        int end;
    };
    std::vector<LayerRun> runs_;
    std::vector<int> cellRuns_;
    std::vector<Entry> entries_;
    std::vector<int> runOrder_;
    // The sync's lists, by listing as entries_: the cell of each entry as its collider was read, and its layer
    // (LayerCode); the count, then the next place, of each (cell, layer) pair.
    std::vector<int> entryCell_;
    std::vector<uint8_t> entryCode_;
    std::vector<int> cursor_;
    std::vector<Found> found_;
    std::vector<Found> contactScratch_;
    std::vector<Collider::Contact> mergedScratch_;
    std::vector<Notice> notices_;
    std::vector<Collider*> bodyScratch_;
    std::vector<std::pair<Ref<Component>, ITriggerListener*>> listeners_;
    uint32_t ignore_[32] = {};
    uint64_t nextSerial_ = 0;
    uint64_t stepSerial_ = 1;
    long syncedFrame_ = -1;
    bool simulating_ = false;
    uint64_t hookedEngine_ = 0;  // Engine::InstanceSerial() of the engine that runs our step
};

inline PhysicsWorld& Rigidbody::World() const {
    return plane2D_ ? PhysicsWorld::Get2D() : PhysicsWorld::Get();
}

}  // namespace rh
