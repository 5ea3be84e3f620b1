#pragma once
// The reminders the device shows while the game is away, one row each, and the rules that decide their delays
// and whether a row is sent. Authored in tables/NotificationData.json of the content folder:
//   {"notifications": [{"NotiType": "IdleReward", "title": "...", "description": "...", "timeInHours": 8,
//                       "isRepeated": false, "repeatIntervalInHours": 0, "gameFunction": "None"}, ...]}
// Texts are shown as authored. A malformed file leaves the table empty and a malformed row is skipped; both
// are logged.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"

namespace rh {

class GameConfig;
class NotificationData;

struct NotificationInfo {
    std::string NotiType;  // one of NotificationData::notificationTypes, letter case included
    std::string title;
    std::string description;
    float timeInHours = 0.0f;  // 0 or less: the kind computes its own delay
    bool isRepeated = false;
    float repeatIntervalInHours = 0.0f;
    int gameFunction = 127;  // NotificationData::GameFunction

    // Christmas rows only while the event shows; teaser rows only for the feature chosen at this scheduling.
    bool IsReadyToSend(const NotificationData& data) const;
};

class NotificationData : public GameData {
public:
    enum class GameFunction {
        Weapon = 0,
        BossHunt = 1,
        RescueCitizen = 2,
        Expedition = 3,
        ZombieLab = 4,
        NanoTrain = 5,
        SurvivalCamp = 6,
        None = 127,
    };
    static constexpr int UNKNOWN_UNLOCK_STAGE = 696969;
    static constexpr int NO_TEASER_STAGE = 999;
    static inline const std::array<const char*, 10> notificationTypes{
        "IdleReward", "MissionKeyFull", "ChristmasEventKeyFull", "Day1", "Day2", "Day3", "Day4",
        "Day5",       "Day7",           "GameFunctionUnlockSoon"};

    std::vector<NotificationInfo> notifications;
    GameFunction gameFunctionUnlockSoon = GameFunction::None;

    // The Christmas event, when it lands, tells whether it is showing and how many minutes remain until its
    // dice are full. Until then its rows are not sent.
    static inline std::function<bool()> isChristmasEventShowing;
    static inline std::function<int()> christmasMinutesToFullDice;

    // The delay of a row in seconds (random parts drawn from the game's random source).
    double GetTimeSpan(const NotificationInfo& info) const;
    // The feature with the lowest unlock stage still ahead of the player, from the teaser rows.
    void FetchNearestFeatureUnlockStage();
    void FetchNearestFeatureUnlockStage(int currentStage, const GameConfig& config);
    static int GetFunctionUnlockStage(GameFunction function, const GameConfig& config);
    int GetFunctionUnlockStage(GameFunction function) const;

    static std::shared_ptr<NotificationData> LoadAuthored(const std::string& path);
    static std::shared_ptr<NotificationData> Parse(const std::string& text, const std::string& source);
    static std::string AuthoredPath();
};

}  // namespace rh
