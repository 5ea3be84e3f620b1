#pragma once
// Motions made of tweens: a jump (a straight move with hops above it, as a thing tossed aside or a figure
// leaping from one spot to the next) and a smooth path through points (a Catmull-Rom curve).
//
// Both tween a progress from 0 to 1 and place the value on the motion at that progress, so the tween's ease
// shapes the whole motion: with the default OutQuad a jump starts fast and lands softly; with Linear its hops
// are parabolas in time. Set the ease and the other options on the handle as for any tween.
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace rh::motion {

// The point at progress p (0..1) of a jump from `from` to `to`: the point at p on the straight line, lifted
// by `lift` (the hops' direction and height) times a parabola that is 0 at the ends of each of the `jumps`
// hops and 1 at its middle. Fewer than one hop count as one; p is clamped.
Vector3 JumpPoint(Vector3 from, Vector3 to, Vector3 lift, int jumps, float p);

// The point at progress p (0..1) of a Catmull-Rom curve through `points`, each segment taking an equal share
// of the progress; the curve passes through every point, the first at 0 and the last at 1. No points: zero.
Vector3 CatmullRomPoint(std::span<const Vector3> points, float p);

// Tweens a position, from where it is when the tween starts, to `end` in `jumps` hops `lift` high.
TweenHandle Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, Vector3 lift,
                 int jumps, float duration);

// Tweens a position along the Catmull-Rom curve through `points` (fewer than one point: refused, logged).
TweenHandle Path(std::function<void(Vector3)> setter, std::vector<Vector3> points, float duration);

}  // namespace rh::motion
