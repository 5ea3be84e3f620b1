#pragma once
// The physics world behind Physics: the registry of colliders, the grid on the ground plane, the syncs and
// the trigger step. One per process; it hooks itself into whichever Engine is running. Game code uses
// Physics; colliders and rigidbodies talk to this.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/Collider.h"
#include "engine/world/Physics.h"

namespace rh {

class GameObject;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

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
    int cellCount() const { return static_cast<int>(cells_.size()); }

private:
    PhysicsWorld();
    struct Slot {
        uint64_t key = 0;
        int cell = -1;
    };
    struct Found {
        float order;
        int id;
        Collider* collider;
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

    void EnsureHooked();
    void UpdateProxy(Collider* c);
    void RemoveFromGrid(Collider* c);
    void InsertIntoGrid(Collider* c);
    int CellCoord(float v) const;
    int FindCell(int cx, int cz) const;
    int FindOrAddCell(int cx, int cz);
    void RebuildGrid();
    void SetTriggerListed(Collider* c, bool listed);
    Rigidbody* FindBody(const Collider* c) const;
    // Calls f(collider) once for every collider whose cells meet `b`.
    template <class F>
    void ForEachNear(const Bounds& b, F&& f);
    void FindContacts(Collider* trigger, std::vector<Notice>& notices);
    static void Deliver(Collider* self, Collider* other, bool enter);

    float cellSize_;
    float invCellSize_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> triggers_;
    std::vector<Slot> table_;  // open addressing, power-of-two size
    std::vector<std::vector<Collider*>> cells_;
    std::vector<Collider*> oversized_;
    std::vector<Found> found_;
    std::vector<Found> contactScratch_;
    std::vector<Collider::Contact> mergedScratch_;
    uint32_t ignore_[32] = {};
    uint32_t queryStamp_ = 0;
    uint64_t nextSerial_ = 0;
    uint64_t stepSerial_ = 1;
    uint64_t syncCount_ = 0;
    bool simulating_ = false;
    std::weak_ptr<int> hooks_;
};

}  // namespace rh
