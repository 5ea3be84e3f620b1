/*
 * Keeps the player's leaderboard state in memory and moves it to and from the settings store under
 * prefixed keys. Load fills in defaults for missing values, holds ranks to the valid range and
 * ends by deciding whether a new day commits the current rank. The setters change memory only, so
 * a change lasts beyond this run only once Save has written it.
 */
#include "liveops/leaderboard/LeaderboardProfile.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "services/TrackingManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

// A saved rank outside 1..1000 is held at the range (logged).
int LoadRank(const KeyValueStore& store, const std::string& key) {
    // A missing key gives the lowest rank, 1000. A stored 0 becomes 1 and a stored 4000 becomes
    // 1000; the comparison with the raw value is what triggers the log.
    const int value = ProfileDataUtils::GetInt(store, key, LeaderboardProfile::LOWEST_RANK);
    const int rank = std::clamp(value, LeaderboardProfile::HIGHEST_RANK, LeaderboardProfile::LOWEST_RANK);
    if (rank != value) Log::Errorf("Saved rank \"{}\" = {} is outside 1..1000; {} is used", key, value, rank);
    return rank;
}

}  // namespace

// Load and Save must pass the same field name for a value, or it is written under one key and
// looked for under another.
std::string LeaderboardProfile::Key(const char* fieldName) {
    return ProfileDataUtils::GetPlayerPrefsKeyByFieldName(fieldName, SAVING_PREFIX);
}

void LeaderboardProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    const std::string rankKey = Key("currentPlayerRanking");
    // Asked of the store itself, because a loaded rank of 1000 may be either a saved value or the
    // default.
    HasInitializedFirstTime = settings.HasKey(rankKey);
    currentPlayerRanking = LoadRank(settings, rankKey);
    lastCommitPlayerRanking = LoadRank(settings, Key("lastCommitPlayerRanking"));
    highestPlayerRankingReached_ = LoadRank(settings, Key("highestPlayerRankingReached"));

    // Reset to four zero words before copying, so a missing or short saved list still leaves the
    // size that the flag methods index into. Words beyond the fourth are ignored.
    alreadyClaimedAchievementReward.assign(FLAG_WORDS, 0);
    if (auto flags = PlayerPrefsExtension::GetListInt(Key("alreadyClaimedAchievementReward"), true)) {
        for (size_t i = 0; i < flags->size() && i < static_cast<size_t>(FLAG_WORDS); ++i)
            alreadyClaimedAchievementReward[i] = (*flags)[i];
    }

    const DateTime now = QX_DateTime::Now();
    const std::string claimedKey = Key("lastTimeClaimedDailyRankingReward");
    // Starts as now, so a missing or unreadable date counts as a claim just made, not as one long
    // ago.
    lastTimeClaimedDailyRankingReward = now;
    if (settings.HasKey(claimedKey)) {
        const std::string text = settings.GetString(claimedKey);
        if (std::optional<DateTime> date = ProfileDataUtils::ParseDateText(text)) {
            lastTimeClaimedDailyRankingReward = *date;
        } else {
            Log::Errorf("Saved date \"{}\" cannot be read (\"{}\"); counted as claimed now", claimedKey, text);
        }
    }

    // Comes after the ranks are loaded, since it copies one over the other. With 640 current and
    // 700 committed, a new day commits 640; a later start on the same day leaves the commit alone.
    if (IsNextDay()) lastCommitPlayerRanking = currentPlayerRanking;
}

void LeaderboardProfile::Save() {
    UpdateLatestDataBeforeSaving();
    KeyValueStore& settings = PlayerStores::Settings();
    settings.SetInt(Key("currentPlayerRanking"), currentPlayerRanking);
    settings.SetInt(Key("lastCommitPlayerRanking"), lastCommitPlayerRanking);
    settings.SetInt(Key("highestPlayerRankingReached"), highestPlayerRankingReached_);
    PlayerPrefsExtension::SetListInt(Key("alreadyClaimedAchievementReward"), alreadyClaimedAchievementReward, true);
    settings.SetString(Key("lastTimeClaimedDailyRankingReward"),
                       ProfileDataUtils::FormatDateText(lastTimeClaimedDailyRankingReward));
}

void LeaderboardProfile::SetHighestPlayerRankingReached(int rank) {
    // A smaller number is a better rank: with 640 stored, 500 is recorded and tracked, while 640
    // or 700 returns before the event is sent.
    if (rank >= highestPlayerRankingReached_) return;
    highestPlayerRankingReached_ = rank;
    TrackingManager::TrackEvent("leaderboard", "highest_ranking_reached", std::to_string(rank));
}

bool LeaderboardProfile::IsAchievementRewardAlreadyClaimed(int index) const {
    if (index < 0 || index >= FLAG_COUNT) {
        Log::Errorf("Leaderboard achievement flag {} is outside 0..{}", index, FLAG_COUNT - 1);
        return false;
    }
    // Index 70 is bit 6 of word 2. The word is shifted as unsigned because bit 31 is the sign bit
    // of an int.
    const auto word = static_cast<unsigned>(alreadyClaimedAchievementReward[static_cast<size_t>(index / 32)]);
    return ((word >> (index % 32)) & 1u) != 0;
}

void LeaderboardProfile::SetAlreadyClaimedAchievementReward(int index) {
    if (index < 0 || index >= FLAG_COUNT) {
        Log::Errorf("Leaderboard achievement flag {} is outside 0..{}; not recorded", index, FLAG_COUNT - 1);
        return;
    }
    auto& word = alreadyClaimedAchievementReward[static_cast<size_t>(index / 32)];
    // Or-ing leaves the other 31 flags as they were, and setting a flag twice changes nothing.
    word = static_cast<int>(static_cast<unsigned>(word) | (1u << (index % 32)));
}

bool LeaderboardProfile::IsNextDay(const std::optional<DateTime>& lastSessionEnd, const DateTime& now) {
    // Any differing day counts, even a session end that lies after `now`, as when the clock was
    // set back.
    return lastSessionEnd && !DateTimeExtensions::IsSameDay(*lastSessionEnd, now);
}

bool LeaderboardProfile::IsNextDay() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Without a player profile there is no session end, so the answer is false and Load commits
    // nothing.
    return IsNextDay(player ? player->lastSessionEndTime : std::nullopt, QX_DateTime::Now());
}

void LeaderboardProfile::DebugAlreadyClaimedAchievementReward() const {
    for (int word : alreadyClaimedAchievementReward) {
        std::string line;
        // Lowest bit first, so the leftmost character is the lowest flag: a word of 5 prints as
        // 101 and then 29 zeros.
        for (int bit = 0; bit < 32; ++bit)
            line += ((static_cast<unsigned>(word) >> bit) & 1u) ? '1' : '0';
        Log::Info(line);
    }
}

}  // namespace rh
