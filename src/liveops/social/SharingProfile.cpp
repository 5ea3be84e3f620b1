/*
 * Keeps the sharing and rating counters in the settings store and decides when the rating prompt
 * and the invitation button are due. Won battles lower levelWonLeft; once it reaches 0 the prompt
 * is due, and a reset starts a longer countdown. The changes stay in memory until Save writes
 * them.
 */
#include "liveops/social/SharingProfile.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/QX_DateTime.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

std::string SharingProfile::Key(const char* fieldName) {
    return ProfileDataUtils::GetPlayerPrefsKeyByFieldName(fieldName, SAVING_PREFIX);
}

void SharingProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    // A negative saved count is raised to 0, since the invitation screen uses the count as an
    // index into its cells.
    successSharingCount = std::max(0, ProfileDataUtils::GetInt(settings, Key("successSharingCount"), 0));
    hasAlreadyRatedGame = ProfileDataUtils::GetBool(settings, Key("hasAlreadyRatedGame"), false);
    currentMaxLevelWin = std::clamp(ProfileDataUtils::GetInt(settings, Key("currentMaxLevelWin"), DEFAULT_LEVEL_WIN), 1,
                                    MAX_LEVEL_WIN_TO_SHOW);
    // Not clamped, because 0 or less is a valid state: the prompt is due and no reset has followed
    // yet.
    levelWonLeft = ProfileDataUtils::GetInt(settings, Key("levelWonLeft"), DEFAULT_LEVEL_WIN);
    const std::string key = Key("firstTimestampHavingFeature");
    // The current time stands unless a readable date was saved. Save must then write it, or the
    // next load would start the invitation period again.
    firstTimestampHavingFeature = QX_DateTime::Now();
    if (settings.HasKey(key)) {
        const std::string text = settings.GetString(key);
        if (std::optional<DateTime> date = ProfileDataUtils::ParseDateText(text)) {
            firstTimestampHavingFeature = *date;
        } else {
            Log::Errorf("Saved date \"{}\" cannot be read (\"{}\"); counted from now", key, text);
        }
    }
}

void SharingProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    settings.SetInt(Key("successSharingCount"), successSharingCount);
    ProfileDataUtils::SetBool(settings, Key("hasAlreadyRatedGame"), hasAlreadyRatedGame);
    settings.SetInt(Key("currentMaxLevelWin"), currentMaxLevelWin);
    settings.SetInt(Key("levelWonLeft"), levelWonLeft);
    settings.SetString(Key("firstTimestampHavingFeature"),
                       ProfileDataUtils::FormatDateText(firstTimestampHavingFeature));
}

void SharingProfile::TryUpdateCountdownToShowRateApp(int stage, int level) {
    if (stage < FIRST_PROMPT_STAGE) return;
    if (stage == FIRST_PROMPT_STAGE && level == 1) return;
    levelWonLeft -= 1;
}

void SharingProfile::TryUpdateCountdownToShowRateApp() {
    if (const PlayerProfile* player = GameManager::Profile<PlayerProfile>())
        TryUpdateCountdownToShowRateApp(player->currentGameStage, player->currentGameLevel);
}

// Does nothing while wins are left. From the default of 10, successive resets give 15, 20, 25 and
// then 25 again.
void SharingProfile::TryResetCountdownToShowRateApp() {
    if (levelWonLeft > 0) return;
    currentMaxLevelWin = std::min(currentMaxLevelWin + LEVEL_WIN_STEP, MAX_LEVEL_WIN_TO_SHOW);
    levelWonLeft = currentMaxLevelWin;
}

// 86400 is the seconds in a day. The limit itself is included: 259200 seconds is exactly 3.0 days
// and still shows the button.
bool SharingProfile::ShouldShowButtonInviteFriendOutside(const DateTime& now) const {
    return now.SecondsSince(firstTimestampHavingFeature) / 86400.0 <= INVITE_BUTTON_DAYS;
}

bool SharingProfile::ShouldShowButtonInviteFriendOutside() const {
    return ShouldShowButtonInviteFriendOutside(QX_DateTime::Now());
}

}  // namespace rh
