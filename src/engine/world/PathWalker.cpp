/*
 * Moves an object towards a destination each frame, along a graph route, or straight when there is
 * no graph or no route. SetDestination records the goal; with a graph, Update runs the search, on
 * its next call if there is no way yet and otherwise no more often than repathInterval allows.
 * Update then spends the frame's distance along the points, moves the body or transform, and
 * derives velocity and facing from that step. Walking distances are measured on the ground plane,
 * and walking leaves the height as it is.
 */
#include "engine/world/PathWalker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/world/Collider.h"

namespace rh {

namespace {
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

void PathWalker::SetDestination(Vector3 d) {
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) {
        Log::Warningf("Walker on '{}' was given a destination that is not a finite point; it is ignored",
                      gameObject()->name());
        return;
    }
    destination_ = d;
    hasDestination_ = true;
    if (!graph) {
        // Walking straight: the way is the destination itself, always current.
        WalkStraightTo(d);
        hasPath_ = true;
    }
}

void PathWalker::WalkStraightTo(Vector3 point) {
    path_.assign(1, point);
    next_ = 0;
    straight_ = true;
    straightPoint_ = point;
}

void PathWalker::SearchPath() {
    if (!hasDestination_) return;
    // Noted before the outcome is known, so after a failed search Update waits for a changed
    // destination and the interval instead of searching every frame.
    sinceSearch_ = 0.0f;
    searchedFor_ = destination_;
    next_ = 0;
    if (!graph || graph->nodeCount() == 0) {
        WalkStraightTo(destination_);
        hasPath_ = true;
        return;
    }
    // Update does not read path_ while this is set.
    straight_ = false;
    hasPath_ = graph->FindPath(transform().position(), destination_, path_);
    if (!hasPath_) {
        // No way through the graph: go straight.
        WalkStraightTo(destination_);
        hasPath_ = true;
    }
}

void PathWalker::Stop() {
    hasDestination_ = false;
    hasPath_ = false;
    straight_ = false;
    path_.clear();
    next_ = 0;
    velocity_ = {};
}

void PathWalker::Teleport(Vector3 position) {
    MoveTo(position);
    velocity_ = {};
    // The old way started somewhere else, so a new one is sought without waiting for
    // repathInterval.
    if (hasDestination_) SearchPath();
}

bool PathWalker::reachedEndOfPath() const {
    return hasDestination_ && remainingDistance() <= endReachedDistance;
}

float PathWalker::remainingDistance() const {
    if (!hasPath_ || next_ >= path_.size()) return 0.0f;
    Vector3 at = transform().position();
    float total = Flat(path_[next_] - at).Magnitude();
    for (size_t i = next_ + 1; i < path_.size(); ++i)
        total += Flat(path_[i] - path_[i - 1]).Magnitude();
    return total;
}

const void* PathWalker::UpdatePrefetchHint() const {
    return GetComponent<Rigidbody>();
}

void PathWalker::OnEnable() {
    bodyKnown_ = false;
}

void PathWalker::MoveTo(Vector3 p) {
    // Looked up once per enable, and again after a component of the object was destroyed: a walker moves
    // every frame.
    const uint32_t serial = gameObject()->ComponentsSerial();
    // A missing body is remembered too, so an object without one is not searched again every
    // frame.
    if (!bodyKnown_ || serial != bodySerial_) {
        body_ = GetComponent<Rigidbody>();
        bodyKnown_ = true;
        bodySerial_ = serial;
    }
    if (Rigidbody* body = body_; body && body->isActiveAndEnabled()) {
        body->MovePosition(p);
    } else {
        transform().SetPosition(p);
    }
}

void PathWalker::Update() {
    const float dt = Time::deltaTime();
    sinceSearch_ += dt;
    if (graph && hasDestination_ &&
        (!hasPath_ || ((destination_ - searchedFor_).SqrMagnitude() > 1e-4f && sinceSearch_ >= repathInterval))) {
        SearchPath();
    }
    // Cleared first, so a frame that returns early or does not move reports zero.
    velocity_ = {};
    if (!canMove || !hasPath_ || dt <= 0.0f) return;
    Vector3 at = transform().position();
    const Vector3 start = at;
    // A speed of 5 over 0.1 seconds gives 0.5: with a point 0.3 away, the walker reaches it and
    // spends the other 0.2 towards the next.
    float budget = maxSpeed * dt;
    if (straight_) {
        // A straight walk is its one point, kept in the walker itself: the way (path_) is not read.
        if (budget > 0.0f) {
            const Vector3 to = straightPoint_;
            const Vector3 gap = Flat(to - at);
            const float d = gap.Magnitude();
            if (d <= budget) {
                at = {to.x, at.y, to.z};
            } else {
                at += gap * (budget / d);
            }
        }
        budget = 0.0f;
    }
    while (budget > 0.0f && next_ < path_.size()) {
        const Vector3 to = path_[next_];
        Vector3 gap = Flat(to - at);
        float d = gap.Magnitude();
        if (d <= budget) {
            at = {to.x, at.y, to.z};
            budget -= d;
            // next_ stays on the last point once it is reached, so remainingDistance still
            // measures to it if the walker is moved away.
            if (next_ + 1 < path_.size())
                ++next_;
            else
                break;
        } else {
            at += gap * (budget / d);
            budget = 0.0f;
        }
    }
    if (at == start) return;
    MoveTo(at);
    velocity_ = (at - start) / dt;
    const Vector3 heading = Flat(velocity_);
    if (enableRotation && heading.SqrMagnitude() > 1e-10f) {
        // A walker goes the same way for many frames: the facing worked out for the last heading serves while
        // the heading stays within about 1e-5 radians of it.
        const float lengths = heading.SqrMagnitude() * lookHeading_.SqrMagnitude();
        // The squared cross product is lengths times the squared sine of the angle, so 1e-10 means
        // a sine of 1e-5. The dot product rules out the opposite heading, whose cross product is
        // also zero.
        if (!(Vector3::Dot(heading, lookHeading_) > 0.0f &&
              Vector3::Cross(heading, lookHeading_).SqrMagnitude() <= 1e-10f * lengths)) {
            lookHeading_ = heading;
            lookRotation_ = Quaternion::LookRotation(heading, Vector3::up());
        }
        const Quaternion now = transform().rotation();
        if (!(now == lookRotation_)) {
            transform().SetRotation(Quaternion::RotateTowards(now, lookRotation_, rotationSpeed * dt));
        }
    }
}

}  // namespace rh
