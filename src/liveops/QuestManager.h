#pragma once
// Daily and chain quests. Created by the service manager; its constructor sets it up.
//
// What the rest of the game reports to it today: quest progress by type. The quest screens and their saved
// quest data arrive with the quest feature; until then the progress is kept for the session and announced.
#include <map>
#include <string>

#include "framework/events/GameEvent.h"
#include "liveops/QuestType.h"

namespace rh {

// Progress of one quest type changed: the accumulated, resettable and daily values.
class QuestProgressEvent : public GameEvent {
public:
    QuestType questType = QuestType::NullQuest;
    std::string accumulated;
    std::string resettable;
    std::string daily;
};

class QuestManager {
public:
    struct Progress {
        std::string accumulated = "0";
        std::string resettable = "0";
        std::string daily = "0";
    };

    // ClearStage, ClearBossHunt, ClearRescue and ClearZombieCapture: the value replaces the progress
    // ("{stage}-{level}" for ClearStage). Every other type: the value is a whole number added to each of the
    // three (text that is not one is logged and adds nothing). Then QuestProgressEvent is raised.
    void AddOrSetQuestProgress(QuestType questType, const std::string& value);
    const Progress* GetProgress(QuestType questType) const;

private:
    std::map<QuestType, Progress> progress;
    QuestProgressEvent progressEvent;
};

}  // namespace rh
