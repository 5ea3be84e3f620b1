#pragma once
// Turns the equipped pets into robots seated on the train: walking pets in the walk seats, flying pets in the
// fly seats; a pet without a free seat of its kind gets no robot. On every pet update it despawns the robots
// of pets no longer equipped, refreshes the battle values of those still equipped (so a levelled-up pet hits
// harder at once) and spawns robots for newly equipped pets, in equip order.
#include <vector>

#include "engine/core/Component.h"

namespace rh {

class PetData;
class PetManager;
class PetUpdateInfosEvent;
class Robot;
class Train;

class BotBattleController : public Component {
public:
    static constexpr int ROBOT_PRELOAD = 1;

    std::vector<Robot*> robots;
    Train* followingTrain = nullptr;
    // The pets to seat; the service manager's when not set.
    PetManager* petManager = nullptr;

    const PetData* petData() const;

    void Init(Train* train);
    void SpawnBot(int petId, int petLevel, Train* attachedTrain);
    void SetBotVisibility(bool isVisible);
    void SetTrainToFollow(Train* followTrain);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PetManager* Pets() const;
    void OnPetUpdateInfos(PetUpdateInfosEvent& e);
};

}  // namespace rh
