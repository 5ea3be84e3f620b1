// The result pop-ups' rules by mode and by outcome.
#include <gtest/gtest.h>

#include "battle/LosePanel.h"
#include "battle/WinPanel.h"

namespace rh {
namespace {

// Both panels answer through static functions of the mode, so a plain TEST without the battle
// fixture is enough.
TEST(ResultPanelRulesTest, TheAdvertisementMultiplierAndLabelsFollowTheMode) {
    struct Case {
        GameMode mode;
        int multiplier;
        const char* position;
        const char* retryWord;
    };
    const Case cases[] = {
        {GameMode::Normal, 3, "reward_win_level_bonus", "Btn_Retry"},
        {GameMode::BossHunt, 2, "reward_win_boss_hunt", "Text_Continue"},
        {GameMode::RescueCitizen, 2, "reward_win_rescue", "Text_Continue"},
        {GameMode::Raid, 1, "", "Btn_Retry"},
        {GameMode::ZombieCapture, 1, "", "Btn_Retry"},
        {GameMode::SurvivalCamp, 1, "", "Btn_Retry"},
        {GameMode::Expedition, 1, "", ""},
        {GameMode::TrafficEscape, 1, "", ""},
    };
    for (const Case& c : cases) {
        // The mode is streamed as its number because the rows carry no name, and a failing check
        // would not say which one it was.
        EXPECT_EQ(WinPanel::RewardMultiplier(c.mode), c.multiplier) << static_cast<int>(c.mode);
        EXPECT_EQ(WinPanel::AdPosition(c.mode), c.position) << static_cast<int>(c.mode);
        EXPECT_EQ(LosePanel::RetryWord(c.mode), c.retryWord) << static_cast<int>(c.mode);
    }
}

TEST(ResultPanelRulesTest, TheLostKillGoalShowsTheKillsInRedOnlyWhenShort) {
    // 12 of 20 is short, so the colour tag wraps the 12 and leaves the goal plain; reaching the
    // goal exactly, 20 of 20, gives no tag.
    EXPECT_EQ(LosePanel::KillGoalText(12, 20), "<color=#FF0000>12</color>/20");
    EXPECT_EQ(LosePanel::KillGoalText(20, 20), "20/20");
    // Zero kills is still a number to show: 0 is printed in red.
    EXPECT_EQ(LosePanel::KillGoalText(0, 5), "<color=#FF0000>0</color>/5");
}

}  // namespace
}  // namespace rh
