// The root canvas the screens' builders share: the scene's own one when it has it (an object merely named
// "Canvas" is not one), else one made with a warning naming the builder, and then that one from then on.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/PopupBuilder.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

using PopupBuilderTest = test::PlatformFixture;

TEST_F(PopupBuilderTest, RootCanvasIsTheScenesOwnElseOneIsMadeOnceWithAWarning) {
    Scene& scene = SceneManager::ActiveScene();
    scene.CreateGameObject("Canvas");  // no canvas on it
    LogCapture log;
    RectTransform* made = popup_ui::RootCanvas(scene, "Test screens");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetComponent<Canvas>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Test screens: the scene has no root canvas; one is made"));

    LogCapture again;
    EXPECT_EQ(popup_ui::RootCanvas(scene, "Test screens"), made);
    EXPECT_FALSE(again.Contains(LogLevel::Warning, "no root canvas"));
}

}  // namespace
}  // namespace rh
