/*
 * Keeps quest progress as text in three maps that receive the same reports but are cleared at
 * different times. A report passes through AddOrSetQuestProgress, which checks the value once and
 * then updates all three maps, either raising a level or adding an amount. Load and Save move the
 * maps through JSON text and the counters through plain integers in the progress store. Changes
 * stay in memory until Save is called, including the daily reset that Load may do.
 */
#include "liveops/quests/QuestProfile.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/BigInteger.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"
#include "shell/sheets/RawRows.h"

namespace rh {

namespace {

// Accepts the text only when the whole of it is one int: "12" gives 12, while "12a", an empty text
// or a number outside the int range gives none.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// A type with no entry reads as "0", so callers need not tell an untouched type from one at zero.
std::string Read(const QuestProfile::ProgressMap& map, QuestType type) {
    auto it = map.find(type);
    return it == map.end() ? std::string("0") : it->second;
}

// The higher of two recorded levels of a set type; a recorded text that cannot be read gives way.
bool IsHigherLevel(QuestType type, const std::string& reported, const std::string& recorded) {
    // Stage levels compare as number pairs, stage first: "10-1" is higher than "9-5", which a text
    // comparison would get the wrong way round.
    if (type == QuestType::ClearStage) {
        const auto a = QuestProfile::ParseStageLevel(reported);
        const auto b = QuestProfile::ParseStageLevel(recorded);
        return !b || (a && *a > *b);
    }
    const auto a = ParseInt(reported);
    const auto b = ParseInt(recorded);
    return !b || (a && *a > *b);
}

}  // namespace

std::string QuestProfile::Key(std::string_view fieldName) {
    return ProfileDataUtils::GetPlayerPrefsKeyByFieldName(fieldName, SAVING_PREFIX);
}

// These types report a level reached, so adding their reports up would be meaningless; the other
// types report amounts.
bool QuestProfile::IsSetType(QuestType questType) {
    return questType == QuestType::ClearStage || questType == QuestType::ClearBossHunt ||
           questType == QuestType::ClearRescue || questType == QuestType::ClearZombieCapture;
}

std::optional<std::pair<int, int>> QuestProfile::ParseStageLevel(std::string_view text) {
    // The search starts at the second character so that a leading minus sign is not taken for the
    // separator. "12-5" gives 12 and 5; "12", "12-" and "1-2-3" give none, because each side must
    // be a whole int.
    const size_t cut = text.find(STAGE_LEVEL_SEPARATOR, 1);
    if (cut == std::string_view::npos) return std::nullopt;
    const auto stage = ParseInt(text.substr(0, cut));
    const auto level = ParseInt(text.substr(cut + 1));
    if (!stage || !level) return std::nullopt;
    return std::make_pair(*stage, *level);
}

std::string QuestProfile::FormatStageLevel(int stage, int level) {
    return std::to_string(stage) + STAGE_LEVEL_SEPARATOR + std::to_string(level);
}

std::string QuestProfile::ToJson(const ProgressMap& map) {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [type, text] : map)
        root[EnumToString(type)] = text;
    return root.dump();
}

std::optional<QuestProfile::ProgressMap> QuestProfile::FromJson(std::string_view text, std::string_view key) {
    // Parsing with exceptions switched off returns a discarded value for broken text, which the
    // next check catches together with valid JSON that is not an object.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Errorf("Saved quest progress \"{}\" cannot be read; it starts again empty", key);
        return std::nullopt;
    }
    ProgressMap map;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::optional<QuestType> type = EnumFromName<QuestType>(it.key());
        // One bad member costs only itself; the other types keep their saved progress.
        if (!type || !it.value().is_string()) {
            Log::Errorf("Saved quest progress \"{}\": member \"{}\" is skipped", key, it.key());
            continue;
        }
        map[*type] = it.value().get<std::string>();
    }
    return map;
}

void QuestProfile::Load() {
    const KeyValueStore& store = PlayerStores::Progress();
    const std::string accumulationKey = Key("accumulationProgress");
    // Tested on the key's presence, since the read below falls back to "{}" and could not tell a
    // first start from an empty saved map.
    HasInitializedFirstTime = store.HasKey(accumulationKey);
    auto readMap = [&](std::string_view field) {
        const std::string key = Key(field);
        return FromJson(store.GetString(key, "{}"), key).value_or(ProgressMap{});
    };
    accumulationProgress = readMap("accumulationProgress");
    resettableProgress = readMap("resettableProgress");
    dailyProgress = readMap("dailyProgress");
    completedChainQuestCount = ProfileDataUtils::GetInt(store, Key("completedChainQuestCount"), 0);
    // Falls back to the completed count when no index was saved, so that count has to be read
    // first.
    currentChainQuestIndex = ProfileDataUtils::GetInt(store, Key("currentChainQuestIndex"), completedChainQuestCount);
    claimedDailyQuest = ProfileDataUtils::GetInt(store, Key("claimedDailyQuest"), 0);
    chainQuestWrapAroundTimes = ProfileDataUtils::GetInt(store, Key("chainQuestWrapAroundTimes"), 0);
    // Comes after the daily values are read; an earlier reset would be overwritten by the stored
    // ones.
    if (IsNextDay()) ResetDailyQuestData();
}

