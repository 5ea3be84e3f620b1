#include "battle/BoosterItemData.h"

#include <cmath>

#include <fmt/format.h>
#include "battle/BoosterProfile.h"

namespace rh {

int BoosterItemData::ProgressTowardsLevel() const {
    const int p = upgradeProgress % BoosterProfile::ADS_PER_LEVEL;
    return p < 0 ? 0 : p;
}

std::string ChangeFormatTime(float seconds) {
    // Whole seconds; no number, negative and absurdly long times are held to a range that formats.
    double whole = std::isfinite(seconds) ? std::trunc(static_cast<double>(seconds)) : 0.0;
    if (whole < 0) whole = 0;
    if (whole > 1e12) whole = 1e12;
    const auto total = static_cast<long long>(whole);
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

}  // namespace rh
