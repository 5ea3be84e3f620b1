// The player level in the running game: experience raises the level by the shipped table, the new level
// offers its choice, a choice left open comes back after a restart, and a claimed pick reaches the totals.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progression/LevelUpBonusChoice.h"
#include "progression/PlayerLevelBonusData.h"
#include "progression/PlayerLevelData.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

struct HooksReset {
    ~HooksReset() { ScreenHooks::Reset(); }
};

// Counts the requests to show the level-up pop-up on their way to the scene's pop-up.
void CountShows(int& shows) {
    std::function<void()> panel = ScreenHooks::showLevelUpBonus;
    ScreenHooks::showLevelUpBonus = [&shows, panel] {
        ++shows;
        if (panel) panel();
    };
}

TEST(LevelUpFlowTest, ExperienceLevelsUpOffersAChoiceThatSurvivesARestartAndIsClaimedOnce) {
    HooksReset resetHooks;
    int shows = 0;
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    CountShows(shows);
    const PlayerLevelData* levels = GameManager::Data<PlayerLevelData>();
    ASSERT_NE(levels, nullptr);
    ASSERT_GT(levels->playerLevels.size(), 10u);
    ASSERT_NE(GameManager::Data<PlayerLevelBonusData>(), nullptr);

    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->currentPlayerLevel, 1);
    LogCapture log;
    player->PlayerAddExp(levels->GetLevelExpRequire(1) - 2);
    EXPECT_EQ(player->currentPlayerLevel, 1);
    player->PlayerAddExp(1);  // one point short of the requirement is enough
    EXPECT_EQ(player->currentPlayerLevel, 2);
    EXPECT_EQ(shows, 1);
    ASSERT_TRUE(player->LevelUpBonusWaitClaim);
    const std::vector<int> pending = *player->LevelUpBonusWaitClaim;
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_NE(pending[0], pending[1]);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    // Closed with the choice open: it comes back about 5.5 s into the next run.
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    shows = 0;
    CountShows(shows);
    driver.AdvanceSeconds(6.0);
    EXPECT_EQ(shows, 1);
    LevelUpBonusChoice* choice = LevelUpBonusChoice::Instance();
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->itemBonus1);
    EXPECT_EQ(static_cast<int>(choice->itemBonus1->type), pending[0]);

    player = GameManager::Profile<PlayerProfile>();
    const BonusStatsType stat = choice->itemBonus1->type;
    const int value = static_cast<int>(choice->itemBonus1->value);
    const int before = LevelUpBonusTotal(stat);
    choice->ClaimBonus1();
    choice->ClaimBonus1();
    EXPECT_EQ(LevelUpBonusTotal(stat), before + value);
    EXPECT_TRUE(player->LevelUpBonusWaitClaim->empty());

    // The total is saved; the claimed choice does not come back.
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    shows = 0;
    CountShows(shows);
    driver.AdvanceSeconds(6.0);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(LevelUpBonusTotal(stat), before + value);
}

}  // namespace
}  // namespace rh
