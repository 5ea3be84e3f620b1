#pragma once
// The start the flow tests in the running game share: the game booted on the driver with scripted analytics
// recording from its first frame of play, the main screen up with its first loading cover gone; and the few
// set-ups those tests make before they press anything (a player placed at a stage, a level held open).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "shell/TutorialProfile.h"
#include "support/GameDriver.h"

namespace rh {

class GameController;
class PlayerProfile;
class UIMainManager;

class GameplayFlowTest : public ::testing::Test {
protected:
    explicit GameplayFlowTest(GameDriver::Options options = {}) : driver(std::move(options)) {}

    // Scripted: `ads` is put in place before the boot. AsSet: whatever stand-in the test set (the local one if none).
    enum class AdsStandIn { Scripted, AsSet };

    // Boots to the main screen and lets two more frames run for its panels to settle.
    void BootToMainScreen(AdsStandIn adsStandIn = AdsStandIn::Scripted);
    // Boots on scripted advertisements, waits for a rewarded one to load and holds the level (below).
    void BootToHeldLevel(int timeOut);
    // Waits for the level's battle, then holds it for `timeOut` seconds with a kill target out of reach and the
    // train not firing, so that no result pop-up covers the screens under test.
    void HoldTheLevel(int timeOut);
    // A player at `stage` past the given tutorials, who has seen the login calendar open by itself once; the level
    // moves on, so that the screens show what the stage opens.
    void PlaceAtStage(int stage, std::initializer_list<bool TutorialProfile::*> tutorialsDone);
    // Presses and lets the panels' animations play out.
    ::testing::AssertionResult PressAndSettle(const std::string& path, double seconds = 0.5);

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    UIMainManager* ui = nullptr;
    PlayerProfile* player = nullptr;
    GameController* battle = nullptr;

private:
    void Boot(AdsStandIn adsStandIn);
};

}  // namespace rh
