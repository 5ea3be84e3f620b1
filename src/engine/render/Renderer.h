#pragma once
// The 2D immediate drawing interface the frame loop and the interface layer draw through.
//
// Coordinates are canvas units on a portrait reference canvas of 1080 x 1920: origin at the top-left corner,
// x to the right, y downwards. The window may have any size; the canvas is scaled uniformly to fit it and
// centred, and the bars left over (letterbox) stay black. Sizes (thickness, radius, text pixel size) are canvas
// units too. Colours are straight (not premultiplied) alpha and blend over what is already drawn.
//
// A frame is BeginFrame, any number of draw calls, EndFrame. Draw calls outside a frame are ignored.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace rh {

class RenderTexture;

inline constexpr float CANVAS_WIDTH = 1080.0f;
inline constexpr float CANVAS_HEIGHT = 1920.0f;

// Which point of a text's box `DrawText`'s position names: the box's upper-left corner, its centre, and so on.
// The horizontal part also aligns the lines of a text with several lines ('\n') within the box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 for left, 0.5 for centre, 1 for right; the same for upper, middle and lower.
float TextAnchorX(TextAnchor anchor);
float TextAnchorY(TextAnchor anchor);

// The uniform fit of the canvas into a window of a given size in pixels: pixel = offset + canvas * scale.
struct CanvasTransform {
    float scale = 1.0f;
    Vector2 offset;
    Vector2 canvasSize{CANVAS_WIDTH, CANVAS_HEIGHT};

    // The largest uniform scale at which the canvas fits, centred. A window with no area keeps scale 1.
    static CanvasTransform Fit(Vector2 canvasSize, int pixelWidth, int pixelHeight);
    Vector2 ToPixels(Vector2 canvasPoint) const { return offset + canvasPoint * scale; }
    Vector2 ToCanvas(Vector2 pixelPoint) const { return (pixelPoint - offset) / scale; }
    // The canvas's area in window pixels.
    Rect CanvasPixels() const { return {offset.x, offset.y, canvasSize.x * scale, canvasSize.y * scale}; }
};

// A rough size of a text, for when no font is at hand (headless runs): each code point half the pixel size
// wide, each line 1.2 pixel sizes high.
Vector2 ApproximateTextSize(std::string_view text, float pixelSize);

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Starts a frame: the canvas is filled with `clear`, the letterbox bars with black.
    virtual void BeginFrame(Color clear) = 0;
    // Finishes the frame and shows it.
    virtual void EndFrame() = 0;

    virtual void FillRect(const Rect& rect, Color color) = 0;
    // An outline `thickness` wide, lying inside the rectangle's edge.
    virtual void DrawRect(const Rect& rect, Color color, float thickness = 1.0f) = 0;
    // A line `thickness` wide centred on the segment from a to b, with square (flat) ends at a and b.
    virtual void DrawLine(Vector2 a, Vector2 b, Color color, float thickness = 1.0f) = 0;
    virtual void FillCircle(Vector2 center, float radius, Color color) = 0;
    // A ring `thickness` wide, lying inside the circle's edge.
    virtual void DrawCircle(Vector2 center, float radius, Color color, float thickness = 1.0f) = 0;
    // A convex polygon, its corners in order (either winding). Fewer than three corners draw nothing; a polygon
    // that is not convex is drawn as the fan from its first corner.
    virtual void FillPolygon(std::span<const Vector2> points, Color color) = 0;

    // UTF-8 text, `pixelSize` canvas units from line to line of the font's em box; '\n' starts a new line.
    virtual void DrawText(std::string_view text, Vector2 position, float pixelSize, Color color,
                          TextAnchor anchor = TextAnchor::UpperLeft) = 0;
    // The size of the box DrawText fills for this text: the widest line by the number of lines times the
    // font's line height. Zero for empty text.
    virtual Vector2 MeasureText(std::string_view text, float pixelSize) = 0;

    // Clipping: draw calls only touch the intersection of every pushed rectangle. Balanced within a frame;
    // BeginFrame starts with none.
    virtual void PushClipRect(const Rect& rect) = 0;
    virtual void PopClipRect() = 0;

    // Drawing into a render texture (a camera with a target): between Begin and End the draw calls land in the
    // texture, in its pixels (the texture is the canvas, one canvas unit a pixel), starting from `clear`.
    // False, and End is not to be called, when this renderer draws no pictures or no frame is being drawn.
    // Passes do not nest.
    virtual bool BeginRenderTexture(RenderTexture& texture, Color clear) {
        (void)texture;
        (void)clear;
        return false;
    }
    virtual void EndRenderTexture() {}
    // A render texture's picture stretched over a canvas rectangle, multiplied by `tint`. A texture that has not
    // been drawn into yet shows nothing.
    virtual void DrawRenderTexture(const RenderTexture& texture, const Rect& rect, Color tint) {
        (void)texture;
        (void)rect;
        (void)tint;
    }

    // Writes the last finished frame as a PNG (the window's pixels, letterbox included). False, with the reason
    // logged, when no file was written.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    virtual Vector2 CanvasSize() const = 0;
    // True when nothing is drawn anywhere (the null renderer).
    virtual bool IsHeadless() const = 0;
    // Frames finished so far.
    virtual long long FrameCount() const = 0;
    // A point in window coordinates (as the window system reports the mouse) on the canvas.
    virtual Vector2 WindowToCanvas(Vector2 windowPoint) const = 0;
};

}  // namespace rh
