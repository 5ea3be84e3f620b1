#pragma once
// Walks its object to a destination on the ground plane at up to `maxSpeed` world units per second of game
// time, turning its forward axis towards where it goes at `rotationSpeed` degrees per second. Height is kept:
// it moves in x and z only.
//
// Without a navigation graph it walks straight at the destination (obstacles are not avoided; the battle
// stops its walkers itself, by ray casts). With a graph it follows the shortest way through the graph's
// nodes, searched by SearchPath and again every `repathInterval` seconds while the destination moves.
//
// A body on the object (Rigidbody) is moved with MovePosition, so its triggers sweep the way it walked.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/world/NavGraph.h"

namespace rh {
class Rigidbody;
}

namespace rh {

class PathWalker : public Component {
public:
    static constexpr int EXECUTION_ORDER = -5980;

    float maxSpeed = 1.0f;
    float rotationSpeed = 360.0f;
    bool canMove = true;
    bool enableRotation = true;
    // The walk counts as arrived within this distance of the destination.
    float endReachedDistance = 0.2f;
    float repathInterval = 0.5f;
    std::shared_ptr<const NavGraph> graph;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    // A destination that is not a finite point is logged and ignored.
    void SetDestination(Vector3 destination);
    Vector3 destination() const { return destination_; }
    // Plans the way to the destination now (straight, or through the graph). Without a destination: nothing.
    void SearchPath();
    // Forgets the way; the walker stands until it is given a destination again.
    void Stop();
    // Puts the object at `position` and plans again.
    void Teleport(Vector3 position);

    bool hasPath() const { return hasPath_; }
    bool reachedEndOfPath() const;
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    // The points still ahead (for drawing); the last is the destination.
    const std::vector<Vector3>& path() const { return path_; }

    // The body it moves.
    const void* UpdatePrefetchHint() const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void MoveTo(Vector3 p);

    // The way is path_ from next_; a straight one (path_ is the single point straightPoint_) is walked from the
    // copy, so that the frame step reads no other memory than the walker's.
    void WalkStraightTo(Vector3 point);

    // What each frame step reads, together.
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool straight_ = false;
    bool bodyKnown_ = false;
    float sinceSearch_ = 0.0f;
    size_t next_ = 0;
    Vector3 straightPoint_{};
    Vector3 velocity_{};
    Vector3 lookHeading_{};  // the heading lookRotation_ faces
    Quaternion lookRotation_{};
    // On the line before path_, with the rest of the step's fields.
    uint32_t bodySerial_ = 0;
    Rigidbody* body_ = nullptr;  // while bodySerial_ is the object's ComponentsSerial
    std::vector<Vector3> path_;
    Vector3 destination_{};
    Vector3 searchedFor_{};
};

}  // namespace rh
