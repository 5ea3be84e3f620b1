#pragma once
// A track through control points: a smooth curve (Catmull-Rom) or a polyline, open or closed (a closed track
// runs from the last point back to the first). Points are in the object's local space; the track moves with
// its object. Positions along it are given as a percent in [0, 1] of its length, measured along the curve, so
// that equal steps of percent are equal distances.
//
// Frame at a point: forward is the direction of travel, up is the track object's up axis made square to it,
// and right = up x forward, which for a flat forward f is (f.z, 0, -f.x) as everywhere in the world.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rh {

enum class SplineType : uint8_t { CatmullRom, Linear };
enum class SplineDirection : uint8_t { Forward, Backward };

inline SplineDirection Opposite(SplineDirection d) {
    return d == SplineDirection::Forward ? SplineDirection::Backward : SplineDirection::Forward;
}

struct SplineSample {
    Vector3 position{};
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();
    Vector3 right = Vector3::right();
    double percent = 0.0;

    Quaternion rotation() const { return Quaternion::LookRotation(forward, up); }
};

class SplineTrack : public Component {
public:
    // Fewer than two points make a track of no length at the object's position (logged).
    void SetPoints(std::vector<Vector3> points, bool closed);
    const std::vector<Vector3>& points() const { return points_; }
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    SplineType type() const { return type_; }
    void SetType(SplineType type);
    // Precision of the length table: samples per segment between two control points (default 16).
    void SetSamplesPerSegment(int samples);
    // Increases whenever the points or the curve type change.
    uint32_t version() const { return version_; }

    int segmentCount() const;
    // Length in world units (the object's scale is taken as uniform: its x axis).
    float length() const;

    // Percents beyond [0, 1] wrap on a closed track and are clamped on an open one.
    double WrapPercent(double percent) const;
    SplineSample Evaluate(double percent) const;
    void Evaluate(double percent, SplineSample& out) const;
    Vector3 EvaluatePosition(double percent) const;
    // The percent reached by travelling `distance` world units from `percent` in `direction` (wrapping or
    // stopping at the ends as above).
    double Travel(double percent, float distance, SplineDirection direction = SplineDirection::Forward) const;
    float PercentToDistance(double percent) const { return static_cast<float>(WrapPercent(percent)) * length(); }
    double DistanceToPercent(float distance) const;
    // The percent of the point of the track nearest to `worldPoint`.
    double Project(Vector3 worldPoint) const;

    // The curve as a world-space polyline of its length table (for drawing), first point to last; a closed
    // track repeats its first point at the end.
    void GetPolyline(std::vector<Vector3>& out) const;

private:
    struct Local {
        Vector3 position;
        Vector3 tangent;
    };
    void Invalidate();
    void EnsureTable() const;
    Vector3 Point(int index) const;
    Local EvaluateLocal(double u) const;
    // Curve parameter u (segment index + fraction) at a local arc distance.
    double LocalDistanceToU(double distance) const;
    float WorldScale() const;

    std::vector<Vector3> points_;
    bool closed_ = false;
    SplineType type_ = SplineType::CatmullRom;
    int samplesPerSegment_ = 16;
    uint32_t version_ = 0;
    mutable bool tableValid_ = false;
    mutable std::vector<float> cumulative_;  // local arc length at each table sample
    mutable std::vector<Vector3> samples_;   // local position at each table sample
};

}  // namespace rh
