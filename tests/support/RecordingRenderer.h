/*
 * Keeps fills and texts in drawing order as plain values, so that a test can check a picture
 * without a window. Each frame starts an empty record, which therefore holds the latest frame only
 * and stays readable after EndFrame. Clip rectangles form a stack, and each call stores the result
 * of that stack at the moment it is drawn, so later pushes and pops do not alter it.
 */
#pragma once
// A renderer for tests that writes down what is drawn: filled rectangles and texts with their colours, and the
// clip rectangle in force for each.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace rh::test {

class RecordingRenderer final : public IRenderer {
public:
    struct Call {
        enum Kind { Fill, Text } kind;
        Rect rect;  // Fill: the rectangle; Text: position and measured size
        Color color;
        std::string text;
        // Tells an unclipped call from one whose clip area is empty, since both can hold an empty
        // rectangle in `clip`.
        bool clipped = false;
        Rect clip;
    };
    std::vector<Call> calls;

    void BeginFrame(Color) override {
        calls.clear();
        clips_.clear();
    }
    void EndFrame() override {}
    void FillRect(const Rect& rect, Color color) override {
        calls.push_back({Call::Fill, rect, color, {}, !clips_.empty(), Clip()});
    }
    void DrawRect(const Rect&, Color, float) override {}
    void DrawLine(Vector2, Vector2, Color, float) override {}
    void FillCircle(Vector2, float, Color) override {}
    void DrawCircle(Vector2, float, Color, float) override {}
    void FillPolygon(std::span<const Vector2>, Color) override {}
    // The anchor is not applied: the recorded rectangle starts at the point passed in, whatever
    // the alignment. The text is copied because the view may not outlive the call.
    void DrawText(std::string_view text, Vector2 p, float size, Color color, TextAnchor) override {
        const Vector2 m = MeasureText(text, size);
        calls.push_back({Call::Text, {p.x, p.y, m.x, m.y}, color, std::string(text), !clips_.empty(), Clip()});
    }
    Vector2 MeasureText(std::string_view text, float size) override { return ApproximateTextSize(text, size); }
    void PushClipRect(const Rect& rect) override { clips_.push_back(rect); }
    void PopClipRect() override {
        if (!clips_.empty()) clips_.pop_back();
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    Vector2 CanvasSize() const override { return {CANVAS_WIDTH, CANVAS_HEIGHT}; }
    bool IsHeadless() const override { return true; }
    long long FrameCount() const override { return 0; }
    Vector2 WindowToCanvas(Vector2 p) const override { return p; }

    std::vector<Call> Texts() const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == Call::Text) out.push_back(c);
        return out;
    }

private:
    // Nested clips only narrow: (0, 0, 100, 100) with (50, 50, 100, 100) inside it gives (50, 50,
    // 50, 50). Starting from the first entry is harmless, as intersecting it with itself changes
    // nothing.
    Rect Clip() const {
        if (clips_.empty()) return {};
        Rect r = clips_.front();
        for (const Rect& c : clips_)
            r = Rect::Intersect(r, c);
        return r;
    }
    std::vector<Rect> clips_;
};

}  // namespace rh::test
