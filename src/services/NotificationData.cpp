/*
 * Turns the authored JSON table into reminder rows and works out when each is due and whether it
 * may be sent. LoadAuthored reads the file and Parse keeps the rows it can read, so both return a
 * table, possibly empty, and not null. FetchNearestFeatureUnlockStage has to run before
 * IsReadyToSend, because it stores the feature with which teaser rows are compared.
 */
#include "services/NotificationData.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

bool IsTeaser(const NotificationInfo& info) {
    return info.NotiType == "GameFunctionUnlockSoon";
}

// Counts to the start of the next day on the device's clock: at 22:30 it gives 5400 seconds.
double SecondsToLocalMidnight() {
    const DateTime now = Clock::DeviceNow();
    return now.Date().AddDays(1).SecondsSince(now);
}

// The index in NAMES is the stored value, so the order must match GameFunction: "RescueCitizen" is
// at index 2 and gives 2. "None" is handled apart because its value, 127, lies outside the array.
bool ParseFunction(const nlohmann::json& value, int& out) {
    static const char* const NAMES[] = {"Weapon",    "BossHunt",  "RescueCitizen", "Expedition",
                                        "ZombieLab", "NanoTrain", "SurvivalCamp"};
    // Any integer passes, even one without a feature; such a row gets UNKNOWN_UNLOCK_STAGE later
    // and is not chosen as the teaser.
    if (value.is_number_integer()) {
        out = value.get<int>();
        return true;
    }
    if (!value.is_string()) return false;
    const std::string name = value.get<std::string>();
    if (name == "None") {
        out = static_cast<int>(NotificationData::GameFunction::None);
        return true;
    }
    for (int i = 0; i < 7; ++i) {
        if (name == NAMES[i]) {
            out = i;
            return true;
        }
    }
    return false;
}

}  // namespace

bool NotificationInfo::IsReadyToSend(const NotificationData& data) const {
    if (NotiType == "ChristmasEventKeyFull") {
        return NotificationData::isChristmasEventShowing && NotificationData::isChristmasEventShowing();
    }
    if (IsTeaser(*this)) return gameFunction == static_cast<int>(data.gameFunctionUnlockSoon);
    return true;
}

double NotificationData::GetTimeSpan(const NotificationInfo& info) const {
    // Authored hours take precedence over the rule of the kind. With 8 hours and a draw of 2, the
    // delay is 10 hours, or 36000 seconds.
    if (info.timeInHours > 0.0f) return (info.timeInHours + Random::Range(0.5f, 6.0f)) * 3600.0;
    if (info.NotiType == "MissionKeyFull") return SecondsToLocalMidnight() + Random::Range(30, 180) * 60.0;
    if (info.NotiType == "ChristmasEventKeyFull" && ServiceManager::ExistingInstance() && christmasMinutesToFullDice) {
        // Both parts are minutes and are added before conversion: 40 minutes left and a draw of 60
        // give 6000 seconds.
        return (christmasMinutesToFullDice() + Random::Range(30, 180)) * 60.0;
    }
    // No rule applied. ScheduleNotification skips such a row unless it repeats and so gets a delay
    // from its interval.
    return 0.0;
}

int NotificationData::GetFunctionUnlockStage(GameFunction function, const GameConfig& config) {
    switch (function) {
        case GameFunction::Weapon:
            return config.stageEnableEquipWeapon;
        case GameFunction::BossHunt:
            return config.stageUnlockBossHunt;
        case GameFunction::RescueCitizen:
            return config.stageUnlockRescueCitizen;
        case GameFunction::Expedition:
            return config.stageUnlockExpedition;
        case GameFunction::ZombieLab:
            return config.stageUnlockZombieCapture;  // the lab opens with Zombie Capture
        case GameFunction::NanoTrain:
            return config.stageUnlockChipSocket;
        case GameFunction::SurvivalCamp:
            return config.stageUnlockSurvivalCamp;
        case GameFunction::None:
            break;
    }
    // This is above NO_TEASER_STAGE, so the search for the nearest feature cannot pick a function
    // without a stage.
    return UNKNOWN_UNLOCK_STAGE;
}

int NotificationData::GetFunctionUnlockStage(GameFunction function) const {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? GetFunctionUnlockStage(function, *config) : UNKNOWN_UNLOCK_STAGE;
}

void NotificationData::FetchNearestFeatureUnlockStage(int currentStage, const GameConfig& config) {
    // Cleared first, so an earlier choice does not survive when no feature is ahead any more.
    gameFunctionUnlockSoon = GameFunction::None;
    int best = NO_TEASER_STAGE;
    for (const NotificationInfo& row : notifications) {
        if (!IsTeaser(row)) continue;
        const auto function = static_cast<GameFunction>(row.gameFunction);
        const int stage = GetFunctionUnlockStage(function, config);
        // Both comparisons are strict. At stage 10, with unlocks at 10, 20 and 15, the first is
        // passed over, 20 is taken and 15 then replaces it. Rows with equal stages keep the first
        // one, and a feature at stage 999 or later is not teased.
        if (stage > currentStage && stage < best) {
            gameFunctionUnlockSoon = function;
            best = stage;
        }
    }
}

void NotificationData::FetchNearestFeatureUnlockStage() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!config || !player) {
        gameFunctionUnlockSoon = GameFunction::None;
        return;
    }
    FetchNearestFeatureUnlockStage(player->currentGameStage, *config);
}

std::string NotificationData::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / "tables" / "NotificationData.json").string();
}

std::shared_ptr<NotificationData> NotificationData::Parse(const std::string& text, const std::string& source) {
    auto data = std::make_shared<NotificationData>();
    // With exceptions turned off, broken JSON gives a discarded value instead of throwing, and the
    // test below catches it.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("notifications") ||
        !root["notifications"].is_array()) {
        Log::Errorf("{}: not a notification table; no reminders are sent", source);
        return data;
    }
    int index = 0;
    for (const auto& row : root["notifications"]) {
        // Counted before the row can be skipped, so logged numbers are positions in the authored
        // array, starting at 0.
        const int at = index++;
        NotificationInfo info;
        try {
            // The kind is the only required field: at() throws when it is absent, while value()
            // falls back to its default. A field of the wrong type throws in both cases and costs
            // only this row.
            info.NotiType = row.at("NotiType").get<std::string>();
            info.title = row.value("title", "");
            info.description = row.value("description", "");
            info.timeInHours = row.value("timeInHours", 0.0f);
            info.isRepeated = row.value("isRepeated", false);
            info.repeatIntervalInHours = row.value("repeatIntervalInHours", 0.0f);
            if (row.contains("gameFunction") && !ParseFunction(row["gameFunction"], info.gameFunction)) {
                Log::Errorf("{}: row {} has an unknown game function; the row is skipped", source, at);
                continue;
            }
        } catch (const nlohmann::json::exception& e) {
            Log::Errorf("{}: row {} is malformed ({}); the row is skipped", source, at, e.what());
            continue;
        }
        bool known = false;
        for (const char* type : notificationTypes)
            known = known || info.NotiType == type;
        // The row is kept despite the warning, and can still be scheduled from its authored hours.
        if (!known) Log::Warningf("{}: row {} has the unknown kind \"{}\"", source, at, info.NotiType);
        data->notifications.push_back(std::move(info));
    }
    return data;
}

std::shared_ptr<NotificationData> NotificationData::LoadAuthored(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("{}: cannot read the notification table; no reminders are sent", path);
        return std::make_shared<NotificationData>();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace rh
