// The train scene object (head follower, one head per head id with its skill and its tail car, the bot seats,
// the end-of-level blast) and the robots of the pet table, built in code as the authored ones would be.
#include <memory>
#include <string>

#include "battle/BattleTemplates.h"
#include "battle/BattleVisuals.h"
#include "battle/train/DragonHeadSkill.h"
#include "battle/train/LaserBeam.h"
#include "battle/train/OnTrainBotSlot.h"
#include "battle/train/Robot.h"
#include "battle/train/Train.h"
#include "battle/train/TrainFatality.h"
#include "battle/train/TrainHead.h"
#include "battle/train/TrainHeadSkill.h"
#include "battle/train/TrainTemplateParts.h"
#include "battle/train/Wagon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/world/Animator.h"
#include "engine/world/Collider.h"
#include "engine/world/ParticleEffect.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/TrainHeadData.h"

namespace rh {

using namespace battle_templates;
using namespace train_templates;

namespace {

constexpr int DEFAULT_HEAD_COUNT = 8;
constexpr int SEATS_PER_ROW = 2;
constexpr const char* DEAL_DAMAGE_EVENT = "DealDamage";

// The controller is built on the first call and kept in a function-local static, so the Engine and
// Wheels animators of every head share one object. The Move flag alone drives it: setting it leads
// from Idle to Move, clearing it leads back.
std::shared_ptr<const AnimatorController> MoveController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("TrainPart");
        c->AddBool("Move");
        c->AddState("Idle", AnimationClip("idle", 1.0f, true));
        c->AddState("Move", AnimationClip("move", 0.6f, true));
        c->AddTransition("Idle", "Move").If("Move");
        c->AddTransition("Move", "Idle").IfNot("Move");
        return c;
    }();
    return controller;
}

