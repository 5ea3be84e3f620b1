#pragma once
// Objects held on a track.
//
// SplineFollower travels along its track at `followSpeed` world units per second of game time, in its
// `direction` (a negative speed travels the other way). On a closed track it goes round and round; on an open
// one it stops at the end (or turns back, with PingPong). It faces its direction of travel and sits
// `motionOffset` away from the track line: x along its own right axis, y along the track's up.
//
// SplinePositioner holds its object at a fixed distance along the track from a target follower, behind it
// (where the follower came from) or ahead of it, facing the follower's direction, with its own offset. Without a
// target it stays at the percent it was given.
//
// Followers move before positioners, and both before the game's ticked components, each frame.
#include <functional>

#include "engine/core/Component.h"
#include "engine/world/SplineTrack.h"

namespace rh {

// Auto: loop on a closed track, clamp on an open one.
enum class SplineWrap : uint8_t { Auto, Loop, Clamp, PingPong };

class SplineFollower : public Component {
public:
    static constexpr int EXECUTION_ORDER = -6000;

    float followSpeed = 0.0f;
    SplineDirection direction = SplineDirection::Forward;
    bool follow = true;
    Vector2 motionOffset{};
    bool applyPosition = true;
    bool applyRotation = true;
    SplineWrap wrapMode = SplineWrap::Auto;
    // Called when the follower reaches an end of an open track (each time it arrives, or turns with PingPong).
    std::function<void()> onEndReached;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    // Keeps the percent; the object is placed on the new track at once.
    void SetTrack(SplineTrack* track);
    SplineTrack* track() const { return track_.Get(); }
    double percent() const { return percent_; }
    // Places the follower at once.
    void SetPercent(double percent);
    float distance() const;
    void SetDistance(float distance);
    // Travels `distance` world units in its direction (negative: the other way) and places the object.
    void Move(float distance);
    // The track frame at the follower's percent, as last placed (offset not applied).
    const SplineSample& sample() const { return sample_; }
    // The direction the follower faces: the track's forward, or its reverse when travelling backward.
    Vector3 facing() const;
    void Apply();

protected:
    void Update() override;

private:
    Ref<SplineTrack> track_;
    double percent_ = 0.0;
    SplineSample sample_;
};

enum class PositionerMode : uint8_t { Behind, Ahead };

class SplinePositioner : public Component {
public:
    static constexpr int EXECUTION_ORDER = -5990;

    PositionerMode mode = PositionerMode::Behind;
    Vector2 motionOffset{};
    bool applyPosition = true;
    bool applyRotation = true;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    void SetTrack(SplineTrack* track);
    SplineTrack* track() const { return track_.Get(); }
    void SetTarget(SplineFollower* target);
    SplineFollower* target() const { return target_.Get(); }
    // Distance along the track from the target in world units; a negative distance counts the other way.
    void SetDistance(float distance);
    float distance() const { return distance_; }
    // Where it stands when it has no target.
    void SetPercent(double percent);
    // Where it stands now.
    double percent() const;
    const SplineSample& sample() const { return sample_; }
    void Apply();

protected:
    void Update() override;

private:
    Ref<SplineTrack> track_;
    Ref<SplineFollower> target_;
    float distance_ = 0.0f;
    double percent_ = 0.0;
    SplineSample sample_;
};

}  // namespace rh
