// The station tab in a window (SDL's offscreen driver): the page's picture shows the station's rooms where
// their buildings stand, drawn through one SDL texture however often the picture is made anew.
#include <gtest/gtest.h>

#include <array>

#include "battle/BattleEvents.h"
#include "engine/core/Transform.h"
#include "engine/render/SdlRenderer.h"
#include "framework/events/EventManager.h"
#include "liveops/ShopEvents.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "station/hub/StationScene.h"
#include "station/hub/TrainStation.h"
#include "station/hub/TrainStationPanel.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"
#include "support/WindowShot.h"

namespace rh {
namespace {

GameDriver::Options Offscreen() {
    GameDriver::Options options;
    options.offscreenRenderer = true;
    return options;
}

class StationPictureTest : public GameplayFlowTest {
protected:
    StationPictureTest() : GameplayFlowTest(Offscreen()) {}
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(BootToHeldLevel(36000)); }
    void TearDown() override { driver.Quit(); }
};

TEST_F(StationPictureTest, TheOpenTabShowsTheRoomsInThePictureThroughOneTexture) {
    auto* window = dynamic_cast<SdlRenderer*>(&driver.program().renderer());
    ASSERT_NE(window, nullptr);
    player->currentGameStage = StationUnlockStage(TrainStationMode::ChipSocket);
    NextLevelEvent next;  // the tabs and rooms look at the stage again
    EventManager::Instance().Raise(next);
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabModes"));
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(window->TargetTextureCount(), 1);

    // Banners come and go: a new picture each time, never a second texture.
    GameConfig* config = GameManager::Data<GameConfig>();
    const bool shown = config->showBannerAds;
    BannerAdsChangeEvent banner;
    for (bool show : {!shown, shown, !shown, shown}) {
        config->showBannerAds = show;
        banner.Trigger();
        driver.AdvanceFrames(1);
        EXPECT_EQ(window->TargetTextureCount(), 1);
    }

    WindowShot shot;
    ASSERT_TRUE(shot.Take(driver, "station.png", "RH_STATION_SHOT")) << shot.error();
    // The left part of each lower building, clear of its labels and button, in the building's colour.
    const auto* panel = driver.FindPanel<TrainStationPanel>();
    const TrainStation* station = panel->trainStation.Get();
    struct Case {
        TrainStationMode mode;
        std::array<int, 3> colour;
    } cases[] = {
        {TrainStationMode::Core, {89, 102, 153}},
        {TrainStationMode::ChipSocket, {128, 89, 153}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const Vector3 side = station->GetModeRoomTransform(c.mode)->position() + Vector3{-2.0f, 0, -1.0f};
        const std::array<int, 3> seen = shot.At(panel->ScreenPointOf(side));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(seen[static_cast<size_t>(k)], c.colour[static_cast<size_t>(k)], 4) << k;
    }
}

}  // namespace
}  // namespace rh