// Built once and shared by all robots. Attack is a trigger that can be entered from any state, so
// an attack does not wait for the current clip. Its clip does not loop, and the exit-time
// transition leads back to Idle without another parameter.
std::shared_ptr<const AnimatorController> RobotController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Robot");
        c->AddBool("Move");
        c->AddTrigger("Attack");
        c->AddState("Idle", AnimationClip("idle", 1.0f, true));
        AnimationClip attack("attack", 0.3f, false);
        // The clip only carries the event's name. The listener added in RegisterRobot compares
        // against this same constant and calls DealDamage, so the hit is timed by the attack
        // animation and not by the code that sets the trigger.
        attack.AddEvent(0.5f, DEAL_DAMAGE_EVENT);
        c->AddState("Attack", attack);
        c->AddAnyStateTransition("Attack").If("Attack");
        c->AddTransition("Attack", "Idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// Hangs a Skill object on the head and picks the component and the shot by type. Every branch has
// to set `skill`, since the shoot point and muzzle after the switch use it without a null test.
// The shots are looked up by name here, so their templates must be registered before a train is
// built.
TrainHeadSkill* BuildSkill(GameObject& head, TrainHeadSkillType type) {
    GameObject* go = Child(head, "Skill", {0.0f, 1.8f, 0.5f});
    TrainHeadSkill* skill = nullptr;
    switch (type) {
        case TrainHeadSkillType::Nuke: {
            auto* nuke = go->AddComponent<NukeTrainHeadSkill>();
            for (int i = 0; i < 3; ++i) {
                // The silos stand side by side: i = 0, 1, 2 gives x = -0.6, 0 and 0.6.
                GameObject* silo =
                    Child(*go, "Silo" + std::to_string(i), {-0.6f + 0.6f * static_cast<float>(i), 0.0f, -0.5f});
                // Up along the silo's forward-tilted axis: the missiles leave upwards and forwards.
                silo->transform().SetLocalRotation(Quaternion::Euler(-60.0f, 0.0f, 0.0f));
                nuke->shootPoints.push_back(&silo->transform());
            }
            nuke->projectilePrefab = Resources::Load(NUKE_MISSILE);
            nuke->projectileMove = ProjectileMoveType::Straight;
            nuke->spawnProjectileInSequence = true;
            nuke->spawnInterval = 0.2f;
            skill = nuke;
            break;
        }
        case TrainHeadSkillType::DragonBall: {
            auto* dragon = go->AddComponent<DragonHeadSkill>();
            GameObject* ring = Child(*go, "BallParent");
            dragon->ballParent = &ring->transform();
            // There is a single ball point, parented to the ring and not to the skill, so it
            // follows the ring's transform.
            dragon->ballPoints.push_back(&Child(*ring, "ballPoint_0")->transform());
            dragon->ballDistance = 1.2f;
            dragon->projectilePrefab = Resources::Load(DRAGON_BALL);
            dragon->projectileMove = ProjectileMoveType::Traceable;
            skill = dragon;
            break;
        }
        case TrainHeadSkillType::SwarmAttack:
            skill = go->AddComponent<TrainHeadSkill>();
            skill->projectilePrefab = Resources::Load(SWARM_DRONE);
            skill->projectileMove = ProjectileMoveType::Straight;
            skill->spawnProjectileInSequence = true;
            skill->spawnInterval = 0.1f;
            skill->IsRandomAngle = true;
            skill->spawnDeltaAngle = 30.0f;
            break;
        // Firework and any type without a case of its own end here, so an unlisted type still gets
        // a plain skill that fires rockets.
        default:
            skill = go->AddComponent<TrainHeadSkill>();
            skill->projectilePrefab = Resources::Load(FIREWORK_ROCKET);
            skill->projectileMove = ProjectileMoveType::Straight;
            skill->IsRandomAngle = true;
            skill->spawnDeltaAngle = 20.0f;
            break;
    }
    skill->shootPoint = &Child(*go, "ShootPoint", {0.0f, 0.3f, 0.6f})->transform();
    skill->muzzleFx = Particles(*Child(*go, "Muzzle"), 0.2f, false);
    return skill;
}

// Builds one head and one tail per head id up front and leaves them all inactive; code that needs
// one reaches it through the two lists on Train, by id minus one.
void BuildTrain(GameObject& go) {
    auto* train = go.AddComponent<Train>();
    train->splineFollower = go.AddComponent<SplineFollower>();
    train->wagonPrefab = Resources::Load(WAGON);
    train->accelerateSpeed = 4.0f;
    train->headOffset = 3.0f;
    train->wagonDistance = 2.5f;
    train->walkSlotOffset = {1.8f, 0.0f};
    train->flySlotOffset = {-1.8f, 2.0f};
    train->upgradeEffect = Particles(*Child(go, "UpgradeEffect"), 0.8f, false);
    train->boosterPoint = &Child(go, "BoosterPoint", {0.0f, 3.0f, 0.0f})->transform();

    std::vector<std::pair<int, TrainHeadSkillType>> heads;
    if (const TrainHeadData* table = GameManager::Data<TrainHeadData>()) {
        for (const TrainHeadSingleData& h : table->TrainHeads)
            heads.emplace_back(h.Id, h.skillData.Skill);
    }
    // A missing table and an empty one end the same way: ids 1 to 8, each with the Firework skill,
    // so the lists below are not left empty.
    if (heads.empty()) {
        for (int id = 1; id <= DEFAULT_HEAD_COUNT; ++id)
            heads.emplace_back(id, TrainHeadSkillType::Firework);
    }
    // The lists are sized by the highest id, not by the number of rows, because a head's slot is
    // its id minus one. Ids 1, 2 and 5 give five slots, of which slots 2 and 3 stay null, so
    // readers must expect gaps.
    int count = 0;
    for (const auto& [id, skill] : heads)
        count = std::max(count, id);
    train->trainHeads.assign(static_cast<size_t>(count), nullptr);
    train->trainTails.assign(static_cast<size_t>(count), nullptr);
    for (const auto& [id, skill] : heads) {
        // An id of 0 would give index -1, which turns into a huge value as size_t and would write
        // outside the lists.
        if (id < 1) continue;
        GameObject* headObject = Child(go, "Head_" + std::to_string(id));
        auto* head = headObject->AddComponent<TrainHead>();
        battle_visuals::AddBody(*headObject, VisualShape::Rectangle, Color(0.78f, 0.2f, 0.18f), {1.8f, 3.2f});
        for (const char* part : {"Engine", "Wheels"}) {
            auto* animator = Child(*headObject, part)->AddComponent<Animator>();
            animator->SetController(MoveController());
            head->_animators.push_back(animator);
        }
        head->Skill = BuildSkill(*headObject, skill);
        // Child returns an active object, so the head has to be switched off explicitly once its
        // parts and skill are in place.
        headObject->SetActive(false);
        // When two rows share an id, the later one takes the slot; the earlier head stays behind
        // as an inactive child that the list no longer points to.
        train->trainHeads[static_cast<size_t>(id - 1)] = head;

        // Created directly, since Child would activate it. The body comes from the same builder as
        // the wagon prefab, so a change to BuildWagonBody reaches the tails too.
        GameObject* tailObject = GameObject::Create("Tail_" + std::to_string(id), &go.transform(), false);
        train->trainTails[static_cast<size_t>(id - 1)] = BuildWagonBody(*tailObject);
    }
    // Each pass adds one walking and one flying seat, so two passes make four seats, two in each
    // list.
    for (int k = 0; k < SEATS_PER_ROW; ++k) {
        for (bool fly : {false, true}) {
            GameObject* seatObject = Child(go, std::string(fly ? "FlySeat_" : "WalkSeat_") + std::to_string(k));
            auto* seat = seatObject->AddComponent<OnTrainBotSlot>();
            seat->splinePositioner = seatObject->AddComponent<SplinePositioner>();
            (fly ? train->flyBotSlots : train->walkBotSlots).push_back(seat);
        }
    }
    // The blast waits inactive and at zero scale. With a collider radius of 1, a uniform scale of
    // s gives a radius of s under an unscaled train, so scaling the object is enough to size the
    // trigger.
    GameObject* blast = GameObject::Create("Fatality", &go.transform(), false);
    auto* trigger = blast->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 1.0f;
    blast->transform().SetLocalScale(Vector3::zero());
    train->fatality = blast->AddComponent<TrainFatality>();
}

enum class RobotKind { Single, Laser, Multi };

// Does nothing when the name already resolves, so a repeated call keeps the first template. The
// kind is captured by value because the builder must not depend on this call's arguments still
// being alive.
void RegisterRobot(const std::string& name, RobotKind kind) {
    if (Resources::Load(name)) return;
    Resources::Register(name, [kind](GameObject& go) {
        Robot* robot = nullptr;
        switch (kind) {
            case RobotKind::Laser:
                robot = go.AddComponent<LaserRobot>();
                break;
            case RobotKind::Multi:
                robot = go.AddComponent<MultiShootRobot>();
                break;
            default:
                robot = go.AddComponent<Robot>();
                break;
        }
        GameObject* model = Child(go, "Model");
        battle_visuals::AddBody(go, VisualShape::Circle, Color(0.3f, 0.75f, 0.95f), {0.9f, 0.9f});
        robot->animator = model->AddComponent<Animator>();
        robot->animator->SetController(RobotController());
        // The listener holds a plain pointer to the robot; the animator sits on a child of the
        // same object, so both belong to one hierarchy.
        robot->animator->AddEventListener([robot](const AnimationEvent& e) {
            if (e.functionName == DEAL_DAMAGE_EVENT) robot->DealDamage();
        });
        robot->shadow = Child(go, "Shadow");
        robot->shootPoint = &Child(go, "ShootPoint", {0.0f, 0.6f, 0.5f})->transform();
        robot->projectilePrefab = Resources::Load(ROBOT_SHOT);
        robot->MuzzlePrefab = Resources::Load("Muzzle_Flash");
        robot->bulletScale = 0.8f;
        // The parts above are common to all kinds. The casts add what one kind alone needs, and
        // for a plain Robot both give null and are skipped.
        if (auto* multi = dynamic_cast<MultiShootRobot*>(robot)) {
            multi->shootPoints = {&Child(go, "MuzzleLeft", {-0.3f, 0.6f, 0.5f})->transform(),
                                  &Child(go, "MuzzleRight", {0.3f, 0.6f, 0.5f})->transform()};
        }
        if (auto* laser = dynamic_cast<LaserRobot*>(robot)) {
            GameObject* beamObject = Child(go, "Beam");
            auto* beam = beamObject->AddComponent<LaserBeam>();
            beam->startEff = Particles(*Child(*beamObject, "StartEffect"), 1.0f, false);
            beam->endEff = Particles(*Child(*beamObject, "EndEffect"), 1.0f, false);
            laser->laserBeam = beam;
        }
    });
}

// Names are matched exactly, and any name not listed gets the plain single-shot robot.
RobotKind KindOfRobot(const std::string& name) {
    if (name == "Bot_Nova" || name == "Bot_Phoenix") return RobotKind::Laser;
    if (name == "Bot_Titan" || name == "Bot_Omega") return RobotKind::Multi;
    return RobotKind::Single;
}

}  // namespace

// Run this after the body templates: the builders look up the wagon, the muzzle and the shots by
// name. Names already registered are left as they are, so calling it twice is harmless.
void RegisterTrainSceneTemplates() {
    if (!Resources::Load(TRAIN)) Resources::Register(TRAIN, BuildTrain);
    for (const char* name : {"Bot_Bolt", "Bot_Sparky", "Bot_Rusty", "Bot_Gizmo", "Bot_Tinker", "Bot_Hopper",
                             "Bot_Blaze", "Bot_Frosty", "Bot_Titan", "Bot_Nova", "Bot_Omega", "Bot_Phoenix"})
        RegisterRobot(name, KindOfRobot(name));
}

}  // namespace rh
