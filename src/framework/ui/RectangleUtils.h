#pragma once
// Edge insets of an interface rectangle, through its offsets from its anchors.
#include "engine/ui/RectTransform.h"

namespace rh {

class RectangleUtils {
public:
    static void SetBottom(RectTransform& rect, float bottom) { rect.SetOffsetMin({rect.offsetMin().x, bottom}); }
    static void SetLeft(RectTransform& rect, float left) { rect.SetOffsetMin({left, rect.offsetMin().y}); }
    static void SetTop(RectTransform& rect, float top) { rect.SetOffsetMax({rect.offsetMax().x, -top}); }
    static void SetRight(RectTransform& rect, float right) { rect.SetOffsetMax({-right, rect.offsetMax().y}); }
    static float GetRight(const RectTransform& rect) { return -rect.offsetMax().x; }
};

}  // namespace rh
