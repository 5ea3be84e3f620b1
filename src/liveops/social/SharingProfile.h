#pragma once
// The saved counters of sharing and rating: invitations made (the first that many rungs of the invitation
// ladder are paid), whether the player rated the game, the growing gap in won battles between rating
// prompts and the wins left until the next one, and the first load of the profile, which bounds how long
// the main screen offers the invitation.
#include "engine/core/DateTime.h"
#include "shell/IProfile.h"

namespace rh {

class SharingProfile : public IProfile {
public:
    static constexpr const char* SAVING_PREFIX = "SHARING_";
    static constexpr int MAX_LEVEL_WIN_TO_SHOW = 25;
    static constexpr int LEVEL_WIN_STEP = 5;
    static constexpr int DEFAULT_LEVEL_WIN = 10;
    static constexpr int FIRST_PROMPT_STAGE = 6;
    static constexpr double INVITE_BUTTON_DAYS = 3.0;

    int successSharingCount = 0;
    bool hasAlreadyRatedGame = false;
    int currentMaxLevelWin = DEFAULT_LEVEL_WIN;
    int levelWonLeft = DEFAULT_LEVEL_WIN;
    DateTime firstTimestampHavingFeature;

    void Load() override;
    void Save() override;

    bool IsInviteFriendRewardAlreadyClaimed(int index) const { return index < successSharingCount; }
    // One won battle at this stage and level (already moved on): counted from stage 6 on, except on
    // arriving at stage 6 level 1. The form without arguments reads the player's profile.
    void TryUpdateCountdownToShowRateApp(int stage, int level);
    void TryUpdateCountdownToShowRateApp();
    bool ShouldShowRateApp() const { return !hasAlreadyRatedGame && levelWonLeft <= 0; }
    // When the wins have run out: the gap grows by 5 up to 25 and the count starts again.
    void TryResetCountdownToShowRateApp();
    // At most three days (fractions counted) since the first load.
    bool ShouldShowButtonInviteFriendOutside(const DateTime& now) const;
    bool ShouldShowButtonInviteFriendOutside() const;

    static std::string Key(const char* fieldName);
};

}  // namespace rh
