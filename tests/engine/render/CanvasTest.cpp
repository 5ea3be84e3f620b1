#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/LruCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"

namespace rh {
namespace {

TEST(CanvasTransformTest, FitsThePortraitCanvasUniformlyAndCentresIt) {
    const Vector2 canvas{CANVAS_WIDTH, CANVAS_HEIGHT};
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    } cases[] = {
        {540, 960, 0.5f, 0, 0},             // same shape, half size
        {1080, 1920, 1.0f, 0, 0},           // the reference size
        {1080, 1080, 0.5625f, 236.25f, 0},  // square: bars left and right
        {2000, 1920, 1.0f, 460, 0},         // wide: bars left and right
        {540, 1200, 0.5f, 0, 120},          // tall: bars above and below
        {0, 0, 1.0f, 0, 0},                 // no area: left alone
    };
    for (const auto& c : cases) {
        CanvasTransform t = CanvasTransform::Fit(canvas, c.w, c.h);
        EXPECT_FLOAT_EQ(t.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.offset.x, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.offset.y, c.offsetY) << c.w << "x" << c.h;
        // The canvas's corners land inside the window and map back to themselves.
        Vector2 far = t.ToPixels(canvas);
        if (c.w > 0) {
            EXPECT_LE(far.x, c.w + 1e-3f);
            EXPECT_LE(far.y, c.h + 1e-3f);
        }
        Vector2 back = t.ToCanvas(t.ToPixels({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 456, 1e-3f);
    }
}

TEST(CanvasTransformTest, ApproximateTextSizeCountsCodePointsAndLines) {
    EXPECT_EQ(ApproximateTextSize("", 40), Vector2());
    EXPECT_EQ(ApproximateTextSize("abc", 0), Vector2());
    EXPECT_EQ(ApproximateTextSize("abcd", 40), Vector2(80, 48));
    // "é" is two bytes, one code point; the widest line decides the width.
    EXPECT_EQ(ApproximateTextSize("\xC3\xA9t\xC3\xA9\nab", 10), Vector2(15, 24));
}

TEST(LruCacheTest, EvictsTheLeastRecentlyUsedAndHandsEveryLeavingValueToTheHook) {
    std::string evicted;
    {
        LruCache<std::string, char> cache(3, [&](char& v) { evicted += v; });
        cache.Insert("a", 'a');
        cache.Insert("b", 'b');
        cache.Insert("c", 'c');
        ASSERT_NE(cache.Find(std::string("a")), nullptr);  // a is now the most recent; b the least
        cache.Insert("d", 'd');
        EXPECT_EQ(evicted, "b");
        EXPECT_EQ(cache.Find(std::string("b")), nullptr);
        EXPECT_EQ(cache.Size(), 3u);

        cache.Insert("a", 'A');  // replacing hands over the old value
        EXPECT_EQ(evicted, "ba");
        EXPECT_EQ(*cache.Find(std::string("a")), 'A');
        EXPECT_TRUE(cache.Erase(std::string("c")));
        EXPECT_FALSE(cache.Erase(std::string("c")));
        EXPECT_EQ(evicted, "bac");
    }
    // The rest leave when the cache goes.
    EXPECT_EQ(evicted.size(), 5u);
}

TEST(NullRendererTest, CountsFramesAndDrawCallsAndRefusesScreenshots) {
    NullRenderer r;
    EXPECT_TRUE(r.IsHeadless());
    EXPECT_EQ(r.CanvasSize(), Vector2(CANVAS_WIDTH, CANVAS_HEIGHT));
    r.FillRect({0, 0, 10, 10}, Color::red());  // outside a frame: not counted
    for (int i = 0; i < 3; ++i) {
        r.BeginFrame(Color::black());
        r.FillRect({0, 0, 10, 10}, Color::red());
        r.DrawText("x", {0, 0}, 20, Color::white(), TextAnchor::UpperLeft);
        r.EndFrame();
    }
    EXPECT_EQ(r.FrameCount(), 3);
    EXPECT_EQ(r.DrawCalls(), 2);

    LogCapture log;
    EXPECT_FALSE(r.SaveScreenshot("shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no renderer"));
    r.PopClipRect();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PopClipRect without a matching PushClipRect"));
}

}  // namespace
}  // namespace rh
