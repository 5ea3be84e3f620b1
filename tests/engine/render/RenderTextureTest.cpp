// Render textures as a description, and what the headless renderer writes down of them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"

namespace rh {
namespace {

// Each case builds one texture and reads back what it kept. Sides below 1 become 1, so 0 and -5
// both end as 1, a side above MAX_SIZE becomes MAX_SIZE, and a depth of 7 becomes 24, while 0, 16
// and 24 stay. One bad value costs one warning.
TEST(RenderTextureTest, SizesOutsideWhatCanBeDrawnAreLoggedAndBroughtWithin) {
    struct Case {
        const char* what;
        int width, height, depth;
        int keptWidth, keptHeight, keptDepth;
        int warnings;
    } cases[] = {
        {"usable", 1080, 1340, 24, 1080, 1340, 24, 0},
        {"no width", 0, 10, 24, 1, 10, 24, 1},
        {"negative height", 10, -5, 16, 10, 1, 16, 1},
        {"too large", 100000, 8192, 0, RenderTexture::MAX_SIZE, 8192, 0, 1},
        {"a depth no buffer has", 8, 8, 7, 8, 8, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The count is shared by the whole process, so it is compared with its value before the
        // case, not with zero.
        const int before = RenderTexture::LiveCount();
        {
            RenderTexture t(c.width, c.height, c.depth);
            EXPECT_EQ(t.width(), c.keptWidth);
            EXPECT_EQ(t.height(), c.keptHeight);
            EXPECT_EQ(t.depth(), c.keptDepth);
            EXPECT_EQ(t.format(), RenderTextureFormat::ARGB32);
            EXPECT_FALSE(t.IsCreated()) << "nothing is made before a renderer draws into it";
            EXPECT_EQ(RenderTexture::LiveCount(), before + 1);
        }
        // The inner scope has ended, so the destructor must have taken the texture off the count.
        EXPECT_EQ(RenderTexture::LiveCount(), before);
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), c.warnings);
    }
}

// One picture is shared by a camera, which draws into it, and a raw image, which shows it. The
// renderer lists the two uses apart, and the texture is matched by address.
TEST(RenderTextureTest, TheHeadlessRendererWritesDownTheTexturesDrawnIntoAndShown) {
    Engine engine;
    GameObject* eye = GameObject::Create("Eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    auto picture = std::make_shared<RenderTexture>(300, 200, 24);
    camera->targetTexture = picture;
    auto* shown = GameObject::Create("Picture")->AddComponent<RawImage>();
    auto* empty = GameObject::Create("Empty")->AddComponent<RawImage>();
    shown->texture = picture;

    NullRenderer renderer;
    renderer.BeginFrame(Color::black());
    WorldView::DrawTargets(renderer);
    shown->Draw(renderer, {10, 20, 300, 200}, 1.0f);
    empty->Draw(renderer, {0, 0, 50, 50}, 1.0f);
    renderer.EndFrame();
    ASSERT_EQ(renderer.TexturesDrawnInto().size(), 1u);
    EXPECT_EQ(renderer.TexturesDrawnInto()[0].texture, picture.get());
    ASSERT_EQ(renderer.TexturesShown().size(), 1u) << "a raw image without a texture shows nothing";
    const NullRenderer::TextureUse& use = renderer.TexturesShown()[0];
    EXPECT_EQ(use.width, 300);
    EXPECT_EQ(use.height, 200);
    EXPECT_EQ(use.rect, (Rect{10, 20, 300, 200}));

    // A disabled camera draws nothing into its texture.
    camera->SetEnabled(false);
    // The last frame left one entry in the list, so an empty list after this one also shows that
    // uses are kept per frame and don't pile up.
    renderer.BeginFrame(Color::black());
    WorldView::DrawTargets(renderer);
    renderer.EndFrame();
    EXPECT_TRUE(renderer.TexturesDrawnInto().empty());
}

}  // namespace
}  // namespace rh
