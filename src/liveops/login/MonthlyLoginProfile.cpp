/*
 * Keeps the login calendar's state in memory and moves it to and from two key-value stores. Load
 * fills the day and checkpoint lists to numberDay and numberWeek entries, replacing missing or
 * unreadable text with defaults. The getters and changers then work on those lists by zero-based
 * index, and a change reaches the stores when Save runs. Save writes the two lists to the progress
 * store and the dates, counter and opening flag to the settings store, so both stores together
 * make up one state.
 */
#include "liveops/login/MonthlyLoginProfile.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

// The saved list, or `count` entries of NextReward when it is missing, empty or unreadable; a list of
// another length is cut or filled with NextReward.
std::vector<DailyRewardStatus> LoadStatuses(const KeyValueStore& store, const char* key, int count) {
    const std::string text = store.GetString(key);
    std::vector<DailyRewardStatus> statuses;
    if (!text.empty()) {
        // One bad entry rejects the whole text, so the list stays empty and falls through to the
        // defaults below.
        if (auto parsed = MonthlyLoginProfile::ParseStatuses(text)) {
            statuses = std::move(*parsed);
        } else {
            Log::Errorf("Saved \"{}\" cannot be read (\"{}\"); the statuses start afresh", key, text);
        }
    }
    if (statuses.empty())
        return std::vector<DailyRewardStatus>(static_cast<size_t>(count), DailyRewardStatus::NextReward);
    if (static_cast<int>(statuses.size()) != count) {
        Log::Warningf("Saved \"{}\" holds {} statuses instead of {}", key, statuses.size(), count);
        // The leading entries keep their places: a saved "1,1,2" with a count of 5 gains two
        // NextReward entries at the end, and with a count of 2 it becomes "1,1".
        statuses.resize(static_cast<size_t>(count), DailyRewardStatus::NextReward);
    }
    return statuses;
}

}  // namespace

// Reads comma-separated numbers into statuses, or gives nullopt if any piece is bad. Empty text is
// bad too, as its single piece holds no digits.
std::optional<std::vector<DailyRewardStatus>> MonthlyLoginProfile::ParseStatuses(const std::string& text) {
    std::vector<DailyRewardStatus> statuses;
    size_t start = 0;
    // The test is <= so that a trailing comma still yields a last, empty piece, which is then
    // rejected. After a normal last piece, start is size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        int value = -1;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // The ptr check refuses leftovers such as "1x", and the 0 to 4 range guards the cast to
        // the enum below.
        if (ec != std::errc() || ptr != last || value < 0 || value > 4) return std::nullopt;
        statuses.push_back(static_cast<DailyRewardStatus>(value));
        start = end + 1;
    }
    return statuses;
}

// Writes the enum's numeric values, so renumbering DailyRewardStatus would change the meaning of
// saved lists. An empty list gives empty text, which loads as a missing one.
std::string MonthlyLoginProfile::JoinStatuses(const std::vector<DailyRewardStatus>& statuses) {
    std::string text;
    for (size_t i = 0; i < statuses.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(static_cast<int>(statuses[i]));
    }
    return text;
}

void MonthlyLoginProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    const KeyValueStore& second = PlayerStores::Progress();
    // The flag is stored inverted: 0 means true, and Save writes it the same way.
    loadOnPlayFirsttimeOpen = ProfileDataUtils::GetInt(settings, LOAD_ON_PLAY_FIRSTTIME_OPEN, 1) == 0;
    listRewardLoginProcessStatus = LoadStatuses(second, LIST_REWARD_LOGIN_PROCESS_STATUS, numberWeek);
    const std::string start = settings.GetString(EVENT_LOGIN_START_DAY);
    std::optional<DateTime> startDay = start.empty() ? std::nullopt : ProfileDataUtils::ParseDateText(start);
    if (!start.empty() && !startDay)
        Log::Errorf("Saved \"{}\" cannot be read (\"{}\"); the calendar starts now", EVENT_LOGIN_START_DAY, start);
    thisEventStartDay = startDay ? *startDay : QX_DateTime::Now();
    listRewardLoginStatus = LoadStatuses(second, LIST_REWARD_LOGIN_STATUS, numberDay);
    TimeNext = settings.GetString(DAILY_NEXT);
    numberLoginRewardTakenCount = ProfileDataUtils::GetInt(settings, NUMBER_LOGIN_REWARD_TAKEN_COUNT, 0);
    // Until this is set again, Save counts the next midnight from the current time.
    dayCheckTime.reset();
}

void MonthlyLoginProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    KeyValueStore& second = PlayerStores::Progress();
    second.SetString(LIST_REWARD_LOGIN_STATUS, JoinStatuses(listRewardLoginStatus));
    second.SetString(LIST_REWARD_LOGIN_PROCESS_STATUS, JoinStatuses(listRewardLoginProcessStatus));
    // A session that runs past midnight does not push the next day back: the day opened at start-up ends at
    // the midnight after that start.
    const DateTime from = dayCheckTime ? *dayCheckTime : QX_DateTime::Now();
    TimeNext = ProfileDataUtils::FormatDateText(DateTimeExtensions::TomorrowMidnight(from));
    // While the flag is false an empty text is stored, though TimeNext in memory still holds the
    // new date.
    settings.SetString(DAILY_NEXT, loadOnPlayFirsttimeOpen ? TimeNext : std::string());
    settings.SetInt(NUMBER_LOGIN_REWARD_TAKEN_COUNT, numberLoginRewardTakenCount);
    settings.SetString(EVENT_LOGIN_START_DAY, ProfileDataUtils::FormatDateText(thisEventStartDay));
    settings.SetInt(LOAD_ON_PLAY_FIRSTTIME_OPEN, loadOnPlayFirsttimeOpen ? 0 : 1);
}

// Gives the index of the first day marked TodayRewardAble, or -1 if there is none, so check the
// result before using it as an index.
int MonthlyLoginProfile::GetIdRewardAble() const {
    for (size_t i = 0; i < listRewardLoginStatus.size(); ++i) {
        if (listRewardLoginStatus[i] == DailyRewardStatus::TodayRewardAble) return static_cast<int>(i);
    }
    return -1;
}

void MonthlyLoginProfile::ChangerLoginRewardStatus(int oder, DailyRewardStatus status) {
    if (oder < 0 || oder >= static_cast<int>(listRewardLoginStatus.size())) {
        Log::Errorf("MonthlyLoginProfile: no calendar day at index {}", oder);
        return;
    }
    listRewardLoginStatus[static_cast<size_t>(oder)] = status;
}

DailyRewardStatus MonthlyLoginProfile::GetLoginRewardStatus(int oder) const {
    // An index outside the list reads as NextReward without a log line, unlike the changer, which
    // logs an error.
    if (oder < 0 || oder >= static_cast<int>(listRewardLoginStatus.size())) return DailyRewardStatus::NextReward;
    return listRewardLoginStatus[static_cast<size_t>(oder)];
}

void MonthlyLoginProfile::ChangerLoginRewardProcessStatus(int oder, DailyRewardStatus status) {
    if (oder < 0 || oder >= static_cast<int>(listRewardLoginProcessStatus.size())) {
        Log::Errorf("MonthlyLoginProfile: no calendar checkpoint at index {}", oder);
        return;
    }
    listRewardLoginProcessStatus[static_cast<size_t>(oder)] = status;
}

DailyRewardStatus MonthlyLoginProfile::GetLoginRewardProcessStatus(int oder) const {
    if (oder < 0 || oder >= static_cast<int>(listRewardLoginProcessStatus.size())) return DailyRewardStatus::NextReward;
    return listRewardLoginProcessStatus[static_cast<size_t>(oder)];
}

// The bar starts at day 7 and is full at numberDay. If numberDay is 28, 14 rewards taken give 7 /
// 21, about 0.33. The guard keeps the result from going negative and the divisor above zero.
float MonthlyLoginProfile::GetValueProcessBarLoginReward() const {
    if (numberLoginRewardTakenCount <= 7 || numberDay <= 7) return 0.0f;
    return static_cast<float>(numberLoginRewardTakenCount - 7) / static_cast<float>(numberDay - 7);
}

}  // namespace rh
