#pragma once
// Daily and chain quests. Its constructor sets it up.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class QuestManager {
public:

};

}  // namespace rh
