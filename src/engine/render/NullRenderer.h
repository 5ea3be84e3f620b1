#pragma once
// The renderer of headless runs: draws nothing, counts frames and draw calls, measures text roughly.
// SaveScreenshot writes no file and says so: it returns false with a logged warning, since a caller that asked
// for a picture should not be told one exists.
//
// It writes down what a frame shows of render textures, so that a headless test can see them: each texture a
// camera drew into and each one shown in a rectangle, with the texture's size.
#include <vector>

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
    bool BeginRenderTexture(RenderTexture& texture, Color clear) override;
    void EndRenderTexture() override;
    void DrawRenderTexture(const RenderTexture& texture, const Rect& rect, Color tint) override;
    void PushClipRect(const Rect& rect) override { ++clipDepth_; }
    void PopClipRect() override;
    bool SaveScreenshot(const std::string& path) override;

    Vector2 CanvasSize() const override { return canvasSize_; }
    bool IsHeadless() const override { return true; }
    long long FrameCount() const override { return frames_; }
    Vector2 WindowToCanvas(Vector2 windowPoint) const override { return windowPoint; }

    // Draw calls made in the current frame (or the last one, after EndFrame).
    int DrawCalls() const { return drawCalls_; }

    // A render texture drawn into, or shown in `rect`, in the current frame (or the last one).
    struct TextureUse {
        const RenderTexture* texture = nullptr;
        int width = 0;
        int height = 0;
        Rect rect;  // shown: the canvas rectangle; drawn into: empty
    };
    const std::vector<TextureUse>& TexturesDrawnInto() const { return drawnInto_; }
    const std::vector<TextureUse>& TexturesShown() const { return shown_; }

private:
    void Count() {
        if (inFrame_) ++drawCalls_;
    }

    Vector2 canvasSize_;
    long long frames_ = 0;
    int drawCalls_ = 0;
    int clipDepth_ = 0;
    bool inFrame_ = false;
    bool inTexture_ = false;
    std::vector<TextureUse> drawnInto_;
    std::vector<TextureUse> shown_;
};

}  // namespace rh
