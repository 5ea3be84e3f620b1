#pragma once
// The start both energy mini-games' flows share: the game booted on scripted advertisements, in the normal
// battle with the main screen loaded and a rewarded advertisement ready.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/AdsMediation.h"
#include "support/GameDriver.h"

namespace rh {

class GameController;
class PlayerProfile;
class TutorialProfile;
class UIMainManager;

class MinigameFlowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // The gameplay scene with its main screen.
    static bool InGameplay();

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    UIMainManager* ui = nullptr;
    GameController* battle = nullptr;
    PlayerProfile* player = nullptr;
    TutorialProfile* tutorial = nullptr;
};

}  // namespace rh
