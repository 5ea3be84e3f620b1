#pragma once
// The renderer of headless runs: draws nothing, counts frames and draw calls, measures text roughly.
// SaveScreenshot writes no file and says so: it returns false with a logged warning, since a caller that asked
// for a picture should not be told one exists.
#include "engine/render/Renderer.h"

namespace rh {

class NullRenderer final : public IRenderer {
public:
    explicit NullRenderer(Vector2 canvasSize = {CANVAS_WIDTH, CANVAS_HEIGHT}) : canvasSize_(canvasSize) {}

    void BeginFrame(Color clear) override;
    void EndFrame() override;
    void FillRect(const Rect& rect, Color color) override { Count(); }
    void DrawRect(const Rect& rect, Color color, float thickness) override { Count(); }
    void DrawLine(Vector2 a, Vector2 b, Color color, float thickness) override { Count(); }
    void FillCircle(Vector2 center, float radius, Color color) override { Count(); }
    void DrawCircle(Vector2 center, float radius, Color color, float thickness) override { Count(); }
    void FillPolygon(std::span<const Vector2> points, Color color) override { Count(); }
    void DrawText(std::string_view text, Vector2 position, float pixelSize, Color color, TextAnchor anchor) override {
        Count();
    }
    Vector2 MeasureText(std::string_view text, float pixelSize) override {
        return ApproximateTextSize(text, pixelSize);
    }
    void PushClipRect(const Rect& rect) override { ++clipDepth_; }
    void PopClipRect() override;
    bool SaveScreenshot(const std::string& path) override;

    Vector2 CanvasSize() const override { return canvasSize_; }
    bool IsHeadless() const override { return true; }
    long long FrameCount() const override { return frames_; }
    Vector2 WindowToCanvas(Vector2 windowPoint) const override { return windowPoint; }

    // Draw calls made in the current frame (or the last one, after EndFrame).
    int DrawCalls() const { return drawCalls_; }

private:
    void Count() {
        if (inFrame_) ++drawCalls_;
    }

    Vector2 canvasSize_;
    long long frames_ = 0;
    int drawCalls_ = 0;
    int clipDepth_ = 0;
    bool inFrame_ = false;
};

}  // namespace rh
