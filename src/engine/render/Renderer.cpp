/*
 * Holds the arithmetic renderers can share: anchor fractions, the fit of the canvas into a window,
 * and a text size estimated without a font.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace rh {

// The fraction of the text's width that lies left of the anchor point; left anchors take the
// default, 0.
float TextAnchorX(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float TextAnchorY(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

CanvasTransform CanvasTransform::Fit(Vector2 canvasSize, int pixelWidth, int pixelHeight) {
    CanvasTransform t;
    t.canvasSize = canvasSize;
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(canvasSize.x > 0) || !(canvasSize.y > 0)) return t;
    // The smaller ratio makes the whole canvas fit. A 1080x1920 canvas in 1080x2400 pixels has
    // ratios 1 and 1.25, so scale is 1 and the offset is (0, 240), half the spare height on each
    // side.
    t.scale = std::min(pixelWidth / canvasSize.x, pixelHeight / canvasSize.y);
    t.offset = {(pixelWidth - canvasSize.x * t.scale) * 0.5f, (pixelHeight - canvasSize.y * t.scale) * 0.5f};
    return t;
}

Vector2 ApproximateTextSize(std::string_view text, float pixelSize) {
    if (text.empty() || !(pixelSize > 0)) return {};
    int lines = 1, widest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {  // count the first byte of each code point only
            widest = std::max(widest, ++current);
        }
    }
    // Half the pixel size per character and 1.2 per line: "ab\nc" at 20 gives 2 * 10 = 20 wide and
    // 2 * 24 = 48 high.
    return {widest * pixelSize * 0.5f, lines * pixelSize * 1.2f};
}

}  // namespace rh
