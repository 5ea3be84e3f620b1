/*
 * Tracks progress for chain and daily quests, decides when a quest is complete and pays out its
 * reward. Progress comes in through AddOrSetQuestProgress, which stores it in questProfile and
 * tells listeners when it changed; the completion checks read it back from there. Claiming a chain
 * quest moves an index along the sheet, and past the end it wraps round with harder stage goals,
 * while a daily quest is only marked as claimed until midnight clears the daily data. A countdown
 * that restarts itself reports the time left until then.
 */
#include "liveops/QuestManager.h"

#include <algorithm>
#include <charconv>

#include "battle/Agent.h"
#include "battle/GameController.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/quests/QuestData.h"
#include "liveops/quests/QuestProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntProfile.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/StageDatabase.h"

namespace rh {

namespace {

// Accepts the text only if all of it is one number: "12" gives 12, while "", "12a", "+5" and a
// value too large for long long give none.
std::optional<long long> ParseWhole(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

QuestManager::QuestManager() {
    questProfile = GameManager::Profile<QuestProfile>();
    if (!questProfile) {
        Log::Warning("QuestManager: no QuestProfile registered; quest progress lasts for this session only");
        ownProfile_ = std::make_unique<QuestProfile>();
        // questProfile points at either the registered profile or this fallback, which the manager
        // owns, so the methods below can use it without a null check.
        questProfile = ownProfile_.get();
        // No saved progress exists to start from.
        questProfile->HasInitializedFirstTime = true;
    }
    playerProfile = GameManager::Profile<PlayerProfile>();
    chainQuestData = GameManager::Data<ChainQuestData>();
    dailyQuestData = GameManager::Data<DailyQuestData>();
    stageDatabase = GameManager::Data<StageDatabase>();
    gameConfig = GameManager::Data<GameConfig>();
    // Returned when the index has no row. Its type makes the completion checks answer false, so it
    // cannot be claimed.
    nullChainQuest.QuestType = QuestType::NullQuest;

    if (!questProfile->HasInitializedFirstTime) SeedFirstRun();

    EventManager::Instance().AddListener<AgentDeadEvent>(this, [this](AgentDeadEvent& e) { OnAgentDead(e); });
    EventManager::Instance().AddListener<TodayMidnightEvent>(this,
                                                             [this](TodayMidnightEvent& e) { OnTodayMidnight(e); });
    StartNextDayCountdown();
}

QuestManager::~QuestManager() {
    // The listeners and countdown callbacks hold this manager's pointer, so they must be gone
    // before it is.
    EventManager::Instance().RemoveAllListeners(this);
    nextDayCountdown.TimeUpdateCallback.RemoveAll(this);
    nextDayCountdown.TerminateCallback.RemoveAll(this);
}

void QuestManager::SeedFirstRun() {
    // The levels won before quests were recorded: the normal level before the current one, and the level
    // before the next one of each mode.
    if (playerProfile && stageDatabase) {
        // The level before the current one is found by turning stage and level into a running
        // count, taking one off and turning it back, which also works across a stage boundary.
        // With nothing won yet the count is not above 0 and the pair stays 0 and 0, which
        // LevelCount rates as no progress.
        const int previous =
            stageDatabase->GetLevelCount(playerProfile->currentGameStage, playerProfile->currentGameLevel) - 1;
        std::pair<int, int> stageLevel{0, 0};
        if (previous > 0) stageLevel = stageDatabase->GetStageAndLevelByLevelCount(previous);
        AddOrSetQuestProgress(QuestType::ClearStage,
                              QuestProfile::FormatStageLevel(stageLevel.first, stageLevel.second));
    } else {
        AddOrSetQuestProgress(QuestType::ClearStage, QuestProfile::FormatStageLevel(0, 0));
    }
    if (const BossHuntProfile* modes = GameManager::Profile<BossHuntProfile>()) {
        AddOrSetQuestProgress(QuestType::ClearBossHunt, std::to_string(modes->bossHuntLevel - 1));
        AddOrSetQuestProgress(QuestType::ClearRescue, std::to_string(modes->rescueCitizenLevel - 1));
    }
    if (const ZombieCaptureProfile* capture = GameManager::Profile<ZombieCaptureProfile>()) {
        AddOrSetQuestProgress(QuestType::ClearZombieCapture, std::to_string(capture->currentLevel - 1));
    }
}

void QuestManager::AddOrSetQuestProgress(QuestType questType, const std::string& value) {
    // When the profile reports no change, no event goes out. Otherwise the three figures are read
    // after the update, so listeners see the new state. The event object is a reused member and
    // holds only the latest change.
    if (!questProfile->AddOrSetQuestProgress(questType, value)) return;
    questEvent.questType = questType;
    questEvent.accumulatedProgress = questProfile->GetAccumulatedQuestProgress(questType);
    questEvent.resettableProgress = questProfile->GetResettableQuestProgress(questType);
    questEvent.dailyProgress = questProfile->GetDailyQuestProgress(questType);
    questEvent.Trigger();
}

void QuestManager::OnAgentDead(AgentDeadEvent&) {
    const GameController* controller = GameController::ExistingInstance();
    // Deaths in other game modes, or without a running controller, do not count towards the quest.
    if (controller && controller->gameMode == GameMode::Normal) AddOrSetQuestProgress(QuestType::KillZombies, "1");
}

void QuestManager::OnTodayMidnight(TodayMidnightEvent&) {
    questProfile->ResetDailyQuestData();
}

int QuestManager::SecondsToNextMidnight() const {
    const DateTime now = QX_DateTime::Now();
    return static_cast<int>(DateTimeExtensions::TomorrowMidnight(now).SecondsSince(now));
}

void QuestManager::StartNextDayCountdown() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // This method runs again each time the countdown ends, so the callbacks are added on the first
    // run only; otherwise each midnight would add another set.
    if (nextDayCountdown.TimeUpdateCallback.Count() == 0) {
        // The figure is read from the game clock at every tick, so time lost in the background or a changed
        // clock never shows a wrong remainder.
        nextDayCountdown.TimeUpdateCallback.Add(this, [this](int) {
            updateCountdownUntilNextDay.timeRemaining = SecondsToNextMidnight();
            updateCountdownUntilNextDay.Trigger();
        });
        nextDayCountdown.TerminateCallback.Add(this, [this] { StartNextDayCountdown(); });
    }
    // The remaining time is cut to whole seconds and can be 0 just before midnight; at least 1
    // keeps the countdown from starting with nothing to run.
    nextDayCountdown.SetInfo(std::max(1, SecondsToNextMidnight()), 0);
    gm->processManager.LaunchProcess(&nextDayCountdown);
}

RawChainQuest QuestManager::GetCurrentChainQuest() const {
    if (!chainQuestData) return nullChainQuest;
    const int index = questProfile->currentChainQuestIndex;
    // The index can lie outside the sheet, for instance when the saved position or the configured
    // wrap index is beyond its rows.
    if (index < 0 || index >= static_cast<int>(chainQuestData->rawChainQuests.size())) return nullChainQuest;
    return AutoGenerateQuestDataBasedOnWrapAround(chainQuestData->rawChainQuests[static_cast<size_t>(index)]);
}

// Raises a stage goal by one stage for each completed round of the sheet: after two wraps, stage 5
// level 10 becomes stage 7 level 10. Other quest types keep their goal. The change is made on a
// copy, so the sheet is not altered and the raise does not add up from call to call.
RawChainQuest QuestManager::AutoGenerateQuestDataBasedOnWrapAround(const RawChainQuest& rawChainQuest) const {
    const int wraps = questProfile->chainQuestWrapAroundTimes;
    if (wraps <= 0 || rawChainQuest.QuestType != QuestType::ClearStage) return rawChainQuest;
    RawChainQuest raised = rawChainQuest;
    if (const auto goal = QuestProfile::ParseStageLevel(rawChainQuest.Value)) {
        raised.Value = QuestProfile::FormatStageLevel(goal->first + wraps, goal->second);
    } else {
        Log::Errorf("Chain quest {}: goal \"{}\" is no stage-level", rawChainQuest.Id, rawChainQuest.Value);
    }
    return raised;
}

int QuestManager::LevelCount(const std::string& stageLevel) const {
    const auto parsed = QuestProfile::ParseStageLevel(stageLevel);
    if (!parsed) return 0;
    if (parsed->first <= 0 || parsed->second <= 0) return 0;
    // Without the database this figure only keeps the order: stage 2 level 5 gives 2005, above
    // stage 1 level 30 with 1030. It holds as long as a stage has fewer than 1000 levels.
    if (!stageDatabase) return parsed->first * 1000 + parsed->second;
    return stageDatabase->GetLevelCount(parsed->first, parsed->second);
}

bool QuestManager::IsQuestCompleted(QuestType questType, const std::string& requiredProgressValue,
                                    const std::string& savedProgressValue) const {
    if (questType == QuestType::NullQuest) return false;
    if (questType == QuestType::ClearStage) {
        // The goal must be checked first, because LevelCount turns unreadable text into 0 and any
        // progress would then satisfy it. Unreadable saved progress may become 0, since that just
        // means nothing reached.
        if (!QuestProfile::ParseStageLevel(requiredProgressValue)) {
            Log::Errorf("Quest goal \"{}\" is no stage-level", requiredProgressValue);
            return false;
        }
        return LevelCount(savedProgressValue) >= LevelCount(requiredProgressValue);
    }
    const auto required = ParseWhole(requiredProgressValue);
    if (!required) {
        Log::Errorf("Quest goal \"{}\" is not a whole number", requiredProgressValue);
        return false;
    }
    const auto saved = ParseWhole(savedProgressValue);
    // Saved text that is no whole number counts as not completed, without a log entry, unlike a
    // faulty goal.
    return saved && *saved >= *required;
}

bool QuestManager::IsCurrentChainQuestCompleted() const {
    const RawChainQuest quest = GetCurrentChainQuest();
    if (quest.QuestType == QuestType::NullQuest) return false;
    return IsQuestCompleted(quest.QuestType, quest.Value, GetChainQuestProgress(quest.QuestType, quest.CanAccumulate));
}

bool QuestManager::IsThereAnyChainQuestLeft() const {
    return chainQuestData &&
           questProfile->currentChainQuestIndex < static_cast<int>(chainQuestData->rawChainQuests.size());
}

void QuestManager::NextChainQuest() {
    questProfile->completedChainQuestCount += 1;
    questProfile->currentChainQuestIndex += 1;
    const int rows = chainQuestData ? static_cast<int>(chainQuestData->rawChainQuests.size()) : 0;
    // With 250 rows and a wrap index of 200, leaving row 249 leads to row 200 and adds one wrap,
    // so the rows from 200 on repeat with raised stage goals. The completed count keeps growing
    // across wraps.
    if (questProfile->currentChainQuestIndex >= rows) {
        questProfile->currentChainQuestIndex = gameConfig ? gameConfig->chainQuestWrapAroundAtQuestIndex : 200;
        questProfile->chainQuestWrapAroundTimes += 1;
    }
}

bool QuestManager::IsQuestAvailableAtCurrentStage(QuestType questType) const {
    // Without configuration or player the gates cannot be judged, so each quest type counts as
    // open. Types that the switch does not list have no gate either, which includes NullQuest and
    // so ends the search in ClaimChainQuest.
    if (!gameConfig || !playerProfile) return true;
    int gate = 0;
    switch (questType) {
        case QuestType::ClearBossHunt:
            gate = gameConfig->stageUnlockBossHunt;
            break;
        case QuestType::ClearRescue:
            gate = gameConfig->stageUnlockRescueCitizen;
            break;
        case QuestType::ClearZombieCapture:
            gate = gameConfig->stageUnlockZombieCapture;
            break;
        case QuestType::SummonBot:
            gate = gameConfig->stageEnableEquipPet;
            break;
        case QuestType::SummonWeapon:
            gate = gameConfig->stageEnableEquipWeapon;
            break;
        case QuestType::UpgradeTrain:
            gate = gameConfig->stageUnlockTrainHead;
            break;
        default:
            return true;
    }
    return playerProfile->currentGameStage >= gate;
}

std::string QuestManager::GetChainQuestProgress(QuestType questType, bool isAccumulated) const {
    // An accumulating quest counts all recorded progress, also from before it came up; the
    // resettable figure is cleared when a quest that uses it becomes current.
    return isAccumulated ? questProfile->GetAccumulatedQuestProgress(questType)
                         : questProfile->GetResettableQuestProgress(questType);
}

void QuestManager::ClearResettableQuestProgress(QuestType questType) {
    questProfile->ClearResettableQuestProgress(questType);
}

int QuestManager::GetCompletedChainQuestCount() const {
    return questProfile->completedChainQuestCount;
}

std::optional<std::vector<ItemData>> QuestManager::ClaimChainQuest(bool showUI) {
    if (!IsCurrentChainQuestCompleted()) {
        Log::Warning("QuestManager: the chain quest is not completed; nothing claimed");
        return std::nullopt;
    }
    // Taken by value before the index moves, since the reward must be that of the completed quest
    // and not of the one that follows.
    const RawChainQuest quest = GetCurrentChainQuest();
    std::vector<ItemData> items = ClaimRewardCommand::Execute(
        std::vector<RawReward>{RawReward{quest.RewardType, ItemTier::Common, quest.Quantity, 1}}, showUI, 0);
    // On to the next quest the player can work on now. Rows the stage does not open yet are passed and count
    // as completed; one pass over the sheet at most, so rows that are all closed cannot stall the game.
    NextChainQuest();
    const size_t rows = chainQuestData ? chainQuestData->rawChainQuests.size() : 0;
    for (size_t passed = 0; passed <= rows; ++passed) {
        if (IsQuestAvailableAtCurrentStage(GetCurrentChainQuest().QuestType)) break;
        NextChainQuest();
    }
    const RawChainQuest next = GetCurrentChainQuest();
    if (!IsQuestAvailableAtCurrentStage(next.QuestType)) {
        Log::Warningf("QuestManager: no chain quest is open at stage {}; quest {} waits for its stage",
                      playerProfile ? playerProfile->currentGameStage : 0, next.Id);
    }
    // Done only once the final row is known, so the new quest starts from nothing and the counters
    // of rows passed over stay as they are. An accumulating quest keeps its earlier progress.
    if (next.QuestType != QuestType::NullQuest && !next.CanAccumulate) ClearResettableQuestProgress(next.QuestType);
    return items;
}

std::string QuestManager::GetDailyQuestProgress(QuestType questType) const {
    return questProfile->GetDailyQuestProgress(questType);
}

void QuestManager::SetDailyQuestClaimed(const RawDailyQuest& quest) {
    questProfile->SetDailyQuestClaimed(quest);
}

bool QuestManager::IsDailyQuestClaimed(const RawDailyQuest& quest) const {
    return questProfile->IsDailyQuestClaimed(quest);
}

bool QuestManager::IsDailyQuestCompleted(const RawDailyQuest& quest) const {
    return IsQuestCompleted(quest.QuestType, quest.Value, GetDailyQuestProgress(quest.QuestType));
}

std::vector<RawDailyQuest> QuestManager::GetDailyQuestsAtCurrentStage() const {
    std::vector<RawDailyQuest> rows;
    if (!dailyQuestData) return rows;
    // Without a player profile the stage counts as 1, so only quests unlocked at stage 1 or below
    // are listed.
    const int stage = playerProfile ? playerProfile->currentGameStage : 1;
    for (const RawDailyQuest& row : dailyQuestData->rawDailyQuests) {
        if (stage >= row.UnlockStage) rows.push_back(row);
    }
    return rows;
}

std::optional<std::vector<ItemData>> QuestManager::ClaimDailyQuest(const RawDailyQuest& quest, bool showUI) {
    if (IsDailyQuestClaimed(quest) || !IsDailyQuestCompleted(quest)) {
        Log::Warningf("QuestManager: daily quest {} cannot be claimed now", quest.Id);
        return std::nullopt;
    }
    // Marked before the reward is paid, so a second claim made while the reward is being handed
    // out is already refused by the check above.
    SetDailyQuestClaimed(quest);
    return ClaimRewardCommand::Execute(
        std::vector<RawReward>{RawReward{quest.RewardType, ItemTier::Common, quest.Quantity, 1}}, showUI, 0);
}

}  // namespace rh
