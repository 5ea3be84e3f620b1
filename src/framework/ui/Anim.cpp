/*
 * Works out the timing and off-screen move points of UI animations and stores named presets. The
 * timing methods look only at enabled parts, through ForEnabled; presets live in one list shared
 * by the whole program and are handed out as copies.
 */
#include "framework/ui/Anim.h"

#include <algorithm>
#include <vector>

namespace rh {

namespace {
// The casts give the four parts one common pointer type, so a single loop can visit them.
template <class F>
void ForEnabled(const Anim& a, F&& f) {
    for (const AnimPart* p : {static_cast<const AnimPart*>(&a.move), static_cast<const AnimPart*>(&a.rotate),
                              static_cast<const AnimPart*>(&a.scale), static_cast<const AnimPart*>(&a.fade)}) {
        if (p->enabled) f(*p);
    }
}

std::vector<AnimData>& Presets() {
    static std::vector<AnimData> all;
    return all;
}
}  // namespace

float Anim::TotalDuration() const {
    float total = 0;
    // Parts overlap in time, so the latest end counts: 0.5 + 0.2 and 0 + 1 give 1. With no part
    // enabled the result is 0.
    ForEnabled(*this, [&](const AnimPart& p) { total = std::max(total, p.startDelay + p.duration); });
    return total;
}

float Anim::StartDelay() const {
    bool any = false;
    float delay = 0;
    ForEnabled(*this, [&](const AnimPart& p) {
        // The first enabled part replaces the initial 0, which would otherwise win each minimum:
        // delays 0.3 and 0.5 give 0.3.
        delay = any ? std::min(delay, p.startDelay) : p.startDelay;
        any = true;
    });
    return delay;
}

Vector3 Anim::MovePoint(MoveDirection direction, Vector3 custom, Vector2 root, Vector2 size, Vector2 pivot,
                        Vector3 rest) {
    // Half the root plus the pivot's share of the size: root width 1920, width 200 and pivot 0.5
    // give 1060, so the near edge sits at 960.
    const float X = root.x * 0.5f + size.x * pivot.x;
    const float Y = root.y * 0.5f + size.y * pivot.y;
    const float x = rest.x, y = rest.y, z = rest.z;
    switch (direction) {
        case MoveDirection::Left:
            return {-X, y, z};
        case MoveDirection::Right:
            return {X, y, z};
        // The four plain directions keep the other axis at rest; the named corners and centres set
        // both axes.
        case MoveDirection::Top:
            return {x, Y, z};
        case MoveDirection::Bottom:
            return {x, -Y, z};
        case MoveDirection::TopLeft:
            return {-X, Y, z};
        case MoveDirection::TopCenter:
            return {0, Y, z};
        case MoveDirection::TopRight:
            return {X, Y, z};
        case MoveDirection::MiddleLeft:
            return {-X, 0, z};
        case MoveDirection::MiddleCenter:
            return {0, 0, z};
        case MoveDirection::MiddleRight:
            return {X, 0, z};
        case MoveDirection::BottomLeft:
            return {-X, -Y, z};
        case MoveDirection::BottomCenter:
            return {0, -Y, z};
        case MoveDirection::BottomRight:
            return {X, -Y, z};
        case MoveDirection::CustomPosition:
            return custom;
    }
    // Reached only by a value outside the enumeration.
    return {0, 0, 0};
}

void AnimPresets::Register(AnimData preset) {
    auto& all = Presets();
    // Drops an entry with the same category and name first, so each pair is stored once and the
    // newest wins. This must come before the move empties the preset.
    std::erase_if(all, [&](const AnimData& p) {
        return p.presetCategory == preset.presetCategory && p.presetName == preset.presetName;
    });
    all.push_back(std::move(preset));
}

// Both names must match exactly; changing the returned copy leaves the stored preset as it was.
std::optional<Anim> AnimPresets::Find(std::string_view category, std::string_view name) {
    for (const AnimData& p : Presets()) {
        if (p.presetCategory == category && p.presetName == name) return p.data;
    }
    return std::nullopt;
}

void AnimPresets::Clear() {
    Presets().clear();
}

}  // namespace rh
