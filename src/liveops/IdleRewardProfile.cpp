#include "liveops/IdleRewardProfile.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/QX_DateTime.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

void IdleRewardProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    lastTimeOnline = settings.GetString(LAST_TIME_ONLINE);
    alreadyTakeReward = ProfileDataUtils::GetBool(settings, ALREADY_TAKE_REWARD, false);
    baseBonusReward = ProfileDataUtils::GetInt(settings, BASE_BONUS_REWARD, 0);
    Init();
}

void IdleRewardProfile::Init() {
    minuteOffline = 0;
    secondsOffline = 0;
    if (!lastTimeOnline.empty()) {
        std::optional<DateTime> last = ProfileDataUtils::ParseDateText(lastTimeOnline);
        if (!last) {
            // Counted like a first start: no offline minutes, and the next save stamps the time afresh.
            Log::Errorf("Saved date \"{}\" cannot be read (\"{}\"); no offline time counted", LAST_TIME_ONLINE,
                        lastTimeOnline);
            lastTimeOnline.clear();
        } else {
            const double seconds = QX_DateTime::Now().SecondsSince(*last);
            if (seconds < 0) {
                // Saved ahead of the clock (the clock was set back): nothing counts, and the next save starts
                // counting from the present instead of waiting for the clock to catch up.
                Log::Warningf("Saved date \"{}\" lies {} s ahead of the clock; no offline time counted",
                              LAST_TIME_ONLINE, -seconds);
                return;
            }
            secondsOffline = seconds;
            const double minutes = std::trunc(seconds / 60.0);
            if (minutes >= 1) {
                alreadyTakeReward = false;
                minuteOffline = minutes > 2147483647.0 ? 2147483647 : static_cast<int>(minutes);
            }
            return;
        }
    }
    alreadyTakeReward = false;
}

void IdleRewardProfile::Save() {
    const DateTime now = QX_DateTime::Now();
    if (alreadyTakeReward) {
        lastTimeOnline = ProfileDataUtils::FormatDateText(now);
    } else {
        // Unclaimed: keep the time counted away, not the time played since the load.
        lastTimeOnline = ProfileDataUtils::FormatDateText(now.AddSeconds(-secondsOffline));
    }
    KeyValueStore& settings = PlayerStores::Settings();
    settings.SetString(LAST_TIME_ONLINE, lastTimeOnline);
    ProfileDataUtils::SetBool(settings, ALREADY_TAKE_REWARD, alreadyTakeReward);
    settings.SetInt(BASE_BONUS_REWARD, baseBonusReward);
}

void IdleRewardProfile::ChangeBaseBonusReward(int value) {
    if (value > 0) baseBonusReward = value;
}

}  // namespace rh
