// The train head screen's display rules: which unlock ways a card offers, the ticket figure, the upgrade
// price's colour and the buy buttons' price mark-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "framework/utils/NumberConverter.h"
#include "progression/TrainHeadPanel.h"

namespace rh {
namespace {

using namespace train_head_screen;
using P = PriceCurrencyType;

// Keeps the order and any repeats, so the comparisons below fail on a reordered list as well as on
// a wrong one. Only the type is compared; amounts and texts play no part.
std::vector<P> Types(const std::vector<TrainUnlockInfo>& ways) {
    std::vector<P> types;
    for (const TrainUnlockInfo& way : ways)
        types.push_back(way.UnlockType);
    return types;
}

TEST(TrainHeadScreenRulesTest, UnlockWaysDropTheCheckInOutsideItsEventAndTheFreeOfferOnceMade) {
    struct Case {
        const char* what;
        std::vector<P> ways;
        bool checkInRunning;
        bool offered;
        std::vector<P> shown;
    };
    // Two rules interact here. Ways that don't apply are dropped first, and only then does a store
    // package, first purchase or running check-in push the rest aside. With the check-in off,
    // {NewYearCheckIn, Iap, Ads} becomes {Iap, Ads} and then {Iap}, so the lone button need not be
    // first in the head's own list. An empty result is allowed.
    const std::vector<Case> cases = {
        {"a store package is the only button", {P::Iap, P::Diamond, P::Ads}, false, false, {P::Iap}},
        {"the first purchase is the only button",
         {P::FirstPurchaseReward, P::Diamond},
         false,
         false,
         {P::FirstPurchaseReward}},
        {"check-in while its event is off", {P::NewYearCheckIn, P::Diamond}, false, false, {P::Diamond}},
        {"check-in while its event runs", {P::NewYearCheckIn, P::Diamond}, true, false, {P::NewYearCheckIn}},
        {"free offer not made yet", {P::IngameFreeOffer, P::Diamond}, false, false, {P::IngameFreeOffer, P::Diamond}},
        {"free offer already made", {P::IngameFreeOffer, P::Diamond}, false, true, {P::Diamond}},
        {"paid ways all show", {P::Diamond, P::Ads}, false, false, {P::Diamond, P::Ads}},
        {"a package behind a dropped way still stands alone",
         {P::NewYearCheckIn, P::Iap, P::Ads},
         false,
         false,
         {P::Iap}},
        {"nothing left", {P::NewYearCheckIn}, false, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<TrainUnlockInfo> source;
        for (P type : c.ways)
            source.push_back({type, 100, {}});
        // The row's text is printed on failure, since all rows share this one assertion.
        EXPECT_EQ(Types(VisibleUnlockWays(source, c.checkInRunning, c.offered)), c.shown) << c.what;
        // The head's own list is never trimmed: a way hidden now comes back once it applies.
        EXPECT_EQ(source.size(), c.ways.size()) << c.what;
    }
}

TEST(TrainHeadScreenRulesTest, TicketsShowInFullBelow9999AndShortFromThere) {
    EXPECT_EQ(TicketText(BigInteger(0)), "0");
    EXPECT_EQ(TicketText(BigInteger(9998)), "9998");
    // The expected text comes from the converter, so this holds whatever the short form looks
    // like. The next check is needed beside it: if the short form of 9999 were plain digits, this
    // one would pass even with the limit in the wrong place.
    EXPECT_EQ(TicketText(BigInteger(9999)), NumberConverter::ToStringN0(BigInteger(9999), NumberLengthType::Short));
    EXPECT_NE(TicketText(BigInteger(9999)), "9999");
}

TEST(TrainHeadScreenRulesTest, AnOwnedHeadIsAffordableFromExactlyItsPrice) {
    // There is no table row behind this head, so its price is set by hand instead of being worked
    // out from the level.
    TrainHeadInfo info(nullptr, 3);
    info.upgradeCost = BigInteger(132);
    EXPECT_TRUE(CanAffordUpgrade(BigInteger(132), info));
    EXPECT_FALSE(CanAffordUpgrade(BigInteger(131), info));
    info.level = 0;  // locked: never, whatever the tickets
    // 1000 is far above the price of 132, so only the level of 0 can cause the refusal.
    EXPECT_FALSE(CanAffordUpgrade(BigInteger(1000), info));
    // The colour follows the flag alone; the caller has already compared price and wallet.
    EXPECT_EQ(ColouredPrice(BigInteger(132), true), "<color=white>132</color>");
    EXPECT_EQ(ColouredPrice(BigInteger(132), false), "<color=red>132</color>");
}

TEST(TrainHeadScreenRulesTest, BuyButtonPricesAreColouredByTheWalletAndTheirMarkUpIsBalanced) {
    EXPECT_EQ(DiamondPriceText(300, BigInteger(300)), "<color=white>300</color>");
    EXPECT_EQ(DiamondPriceText(300, BigInteger(299)), "<color=red>300</color>");
    // The arguments are needed, then watched, while the text reads watched/needed: 25 and 3 give
    // 3/25.
    EXPECT_EQ(AdsPriceText(25, 3), "<color=red>3</color>/25");
    EXPECT_EQ(AdsPriceText(25, 25), "<color=white>25</color>/25");
    EXPECT_EQ(AdsPriceTextOnCountChange(25, 3), "<color=red>3/25</color>");
    // The watched count alone is coloured at first; the count's change colours the whole figure.
    const std::vector<TextLine> first = RichText::Parse(AdsPriceText(25, 3), Color::white());
    // The sizes are asserted, not just expected, because the lines below index into the result.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].size(), 2u);
    EXPECT_EQ(first[0][0].text, "3");
    EXPECT_EQ(first[0][1].text, "/25");
    EXPECT_EQ(first[0][1].color, Color::white());
    const std::vector<TextLine> changed = RichText::Parse(AdsPriceTextOnCountChange(25, 3), Color::white());
    ASSERT_EQ(changed.size(), 1u);
    ASSERT_EQ(changed[0].size(), 1u);
    EXPECT_EQ(changed[0][0].text, "3/25");
    // The red is compared with the one parsed earlier, so no exact shade is fixed here.
    EXPECT_EQ(changed[0][0].color, first[0][0].color);
    EXPECT_NE(changed[0][0].color, Color::white());
    EXPECT_EQ(UnlockMethodText(P::Iap), "by IAP");
    EXPECT_EQ(UnlockMethodText(P::NewYearCheckIn), "Checkin");
    EXPECT_EQ(UnlockMethodText(P::FirstPurchaseReward), "1st Purchase");
    EXPECT_EQ(UnlockMethodText(P::IngameFreeOffer), "Free Offer");
}

TEST(TrainHeadScreenRulesTest, BonusTextShowsTheNextLevelOnlyForAnOwnedHead) {
    TrainHeadInfo info(nullptr, 2);
    info.currentBonus = 6;
    info.nextBonus = 7;
    EXPECT_EQ(BonusText(info), "+6%<sprite=3><color=green>+7%</color>");
    // nextBonus is left at 7 on purpose: the missing second half must come from the level, not
    // from an empty next bonus.
    info.level = 0;
    info.currentBonus = 5;
    EXPECT_EQ(BonusText(info), "+5%");
}

}  // namespace
}  // namespace rh
