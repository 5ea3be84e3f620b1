// The reward cells and the shared reward pop-up's layout rules: what a cell writes for each kind of reward,
// the count-up of a multiplied claim, and the wave in which grid cells pop in.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "shell/ItemRewarded.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/WordFormat.h"
#include "support/UiFixture.h"

namespace rh {
namespace {

class RewardCellTest : public test::UiFixture {
protected:
    ItemRewarded* MakeCell() {
        ItemRewarded* cell = ItemRewarded::Create("Cell", root, {200, 200});
        Frame();
        return cell;
    }
    static std::string Shown(ItemRewarded* cell) { return cell->itemValueText->text(); }
    // Visibility is read apart from the text because a hidden label still holds its string, as the
    // single PetShard case shows with "1".
    static bool NumberShown(ItemRewarded* cell) { return cell->itemValueText->gameObject()->activeSelf(); }
};

TEST_F(RewardCellTest, EachKindWritesItsAmountWithItsOwnPrefixAndSuffix) {
    struct Case {
        ItemType type;
        int value;
        const char* text;
        bool numberShown;
    };
    // One cell serves all the rows in order, so the Diamond row after the hidden PetShard also
    // checks that the number comes back. Its text shows that decimals are cut, not rounded: 123456
    // gives 123.45 K, not 123.46 K.
    const Case cases[] = {
        {ItemType::Gold, 250, "250", true},
        {ItemType::CaptureEnergyMax, 5, "Max +5", true},
        {ItemType::TrafficEscapeEnergyMax, 5, "Max +5", true},
        {ItemType::CoreBonusLevel, 5, "Level +5", true},
        {ItemType::ZombieDNABonus, 5, "+5%", true},
        {ItemType::IdleRewardBonus, 5, "+5%", true},
        {ItemType::PetShard, 1, "1", false},  // a single item shows no number
        {ItemType::Diamond, 123456, "123.45 K", true},
    };
    ItemRewarded* cell = MakeCell();
    for (const Case& c : cases) {
        cell->SetInfosItem(ItemData(0, c.type, BigInteger(c.value), ItemTier::Common), 0.0f);
        EXPECT_EQ(Shown(cell), c.text) << EnumToString(c.type);
        EXPECT_EQ(NumberShown(cell), c.numberShown) << EnumToString(c.type);
    }
}

TEST_F(RewardCellTest, TheCellPopsInAfterItsDelayAndGoesBackToZeroWhenReset) {
    ItemRewarded* cell = MakeCell();
    EXPECT_EQ(cell->transform().localScale().x, 0.0f);
    cell->SetInfosItem(ItemData(0, ItemType::Gold, BigInteger(10), ItemTier::Common), 0.2f);
    // Six frames must stay within the 0.2 second delay, and the next 40 must cover the rest of it
    // and the whole pop-in.
    Frames(6);
    EXPECT_EQ(cell->transform().localScale().x, 0.0f) << "still waiting for its delay";
    Frames(40);
    EXPECT_NEAR(cell->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(cell->flashFx->color.a, 0.0f, 1e-4f);
    // No frame runs between the reset and its checks, so scale and flash must change at once.
    cell->BackToPrepareToShow();
    EXPECT_EQ(cell->transform().localScale().x, 0.0f);
    EXPECT_EQ(cell->flashFx->color.a, 1.0f);
}

TEST_F(RewardCellTest, TheCountUpStopsOneStepShortOfTheMultipliedAmount) {
    ItemRewarded* cell = MakeCell();
    cell->SetInfosItem(ItemData(0, ItemType::Gold, BigInteger(100), ItemTier::Common), 0.0f);
    cell->ShowAnimationBonusReward(3);
    Frame();
    // After one frame the label still shows the starting amount.
    EXPECT_EQ(Shown(cell), "100");
    Frames(60);
    // 20 steps of (300 - 100) / 20 from 100: the last figure is 100 + 10 x 19.
    EXPECT_EQ(Shown(cell), "290");
    EXPECT_NEAR(cell->itemValueText->transform().localScale().x, 1.0f, 1e-4f);
    // Writes the full product straight away, 100 x 3 = 300, in place of the 290 where the count-up
    // ended.
    cell->ShowNormalBonusReward(3);
    EXPECT_EQ(Shown(cell), "300");
}

TEST(RewardGridTest, CellsOnEachAntiDiagonalStartTogether) {
    // Three columns: the first two rows start after 0.1, 0.2, 0.3 and 0.2, 0.3, 0.4 seconds.
    const float expected[2][3] = {{0.1f, 0.2f, 0.3f}, {0.2f, 0.3f, 0.4f}};
    // Rows and columns count from 1, and CellDelay takes the column before the row. The delay
    // grows by 0.1 for each step right or down, so column 3 of row 1 and column 2 of row 2 both
    // start at 0.3.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c)
            EXPECT_NEAR(ShowRewardedPanel::CellDelay(1.0f, c, r), expected[r - 1][c - 1], 1e-6f);
    }
    // The first argument scales the delay: 2 doubles the first cell's 0.1 to 0.2.
    EXPECT_NEAR(ShowRewardedPanel::CellDelay(2.0f, 1, 1), 0.2f, 1e-6f);
}

TEST(WordFormatTest, NumberedPlacesTakeTheirArguments) {
    EXPECT_EQ(WordFormat::FormatText("Stage {0}-{1}", {"3", "2"}), "Stage 3-2");
    // The number picks the argument, whatever order the places appear in.
    EXPECT_EQ(WordFormat::FormatText("{1}/{0}", {"a", "b"}), "b/a");
    // With one argument, {2} is out of range and {x} is not a number, so both stay as written.
    EXPECT_EQ(WordFormat::FormatText("{0} and {2} {x}", {"a"}), "a and {2} {x}");
}

}  // namespace
}  // namespace rh
