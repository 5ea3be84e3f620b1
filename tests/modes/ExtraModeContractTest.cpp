/*
 * Pins down two things the extra modes share: what a mode answers when it overrides none of the
 * optional operations, and how the info dialog writes a reward amount. A bare subclass implements
 * just the two operations it has to, so the other calls run the interface's own implementations,
 * and a log capture shows what they report. The dialog text is checked over a table of modes and
 * amounts.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "modes/IExtraModeController.h"
#include "modes/common/ExtraModeInfoPanel.h"

namespace rh {
namespace {

// A mode that answers none of the shared screens' questions.
class BareMode : public IExtraModeController {
public:
    Coroutine InitBattle(int) override { co_return; }
    void GotoNormalMode() override {}
};

TEST(ExtraModeContractTest, AnOperationAModeLacksIsReportedAndAnswersNeutrally) {
    BareMode mode;
    LogCapture log;
    EXPECT_EQ(mode.GetKeyCount(), 0);
    EXPECT_FALSE(mode.HasKey());
    EXPECT_FALSE(mode.UseKey());
    EXPECT_FALSE(mode.IsUnlock());
    EXPECT_FALSE(mode.GetLevelRewards(3).has_value());
    EXPECT_TRUE(mode.GetBattleProgressInfo().empty());
    mode.QuickSweep(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetKeyCount is not implemented"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "QuickSweep is not implemented"));
    // Watching is allowed while below the allowance, so a mode without one offers no advertisement.
    EXPECT_FALSE(mode.CanWatchAdsForKey());
}

TEST(ExtraModeContractTest, TheDialogWritesSmallRewardsInFullAndLargeOnesShort) {
    struct Case {
        GameMode mode;
        long amount;
        const char* text;
    };
    // The "Lv " prefix belongs to the full form only: an Expedition's 9998 reads "Lv 9998", but
    // its 12345 reads "12.34 K", the same as for a Boss Hunt.
    const Case cases[] = {
        {GameMode::BossHunt, 9998, "9998"},       {GameMode::RescueCitizen, 40, "40"},
        {GameMode::Expedition, 9998, "Lv 9998"},  {GameMode::BossHunt, 12345, "12.34 K"},
        {GameMode::Expedition, 12345, "12.34 K"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtraModeInfoPanel::RewardText(c.mode, BigInteger(c.amount)), c.text) << c.amount;
}

}  // namespace
}  // namespace rh
