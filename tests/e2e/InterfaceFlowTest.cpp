// The interface in the running game: the gameplay scene's canvas, presses through the driver's fingers, texts
// from the word tables, and the interface in offscreen screenshots.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "support/GameDriver.h"
#include "support/WindowShot.h"

namespace rh {
namespace {

bool InGameplayScene() {
    return SceneManager::ActiveScene().name() == "Gameplay" && Ui::Find("Canvas");
}

// A panel with a button and a label on the scene's canvas, as a screen would build it.
struct TestPanel {
    RectTransform* panel = nullptr;
    Button* button = nullptr;
    Text* label = nullptr;
    int clicks = 0;

    explicit TestPanel(GameObject* canvas) {
        panel = RectTransform::Create("MainPanel", canvas->GetComponent<RectTransform>());
        panel->Place({0.5f, 0.5f}, {800, 600});
        panel->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.2f, 0.6f, 1);
        RectTransform* b = RectTransform::Create("PlayButton", panel);
        b->Place({0.5f, 0}, {400, 160}, {0, 100}, {0.5f, 0});
        b->gameObject()->AddComponent<Image>()->color = Color(0.9f, 0.5f, 0.1f, 1);
        button = b->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        RectTransform* t = RectTransform::Create("Label", b);
        t->Stretch();
        label = t->gameObject()->AddComponent<Text>();
        label->raycastTarget = false;
        label->SetWordId("Text_Level");
    }
};

TEST(InterfaceFlowTest, PressesReachButtonsOnlyWhenAPersonCouldPressThem) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplayScene, 10.0));
    TestPanel ui(driver.FindNode("Canvas"));

    EXPECT_EQ(driver.ReadText("Canvas/MainPanel/PlayButton"), "Level");  // from the content's word table
    EXPECT_TRUE(driver.IsShown("Canvas/MainPanel/PlayButton"));
    ASSERT_TRUE(driver.Press("Canvas/MainPanel/PlayButton"));
    EXPECT_EQ(ui.clicks, 1);

    const auto failure = [&](std::string_view path) { return std::string(driver.Press(path).message()); };
    EXPECT_EQ(failure("Canvas/MainPanel/Missing"), "no node at Canvas/MainPanel/Missing");

    // A pop-up over the button: the press is refused and names what covers it.
    RectTransform* popup = RectTransform::Create("Popup", driver.FindNode("Canvas")->GetComponent<RectTransform>());
    popup->Stretch();
    popup->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    EXPECT_EQ(failure("Canvas/MainPanel/PlayButton"),
              "Canvas/MainPanel/PlayButton is covered at its centre by Canvas/Popup");
    // A tap there lands on the pop-up, not on the button.
    driver.Tap(ui.button->GetComponent<RectTransform>()->CanvasCenter());
    EXPECT_EQ(ui.clicks, 1);
    popup->gameObject()->SetActive(false);

    ui.panel->gameObject()->SetActive(false);
    EXPECT_FALSE(driver.IsShown("Canvas/MainPanel/PlayButton"));
    EXPECT_EQ(failure("Canvas/MainPanel/PlayButton"), "Canvas/MainPanel/PlayButton is not shown");
    ui.panel->gameObject()->SetActive(true);
    ASSERT_TRUE(driver.Press("Canvas/MainPanel/PlayButton"));
    EXPECT_EQ(ui.clicks, 2);

    // The game's canvas goes with its scene, and a new run builds a fresh one.
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplayScene, 10.0));
    EXPECT_EQ(driver.FindNode("Canvas/MainPanel"), nullptr);
}

TEST(InterfaceFlowTest, OffscreenScreenshotsShowTheInterfaceOverTheWorld) {
    GameDriver::Options options;
    options.offscreenRenderer = true;
    GameDriver driver(options);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplayScene, 10.0));
    TestPanel ui(driver.FindNode("Canvas"));
    driver.AdvanceFrames(1);
    WindowShot shot;
    ASSERT_TRUE(shot.Take(driver, "ui.png")) << shot.error();
    const auto pixel = [&](Vector2 canvasPoint) { return shot.At(canvasPoint); };
    const Rect panel = ui.panel->CanvasRect();
    const std::array<int, 3> panelPixel = pixel({panel.x + 20, panel.y + 20});
    EXPECT_NEAR(panelPixel[0], 0.1 * 255, 3);
    EXPECT_NEAR(panelPixel[1], 0.2 * 255, 3);
    EXPECT_NEAR(panelPixel[2], 0.6 * 255, 3);
    const Rect button = ui.button->GetComponent<RectTransform>()->CanvasRect();
    const std::array<int, 3> buttonPixel = pixel({button.x + 10, button.y + 10});
    EXPECT_NEAR(buttonPixel[0], 0.9 * 255, 3);
    EXPECT_NEAR(buttonPixel[1], 0.5 * 255, 3);
}

}  // namespace
}  // namespace rh
