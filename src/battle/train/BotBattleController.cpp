/*
 * Keeps the list of robots in step with the equipped pets and with the train they ride. Init fills
 * it through SpawnBot; each pet update then rebuilds it, matching robots to pets by id and calling
 * SpawnBot for the pets left over. Seating has two sides, the robot being told its seat and the
 * seat its robot, so spawning and changing trains both set the two.
 */
#include "battle/train/BotBattleController.h"

#include <algorithm>

#include "battle/train/OnTrainBotSlot.h"
#include "battle/train/Robot.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetManager.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/ServiceManager.h"

namespace rh {

const PetData* BotBattleController::petData() const {
    return GameManager::Data<PetData>();
}

// A manager set on the component wins over the service manager's. With neither the result is null,
// and the callers return early.
PetManager* BotBattleController::Pets() const {
    if (petManager) return petManager;
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->PetManager.get() : nullptr;
}

void BotBattleController::Awake() {
    robots.reserve(5);
    EventManager::Instance().AddListener(this, &BotBattleController::OnPetUpdateInfos);
}

void BotBattleController::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void BotBattleController::Init(Train* train) {
    followingTrain = train;
    robots.clear();
    PetManager* pets = Pets();
    if (!pets) return;
    for (const ItemPetProfileData* pet : pets->currentPetsEquipped())
        SpawnBot(pet->petId, pet->petCurrentLevel, train);
}

// Every check returns before the seat is touched: unknown pet, no train, no free seat of its kind,
// no battle values for the level. The seat is marked as taken only at the end, so a missing
// template leaves it free for another pet.
void BotBattleController::SpawnBot(int petId, int petLevel, Train* attachedTrain) {
    const PetData* table = petData();
    const SinglePetData* pet = table ? table->GetPetDataById(petId) : nullptr;
    if (!pet || !attachedTrain) return;
    OnTrainBotSlot* seat = attachedTrain->GetAvailableBotSlot(pet->MoveType);
    if (!seat) return;
    const std::optional<PetBattleInfo> info = table->GetBattleInfo(pet->Id, petLevel);
    if (!info) return;
    auto* robot = FastPoolExtension::Spawn<Robot>(Resources::Load(pet->petPrefab), seat->transform().position(),
                                                  nullptr, ROBOT_PRELOAD);
    if (!robot) {
        Log::Errorf("Pet {}: robot template '{}' not found", petId, pet->petPrefab);
        return;
    }
    robot->SetInfo(*info, seat, attachedTrain->IsMoving, attachedTrain->canFire);
    seat->bot = robot;
    robots.push_back(robot);
}

void BotBattleController::SetBotVisibility(bool isVisible) {
    for (Robot* r : robots)
        r->gameObject()->SetActive(isVisible);
}

void BotBattleController::SetTrainToFollow(Train* followTrain) {
    if (followTrain == followingTrain) return;
    // Both trains give up their seats first: the old one must not go on pointing at robots that
    // leave it, and the new one is to be filled from empty by the loop below.
    if (followingTrain) followingTrain->ClearBotSlot();
    if (followTrain) followTrain->ClearBotSlot();
    followingTrain = followTrain;
    const PetData* table = petData();
    for (Robot* r : robots) {
        const SinglePetData* pet = table ? table->GetPetDataById(r->info.Id) : nullptr;
        OnTrainBotSlot* seat = pet && followTrain ? followTrain->GetAvailableBotSlot(pet->MoveType) : nullptr;
        // A robot that finds no seat stays where it is until a seat is given.
        r->SetFollowPoint(seat);
        if (seat) seat->bot = r;
    }
}

void BotBattleController::OnPetUpdateInfos(PetUpdateInfosEvent&) {
    PetManager* pets = Pets();
    if (!pets) return;
    const auto& equipped = pets->currentPetsEquipped();
    auto equippedPet = [&equipped](int id) -> const ItemPetProfileData* {
        for (const ItemPetProfileData* p : equipped) {
            if (p->petId == id) return p;
        }
        return nullptr;
    };
    // Survivors are gathered in a second list, so nothing is erased from robots while the loop
    // walks it.
    std::vector<Robot*> kept;
    kept.reserve(robots.size());
    const PetData* table = petData();
    for (Robot* r : robots) {
        const ItemPetProfileData* pet = equippedPet(r->info.Id);
        if (!pet) {
            r->Despawn();
            continue;
        }
        // Without battle values for the new level the robot stays and keeps its old ones.
        if (pet->petCurrentLevel != r->info.Level && table) {
            if (const std::optional<PetBattleInfo> info = table->GetBattleInfo(pet->petId, pet->petCurrentLevel))
                r->RefreshBattleInfo(*info);
        }
        kept.push_back(r);
    }
    // Must come before the loop below, which looks for missing pets in robots and appends to it.
    // With pets 1 and 2 seated and 2 and 3 equipped, only 2 is kept and only 3 is spawned.
    robots = std::move(kept);
    for (const ItemPetProfileData* pet : equipped) {
        const bool hasRobot =
            std::any_of(robots.begin(), robots.end(), [pet](const Robot* r) { return r->info.Id == pet->petId; });
        if (!hasRobot) SpawnBot(pet->petId, pet->petCurrentLevel, followingTrain);
    }
}

}  // namespace rh
