#pragma once
// Chain quests and daily missions. Created by the service manager after the profiles are loaded; its
// constructor sets it up (no separate initialisation).
//
// The rest of the game reports what the player did through AddOrSetQuestProgress. Each quest type keeps three
// progress figures (QuestProfile): since the first start, since the current chain quest began, since midnight.
// The chain is one goal at a time from the chain sheet, in order; after its last row it wraps around to
// GameConfig.chainQuestWrapAroundAtQuestIndex with every stage goal one stage further per wrap. Daily missions
// are counted from local midnight and each is claimed once a day.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/GameEvent.h"
#include "framework/process/CountDownProcess.h"
#include "liveops/QuestType.h"
#include "shell/ItemData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class QuestProfile;
class PlayerProfile;
class ChainQuestData;
class DailyQuestData;
class StageDatabase;
class GameConfig;
class AgentDeadEvent;
class TodayMidnightEvent;

// A quest type's progress changed: its three figures after the change.
class QuestEvent : public GameEvent {
public:
    QuestType questType = QuestType::NullQuest;
    std::string accumulatedProgress;
    std::string resettableProgress;
    std::string dailyProgress;
};
using QuestProgressEvent = QuestEvent;

// Once a second: the seconds left to the next local midnight of the game clock.
class UpdateTimeUntilNextDay : public GameEvent {
public:
    int timeRemaining = 0;
};

class QuestManager {
public:
    static constexpr char STAGE_LEVEL_SEPARATOR = '-';

    QuestManager();
    ~QuestManager();
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // The progress contract: ClearStage ("stage-level"), ClearBossHunt, ClearRescue and ClearZombieCapture
    // record the level won (the highest one stays); every other type adds the whole number. Then QuestEvent.
    // A value that cannot be read is logged and changes nothing.
    void AddOrSetQuestProgress(QuestType questType, const std::string& value);

    // Chain quests.
    RawChainQuest GetCurrentChainQuest() const;
    bool IsCurrentChainQuestCompleted() const;
    bool IsQuestCompleted(QuestType questType, const std::string& requiredProgressValue,
                          const std::string& savedProgressValue) const;
    bool IsThereAnyChainQuestLeft() const;
    // The row itself, or after a wrap-around a ClearStage row raised by the number of wrap-arounds.
    RawChainQuest AutoGenerateQuestDataBasedOnWrapAround(const RawChainQuest& rawChainQuest) const;
    void NextChainQuest();
    bool IsQuestAvailableAtCurrentStage(QuestType questType) const;
    std::string GetChainQuestProgress(QuestType questType, bool isAccumulated) const;
    void ClearResettableQuestProgress(QuestType questType);
    int GetCompletedChainQuestCount() const;
    // Grants the completed current quest (shown in the reward pop-up when `showUI`) and moves on to the next
    // quest available at the player's stage; rows passed on the way count as completed. None when the
    // current quest is not completed.
    std::optional<std::vector<ItemData>> ClaimChainQuest(bool showUI);

    // Daily missions.
    std::string GetDailyQuestProgress(QuestType questType) const;
    void SetDailyQuestClaimed(const RawDailyQuest& quest);
    bool IsDailyQuestClaimed(const RawDailyQuest& quest) const;
    bool IsDailyQuestCompleted(const RawDailyQuest& quest) const;
    // The daily rows shown at the player's stage, in sheet order.
    std::vector<RawDailyQuest> GetDailyQuestsAtCurrentStage() const;
    // Marks a completed, unclaimed row claimed and grants its reward (the caller has already shown the
    // advertisement of an advertisement row). None when it cannot be claimed.
    std::optional<std::vector<ItemData>> ClaimDailyQuest(const RawDailyQuest& quest, bool showUI);

    QuestProfile& Profile() { return *questProfile; }
    // The daily reset of midnight.
    void OnTodayMidnight(TodayMidnightEvent& e);

private:
    void SeedFirstRun();
    void OnAgentDead(AgentDeadEvent& e);
    void StartNextDayCountdown();
    int SecondsToNextMidnight() const;
    int LevelCount(const std::string& stageLevel) const;

    QuestProfile* questProfile = nullptr;
    std::unique_ptr<QuestProfile> ownProfile_;  // when no profile is registered (tools, tests)
    PlayerProfile* playerProfile = nullptr;
    const ChainQuestData* chainQuestData = nullptr;
    const DailyQuestData* dailyQuestData = nullptr;
    const StageDatabase* stageDatabase = nullptr;
    const GameConfig* gameConfig = nullptr;

    UnscaleCountDownProcess nextDayCountdown;
    UpdateTimeUntilNextDay updateCountdownUntilNextDay;
    QuestEvent questEvent;
    RawChainQuest nullChainQuest;
};

}  // namespace rh
