#pragma once
// Queries and settings of the physics world: the colliders of every loaded scene, kept in a uniform grid on
// the ground plane (x, z) so that a query costs what lies near it, not what the world holds.
//
// Overlap queries write the colliders they find into the caller's buffer and return how many they wrote (at
// most `capacity`). The order is defined: nearest first by the distance from the query's centre (for a
// capsule query, its segment) to each collider's centre, ties by instance id; when more are found than fit,
// the nearest are kept. Triggers are found too unless QueryTriggers::Ignore is given.
//
// The world runs after every fixed step of the frame loop: it syncs the colliders (see Collider.h), finds the
// contacts of every trigger and sends the notices. Notices go out in a defined order: triggers by instance id;
// for each, its exits (by the other's instance id), then its enters (nearest first to where the trigger
// started the step, ties by instance id); on each contact first to the trigger's listeners, then to the other
// collider's. A notice is only sent while both colliders are still in the world as they were when the step
// began (and neither object is being destroyed), so a callback that destroys, deactivates or pools an object
// cancels that object's remaining notices; a collider made in a callback joins the next step. Two triggers
// that meet make one contact; layers set apart with IgnoreLayerCollision make none.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/world/LayerMask.h"

namespace rh {

class Collider;
class Transform;

enum class QueryTriggers : uint8_t { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;

    Transform* transform() const;
};

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    static constexpr float DEFAULT_CELL_SIZE = 4.0f;

    static int OverlapSphere(Vector3 center, float radius, Collider** results, int capacity,
                             int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide);
    // A capsule from `point0` to `point1` (the centres of its end caps).
    static int OverlapCapsule(Vector3 point0, Vector3 point1, float radius, Collider** results, int capacity,
                              int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide);
    static int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results, int capacity,
                          int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide);

    template <size_t N>
    static int OverlapSphere(Vector3 center, float radius, std::array<Collider*, N>& results,
                             int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide) {
        return OverlapSphere(center, radius, results.data(), static_cast<int>(N), layerMask, triggers);
    }
    template <size_t N>
    static int OverlapCapsule(Vector3 point0, Vector3 point1, float radius, std::array<Collider*, N>& results,
                              int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide) {
        return OverlapCapsule(point0, point1, radius, results.data(), static_cast<int>(N), layerMask, triggers);
    }

    // The nearest collider the ray meets within `maxDistance`. `direction` need not be unit length; a zero
    // direction is logged and hits nothing. A ray that starts inside a collider hits it at distance 0.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide);

    // Reads every collider now: its transform, layer and trigger flag (see Collider.h for when the world does
    // this by itself).
    static void SyncTransforms();
    // One physics step: sync, then trigger contacts and their notices. The frame loop runs it after each fixed
    // step; tests and tools may run it directly.
    static void Simulate();

    // Contacts between the two layers are not reported (queries still find both).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Edge of a grid cell in world units; the grid is rebuilt when it changes.
    static void SetCellSize(float size);
    static float CellSize();
    // Back to the default cell size with every layer pair reported.
    static void ResetSettings();

    // Every collider in the world, in no particular order (for drawing and diagnostics).
    static const std::vector<Collider*>& Colliders();
};

}  // namespace rh