void QuestProfile::Save() {
    KeyValueStore& store = PlayerStores::Progress();
    store.SetString(Key("accumulationProgress"), ToJson(accumulationProgress));
    store.SetString(Key("resettableProgress"), ToJson(resettableProgress));
    store.SetString(Key("dailyProgress"), ToJson(dailyProgress));
    store.SetInt(Key("completedChainQuestCount"), completedChainQuestCount);
    store.SetInt(Key("currentChainQuestIndex"), currentChainQuestIndex);
    store.SetInt(Key("claimedDailyQuest"), claimedDailyQuest);
    store.SetInt(Key("chainQuestWrapAroundTimes"), chainQuestWrapAroundTimes);
}

// A session that ended yesterday at 23:50 is before today's 00:00 and gives true; one that ended
// today at 00:05 gives false. With no player profile or no recorded end time the answer is false,
// and the daily values stay.
bool QuestProfile::IsNextDay() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return false;
    return *player->lastSessionEndTime < DateTimeExtensions::Midnight(QX_DateTime::Now());
}

void QuestProfile::ResetDailyQuestData() {
    claimedDailyQuest = 0;
    dailyProgress.clear();
}

bool QuestProfile::AddOrSetQuestProgress(QuestType questType, const std::string& value) {
    ProgressMap* maps[] = {&accumulationProgress, &resettableProgress, &dailyProgress};
    if (IsSetType(questType)) {
        // The value is checked before any map is touched, so a bad report cannot leave the three
        // maps out of step.
        const bool readable =
            questType == QuestType::ClearStage ? ParseStageLevel(value).has_value() : ParseInt(value).has_value();
        if (!readable) {
            Log::Errorf("Quest progress {} \"{}\" is no level; ignored", EnumToString(questType), value);
            return false;
        }
        for (ProgressMap* map : maps) {
            auto it = map->find(questType);
            // A map without an entry takes the level as it is. After "2-3" was recorded, a report
            // of "2-1" leaves it and "3-1" replaces it.
            if (it == map->end() || IsHigherLevel(questType, value, it->second)) (*map)[questType] = value;
        }
        return true;
    }
    const std::optional<BigInteger> amount = BigInteger::TryParse(value);
    if (!amount) {
        Log::Errorf("Quest progress {} \"{}\" is not a whole number; ignored", EnumToString(questType), value);
        return false;
    }
    for (ProgressMap* map : maps) {
        // Amounts are added as big integers, so "5" and a report of "3" give "8" at any size. A
        // recorded text that cannot be read counts as 0.
        const std::optional<BigInteger> current = BigInteger::TryParse(Read(*map, questType));
        (*map)[questType] = ((current ? *current : BigInteger(0)) + *amount).ToString();
    }
    return true;
}

// The entry is written and not erased, because a missing one would read as "0", which is no
// stage-level text.
void QuestProfile::ClearResettableQuestProgress(QuestType questType) {
    resettableProgress[questType] = questType == QuestType::ClearStage ? FormatStageLevel(1, 1) : "0";
}

std::string QuestProfile::GetAccumulatedQuestProgress(QuestType questType) const {
    return Read(accumulationProgress, questType);
}
std::string QuestProfile::GetResettableQuestProgress(QuestType questType) const {
    return Read(resettableProgress, questType);
}
std::string QuestProfile::GetDailyQuestProgress(QuestType questType) const {
    return Read(dailyProgress, questType);
}

void QuestProfile::SetDailyQuestClaimed(const RawDailyQuest& quest) {
    // The shift is done unsigned so that bit 31 can be used as well. With nothing claimed, id 3
    // turns 0 into 8; claiming it again changes nothing.
    claimedDailyQuest = static_cast<int>(static_cast<unsigned>(claimedDailyQuest) | (1u << (quest.Id & 31)));
}

bool QuestProfile::IsDailyQuestClaimed(const RawDailyQuest& quest) const {
    // Masks the id as SetDailyQuestClaimed does; both must use the same mask for a claim to be
    // found again.
    return (static_cast<unsigned>(claimedDailyQuest) >> (quest.Id & 31)) & 1u;
}

void QuestProfile::DebugQuestProgress() const {
    Log::Info("Accumulated Quest: " + ToJson(accumulationProgress));
    Log::Info("Resettable Quest: " + ToJson(resettableProgress));
    Log::Info("Daily Quest: " + ToJson(dailyProgress));
}

}  // namespace rh
