#pragma once
// The saved quest state, in the progress store under "QUEST_" and the field name in upper case: each quest
// type's progress since the first start (accumulated), since the current chain quest began (resettable) and
// since midnight (daily), the chain's position and wrap-arounds, and today's claimed daily missions.
//
// Load reads PlayerProfile.lastSessionEndTime for the daily reset, so it comes after the player's profile.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "liveops/QuestType.h"
#include "shell/IProfile.h"

namespace rh {

struct RawDailyQuest;

class QuestProfile : public IProfile {
public:
    static constexpr const char* SAVING_PREFIX = "QUEST_";
    static constexpr char STAGE_LEVEL_SEPARATOR = '-';

    using ProgressMap = std::map<QuestType, std::string>;
    ProgressMap accumulationProgress;
    ProgressMap resettableProgress;
    ProgressMap dailyProgress;
    int completedChainQuestCount = 0;
    int currentChainQuestIndex = 0;
    int claimedDailyQuest = 0;  // bit (Id & 31) set: that daily row was claimed today
    int chainQuestWrapAroundTimes = 0;
    // Not saved: quest progress was saved before this start.
    bool HasInitializedFirstTime = false;

    void Save() override;
    void Load() override;

    // The previous session ended before today's midnight of the game clock.
    bool IsNextDay() const;
    // Today's claims and daily progress are forgotten.
    void ResetDailyQuestData();

    // A "set" type (ClearStage, ClearBossHunt, ClearRescue, ClearZombieCapture) records the level reached in
    // all three maps, keeping the higher of the recorded and the reported level: replaying an earlier level
    // never lowers progress. Any other type adds the whole number to all three. A value that cannot be read
    // is logged and changes nothing; false then.
    bool AddOrSetQuestProgress(QuestType questType, const std::string& value);
    // The resettable progress starts again: "1-1" for ClearStage, "0" for any other type.
    void ClearResettableQuestProgress(QuestType questType);

    std::string GetAccumulatedQuestProgress(QuestType questType) const;
    std::string GetResettableQuestProgress(QuestType questType) const;
    std::string GetDailyQuestProgress(QuestType questType) const;

    void SetDailyQuestClaimed(const RawDailyQuest& quest);
    bool IsDailyQuestClaimed(const RawDailyQuest& quest) const;

    // Logs the three maps as JSON.
    void DebugQuestProgress() const;

    static bool IsSetType(QuestType questType);
    // "stage-level" as two numbers; none for text of another form.
    static std::optional<std::pair<int, int>> ParseStageLevel(std::string_view text);
    static std::string FormatStageLevel(int stage, int level);
    // The three maps as saved: one member per type, named by the type, with its progress text.
    static std::string ToJson(const ProgressMap& map);
    // Members that are no quest type or hold no text are logged and skipped; unreadable text gives none.
    static std::optional<ProgressMap> FromJson(std::string_view text, std::string_view key);

    static std::string Key(std::string_view fieldName);
};

}  // namespace rh
