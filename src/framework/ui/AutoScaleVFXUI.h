#pragma once
// Keeps an interface particle effect in proportion to the rectangle it plays in. The effect is authored at
// vfxOriginalScale for a container of vfxContainerOriginalSize; whenever the container's size changes (and
// on the first frame), the effect's scale becomes the container's size times the authored scale over the
// authored size on each axis, with a depth of VFX_DEPTH_SCALE. What the effect spawns below it scales with it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rh {

class RectTransform;
class Transform;

class AutoScaleVFXUI : public Component {
public:
    static constexpr float VFX_DEPTH_SCALE = 120.0f;

    Vector2 vfxOriginalScale{1.0f, 1.0f};
    Vector2 vfxContainerOriginalSize{100.0f, 100.0f};
    // The effect's object; the one this component is on when not set.
    Transform* uiVFX = nullptr;
    // The rectangle the effect plays in; this object's rectangle when not set.
    RectTransform* vfxContainer = nullptr;

    // The scale for a container of `containerSize`; nothing when an authored size is not above zero.
    std::optional<Vector3> ScaleFor(Vector2 containerSize) const;
    // Applies the scale for the container's present size.
    void Rescale();

protected:
    void LateUpdate() override;

private:
    std::optional<Vector2> lastSize_;
};

}  // namespace rh
