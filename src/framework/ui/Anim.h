#pragma once
// The in and out animations of interface elements: up to four parts (move, rotate, scale, fade), each with its
// own start delay, duration and easing, and named presets to load them from.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace rh {

enum class AnimationType { In = 0, Out = 1, State = 2 };

enum class EaseType { Ease = 0, AnimationCurve = 1 };

enum class MoveDirection {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
    TopLeft = 4,
    TopCenter = 5,
    TopRight = 6,
    MiddleLeft = 7,
    MiddleCenter = 8,
    MiddleRight = 9,
    BottomLeft = 10,
    BottomCenter = 11,
    BottomRight = 12,
    CustomPosition = 13,
};

enum class RotateMode { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

struct AnimPart {
    bool enabled = false;
    float startDelay = 0.0f;
    float duration = 0.5f;
    EaseType easeType = EaseType::Ease;
    Ease ease = Ease::OutQuad;
    AnimationCurve curve;
};

struct MovePart : AnimPart {
    MoveDirection moveDirection = MoveDirection::Left;
    Vector3 customPosition;
};

struct RotatePart : AnimPart {
    Vector3 rotation;
    RotateMode rotateMode = RotateMode::Fast;
};

struct ScalePart : AnimPart {
    Vector3 scale;
};

struct FadePart : AnimPart {
    float alpha = 0.0f;
};

struct Anim {
    explicit Anim(AnimationType type = AnimationType::In) : animationType(type) {}

    AnimationType animationType = AnimationType::In;
    MovePart move;
    RotatePart rotate;
    ScalePart scale;
    FadePart fade;

    // At least one part is enabled.
    bool IsEnabled() const { return move.enabled || rotate.enabled || scale.enabled || fade.enabled; }
    // The largest start delay + duration of the enabled parts (0 when none is).
    float TotalDuration() const;
    // The smallest start delay of the enabled parts: when the animation begins to show (0 when none is).
    float StartDelay() const;

    // The point an element moves in from or out to, in anchored coordinates: X = half the root canvas's width +
    // the element's width x its pivot x, Y the same for heights, `rest` the element's rest position.
    static Vector3 MovePoint(MoveDirection direction, Vector3 customPosition, Vector2 rootCanvasSize,
                             Vector2 elementSize, Vector2 pivot, Vector3 rest);
};

// A named animation, found by category and name.
struct AnimData {
    std::string presetCategory;
    std::string presetName;
    Anim data;
};

class AnimPresets {
public:
    static void Register(AnimData preset);
    static std::optional<Anim> Find(std::string_view category, std::string_view name);
    static void Clear();
};

}  // namespace rh
