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
    if (!lastTimeOnline.empty()) {
        std::optional<DateTime> last = ProfileDataUtils::ParseDateText(lastTimeOnline);
        if (!last) {
            // Counted like a first start: no offline minutes, and the next save stamps the time afresh.
            Log::Errorf("Saved date \"{}\" cannot be read (\"{}\"); no offline time counted", LAST_TIME_ONLINE,
                        lastTimeOnline);
            lastTimeOnline.clear();
        } else {
            const double minutes = std::trunc(QX_DateTime::Now().SecondsSince(*last) / 60.0);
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
    if (lastTimeOnline.empty() || alreadyTakeReward) {
        lastTimeOnline = ProfileDataUtils::FormatDateText(QX_DateTime::Now());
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
