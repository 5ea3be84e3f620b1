/*
 * Checks the minutes text of the speed offer: whole numbers show no decimals, fractions are kept,
 * and a value that is not a number reads as 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battle/GameSpeedPanel.h"

namespace rh {
namespace {

TEST(GameSpeedPanelTest, TheOfferNamesTheConfiguredMinutesAsConfigured) {
    const struct {
        float minutes;
        const char* text;
    } cases[] = {
        {10.0f, "Last 10 minutes"},
        {10.5f, "Last 10.5 minutes"},  // the double speed itself lasts the whole 10 minutes
        {std::numeric_limits<float>::quiet_NaN(), "Last 0 minutes"},
    };
    // The minutes are streamed to identify a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(GameSpeedPanel::AffectiveTimeText(c.minutes), c.text) << c.minutes;
}

}  // namespace
}  // namespace rh
