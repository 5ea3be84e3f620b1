/*
 * Feeds the base battle fixture extra tables and profiles, then offers steps a test calls to put a
 * train and its pets into that battle. The constructor fills the tables and registers a profile
 * factory on the world, so both are in place before SetUp creates the track and the pet manager. A
 * test then calls MakeTrain, and MakeBots after it, because MakeBots uses the train stored by that
 * call. Tests equip pets before MakeBots, or change them later and trigger a pet update.
 */
#pragma once
// A battle with the train: the combat fixture's map and zombies, plus the wagon, head and pet tables, the
// head and pet profiles, the map's track, and the train built from its template and put on the track.
#include <memory>
#include <typeinfo>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/train/BotBattleController.h"
#include "battle/train/Gun.h"
#include "battle/train/OnTrainBotSlot.h"
#include "battle/train/Robot.h"
#include "battle/train/Train.h"
#include "battle/train/TrainHead.h"
#include "battle/train/TrainHeadSkill.h"
#include "battle/train/Wagon.h"
#include "engine/world/SplineTrack.h"
#include "progression/PetManager.h"
#include "progression/PetProfile.h"
#include "progression/TrainHeadProfile.h"
#include "shell/PetData.h"
#include "shell/SlotEquipBaseData.h"
#include "shell/TrainHeadData.h"

namespace rh::test {

class TrainFixture : public BattleFixture {
protected:
    TrainFixture() {
        BattleTables loaded = LoadBattleTables(RAVELHORN_DEFAULT_CONTENT_DIR);
        // Takes the first wagon table loaded, so the content must hold at least one.
        wagonTable = loaded.wagonDatas.front();
        heads = std::make_shared<TrainHeadData>();
        heads->defaultTrainHeadId = 1;
        heads->TrainHeads = {Head(1, TrainHeadSkillType::Firework, WagonThemeType::Normal, true),
                             Head(2, TrainHeadSkillType::DragonBall, WagonThemeType::Dragon, false)};
        pets = std::make_shared<PetData>();
        // Ids 0 to 2 walk and id 3 flies, which gives one walker more than the train's two walk
        // seats.
        for (int id = 0; id < 4; ++id)
            pets->petsData[id] = Pet(id, id == 3 ? MoveType::Fly : MoveType::Walk);
        petSlots = std::make_shared<SlotEquipPetBaseData>();
        for (int slot = 0; slot < 5; ++slot)
            petSlots->slotsUnlockData[slot] = {1, 1};
        world.config->trainSpeed = 6.0f;
        world.config->numPreOpenSlotEquipPet = 5;
        world.extraDatas = {wagonTable, heads, pets, petSlots};
        // The factory captures this and stores what it creates in the fixture too, so a test and
        // the world look at the same profile objects.
        world.makeExtraProfiles = [this] {
            headProfile = std::make_shared<TrainHeadProfile>();
            petProfile = std::make_shared<PetProfile>();
            return std::vector<std::shared_ptr<IProfile>>{headProfile, petProfile};
        };
    }

    static TrainHeadSingleData Head(int id, TrainHeadSkillType skill, WagonThemeType theme, bool owned) {
        TrainHeadSingleData h;
        h.Id = id;
        h.Name = "Head" + std::to_string(id);
        h.WagonTheme = theme;
        // Ownership is expressed by leaving the unlock list empty. Head 2 gets a price of 100
        // diamonds, so an unforced swap to it is refused.
        if (!owned) h.UnlockInfos = {{PriceCurrencyType::Diamond, 100, ""}};
        h.BaseUpgradeCost = 10;
        h.UpgradeMilestones = {{10, 1.1f}};
        h.skillData.Skill = skill;
        h.skillData.ProjectileCount = 4;
        h.skillData.BaseDamage = 30;
        h.skillData.AtkSpeed = 1.0f;
        h.skillData.AttackRange = 12.0f;
        h.skillData.DmgType = DamageType::Aoe;
        h.skillData.AoeRange = 2.5f;
        return h;
    }

    static SinglePetData Pet(int id, MoveType move) {
        SinglePetData p;
        p.Id = id;
        p.Bot = "Pet" + std::to_string(id);
        p.MaxLevel = 10;
        p.petPrefab = id == 2 ? "Bot_Titan" : "Bot_Bolt";
        p.Dmg = 20;
        p.DmgBonusByLevelUp = 10;
        p.AtkSpd = 2.0f;
        p.AttackRange = 11.0f;
        p.MoveType = move;
        p.shareMilestones = {{1, 1}, {2, 2}};
        return p;
    }

    void SetUp() override {
        // The base goes first because the track below is built from the map's points.
        BattleFixture::SetUp();
        GameObject* trackObject = GameObject::Create("Track");
        track = trackObject->AddComponent<SplineTrack>();
        track->SetPoints(map->track, true);
        petManager = std::make_unique<PetManager>();
        petManager->Init();
    }

    void TearDown() override {
        BattleFixture::TearDown();
    }

    // The train from its template, on the track, guns facing the outside (left) of the track.
    Train* MakeTrain(bool attackLeft = true) {
        GameObject* go = Resources::Load(battle_templates::TRAIN)->Instantiate();
        // Replaces the stored train without destroying an earlier one; a test that needs both
        // keeps its own pointer to the first.
        train = go->GetComponent<Train>();
        train->Init(attackLeft);
        // The track is set before the percent, which is a position along it.
        train->SetPath(track);
        train->SetPathPercent(0.0);
        return train;
    }

    // Writes status and level straight into the pet's entry, with no cost involved, before
    // equipping it. The entry is used without a null check, so petId must be 0 to 3.
    void Equip(int petId, int slot, int level = 1) {
        ItemPetProfileData* pet = petManager->GetPetInfosById(petId);
        pet->petStatus = PetStatus::Unlocked;
        pet->petCurrentLevel = level;
        petManager->EquipNewPet(petId, slot);
    }

    BotBattleController* MakeBots() {
        bots = GameObject::Create("Bots")->AddComponent<BotBattleController>();
        // The controller gets a plain pointer; the fixture keeps ownership of the manager.
        bots->petManager = petManager.get();
        train->botBattleController = bots;
        bots->Init(train);
        return bots;
    }

    // Counts the hits each kind of dealer lands on `s`.
    void CountHits(Soldier* s) {
        // The handler captures this, and the totals are shared by every soldier registered: two
        // gun hits on each of four zombies make gunHits 8.
        s->damageable->onTakeDamage.Add([this](IDamageDealer* by, const BigInteger&) {
            // The casts sort hits by the dealer's runtime type, so a null or other dealer adds to
            // no counter.
            if (dynamic_cast<Gun*>(by)) ++gunHits;
            if (dynamic_cast<TrainHeadSkill*>(by)) ++skillHits;
            if (dynamic_cast<Robot*>(by)) ++robotHits;
        });
    }

    std::shared_ptr<WagonData> wagonTable;
    std::shared_ptr<TrainHeadData> heads;
    std::shared_ptr<PetData> pets;
    std::shared_ptr<SlotEquipPetBaseData> petSlots;
    // Both profiles are null until the world calls the factory.
    std::shared_ptr<TrainHeadProfile> headProfile;
    std::shared_ptr<PetProfile> petProfile;
    std::unique_ptr<PetManager> petManager;
    // Plain pointers to components that belong to their game objects, null until the matching step
    // has run.
    SplineTrack* track = nullptr;
    Train* train = nullptr;
    BotBattleController* bots = nullptr;
    int gunHits = 0;
    int skillHits = 0;
    int robotHits = 0;
};

}  // namespace rh::test
