/*
 * Scales an effect to follow its container. LateUpdate compares the container's size with the last
 * one handled and calls Rescale on a difference; Rescale gets the factor from ScaleFor and writes
 * it to the effect's local scale.
 */
#include "framework/ui/AutoScaleVFXUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace rh {

std::optional<Vector3> AutoScaleVFXUI::ScaleFor(Vector2 size) const {
    // Written as a negated "above zero" so that NaN is refused too, before the division.
    if (!(vfxContainerOriginalSize.x > 0.0f) || !(vfxContainerOriginalSize.y > 0.0f)) return std::nullopt;
    // With the default authored values, a 300 x 50 container gives (3, 0.5, 120).
    return Vector3{size.x * vfxOriginalScale.x / vfxContainerOriginalSize.x,
                   size.y * vfxOriginalScale.y / vfxContainerOriginalSize.y, VFX_DEPTH_SCALE};
}

void AutoScaleVFXUI::Rescale() {
    RectTransform* container = vfxContainer ? vfxContainer : GetComponent<RectTransform>();
    if (!container) return;
    const Vector2 size = container->Size();
    // Recorded before the scale is checked, so a bad authored size warns once per size change, not
    // every frame.
    lastSize_ = size;
    const std::optional<Vector3> scale = ScaleFor(size);
    if (!scale) {
        Log::Warningf("AutoScaleVFXUI on {}: the authored container size ({}, {}) must be above zero; scale kept",
                      gameObject()->name(), vfxContainerOriginalSize.x, vfxContainerOriginalSize.y);
        return;
    }
    Transform& target = uiVFX ? *uiVFX : transform();
    target.SetLocalScale(*scale);
    Log::Infof("currentVFXContainerSize: ({:.2f}, {:.2f}), newVFXScale: ({:.2f}, {:.2f}, {:.2f})", size.x, size.y,
               scale->x, scale->y, scale->z);
}

void AutoScaleVFXUI::LateUpdate() {
    RectTransform* container = vfxContainer ? vfxContainer : GetComponent<RectTransform>();
    if (!container) return;
    if (lastSize_ && *lastSize_ == container->Size()) return;
    Rescale();
}

}  // namespace rh
