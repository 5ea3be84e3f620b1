/*
 * Builds the battle's templates in code and registers them by name, so that copies can be spawned
 * later. RegisterBattleTemplates is the entry: it sets up glyphs and physics layers, then
 * registers effects and texts, projectiles, the train and finally the zombies of each theme. A
 * registered builder adds components to the object it is given, fills their fields and binds their
 * events. Builders look up other templates by name, so those must be registered before a copy is
 * built. Animator controllers and the two walk-and-attack graphs are built once and shared between
 * zombies.
 */
#include "battle/BattleTemplates.h"

#include <cctype>
#include <map>

#include "battle/AgentDamageDealer.h"
#include "battle/AgentDamageable.h"
#include "battle/AgentRangerDamageDealer.h"
#include "battle/BattleVisuals.h"
#include "battle/BossZombie.h"
#include "battle/FlyTextVfx.h"
#include "battle/Missile3D.h"
#include "battle/ProgressBarSprite.h"
#include "battle/Projectile3D.h"
#include "battle/SoldierAction.h"
#include "battle/SoldierFsmSteps.h"
#include "battle/SoldierVisualEffect.h"
#include "battle/ZombieAnimationEvent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/world/Animator.h"
#include "engine/world/Collider.h"
#include "engine/world/LayerMask.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/PathWalker.h"
#include "engine/world/Physics.h"
#include "framework/fsm/FiniteStateMachine.h"
#include "framework/fsm/FsmBehaviour.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"
#include "shell/BattleTables.h"

namespace rh {

using namespace battle_templates;

namespace {

constexpr const char* ATTACK_CLIP = "attack";
// Position of the blow on the attack clip, the same for every kind of zombie. It has to stay
// within the shortest attack clip, the 0.7 of "Fast", or that kind would never reach its blow.
constexpr float ATTACK_BLOW_TIME = 0.5f;

// How one kind of zombie looks and moves: its size, the length of its attack clip and whether it shoots.
struct ZombieLook {
    float scale = 1.0f;
    float attackClipLength = 1.0f;
    bool ranged = false;
    Color color{0.35f, 0.7f, 0.3f};
};

// The kind is the word of the template name after the theme: "Zombie_City_Fast2" -> "Fast", "Boss_Snow_1" ->
// "Boss".
std::string KindOf(const std::string& templateName) {
    // Tested first, because the word after the last underscore of "Boss_Snow_1" is "1", and
    // stripping its digits would leave an empty kind.
    if (templateName.rfind("Boss", 0) == 0) return "Boss";
    const size_t last = templateName.find_last_of('_');
    std::string kind = last == std::string::npos ? templateName : templateName.substr(last + 1);
    // Drops the variant number, so "Fast2" and "Fast" share one look. The cast matters because
    // isdigit is undefined for negative char values.
    while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back())))
        kind.pop_back();
    return kind;
}

ZombieLook LookOf(const std::string& kind) {
    // Each entry gives scale, attack clip length, whether it shoots, and colour. A new clip length
    // also produces a new animator controller.
    static const std::map<std::string, ZombieLook> looks = {
        {"Small", {0.8f, 0.8f, false, {0.55f, 0.8f, 0.35f}}},  {"Normal", {1.0f, 1.0f, false, {0.35f, 0.7f, 0.3f}}},
        {"Fast", {0.9f, 0.7f, false, {0.9f, 0.75f, 0.2f}}},    {"Big", {1.3f, 1.2f, false, {0.5f, 0.55f, 0.25f}}},
        {"Ranger", {1.0f, 1.0f, true, {0.3f, 0.6f, 0.85f}}},   {"Armored", {1.1f, 1.0f, false, {0.55f, 0.55f, 0.6f}}},
        {"Giant", {1.6f, 1.5f, false, {0.45f, 0.35f, 0.25f}}}, {"Elite", {1.2f, 0.9f, false, {0.75f, 0.3f, 0.75f}}},
        {"Boss", {2.0f, 1.6f, false, {0.85f, 0.15f, 0.15f}}},
    };
    auto it = looks.find(kind);
    if (it != looks.end()) return it->second;
    Log::Warningf("Zombie template kind '{}' has no look of its own; it looks like a normal zombie", kind);
    return looks.at("Normal");
}

// The parameter names must match those hashed in AnimatorParameters, since a misspelt name would
// hash to a different parameter.
std::shared_ptr<const AnimatorController> BuildAnimatorController(float attackClipLength, bool boss) {
    auto c = std::make_shared<AnimatorController>(boss ? "Boss" : "Zombie");
    c->AddTrigger("Idle");
    c->AddFloat("AttackSpeed", 1.0f);
    c->AddTrigger("Die");
    c->AddBool("Move");
    c->AddBool("Attack");
    c->AddTrigger("Win");
    c->AddTrigger("Lose");
    c->AddInt("WinType");
    c->AddInt("DieType");
    c->AddInt("RunType");
    c->AddTrigger("Shoot");

    c->AddState("Idle", AnimationClip("idle", 1.0f, true));
    c->AddState("Run", AnimationClip("run", 0.8f, true));
    // The clip loops, so its events recur and one stay in the Attack state deals blow after blow.
    // A boss's clip carries a second event at the same moment, for the barrier's shake.
    AnimationClip attack(ATTACK_CLIP, attackClipLength, true);
    attack.AddEvent(ATTACK_BLOW_TIME, ZombieAnimationEvent::DEAL_DAMAGE_EVENT);
    if (boss) attack.AddEvent(ATTACK_BLOW_TIME, BossZombie::IMPACT_BARRIER_EVENT);
    c->AddState("Attack", attack);
    // Ties the pace of blows to the agent: at an AttackSpeed of 2 the clip plays twice as fast,
    // and the event at 0.5 comes after 0.25 seconds.
    c->SetSpeedParameter("Attack", "AttackSpeed");
    c->AddState("Die", AnimationClip("die", 1.5f, false));
    c->AddState("Win", AnimationClip("win", 1.5f, false));
    c->AddState("Lose", AnimationClip("lose", 1.5f, false));

    // Death and the battle's end can interrupt any state, so they need no transition from Idle,
    // Run and Attack separately.
    c->AddAnyStateTransition("Die").If("Die");
    c->AddAnyStateTransition("Win").If("Win");
    c->AddAnyStateTransition("Lose").If("Lose");
    c->AddTransition("Idle", "Attack").If("Attack");
    c->AddTransition("Run", "Attack").If("Attack");
    c->AddTransition("Idle", "Run").If("Move");
    c->AddTransition("Run", "Idle").IfNot("Move");
    c->AddTransition("Run", "Idle").If("Idle");
    // There is no direct way from Attack to Run: a zombie that stops attacking passes through
    // Idle, and goes on to Run if Move is set.
    c->AddTransition("Attack", "Idle").IfNot("Attack");
    c->AddTransition("Attack", "Idle").If("Idle");
    // Win and Lose play to their end and then return to Idle. Die has no such exit, so a dead
    // zombie does not stand up again by itself.
    c->AddTransition("Win", "Idle").ExitTime(1.0f);
    c->AddTransition("Lose", "Idle").ExitTime(1.0f);
    return c;
}

// One controller per attack length and kind, shared by every copy.
std::shared_ptr<const AnimatorController> AnimatorControllerFor(const ZombieLook& look, bool boss) {
    // Keyed by exact float, which works because the lengths come unchanged from the look table.
    // Normal, Ranger and Armored all have 1.0 and therefore share one controller.
    static std::map<std::pair<float, bool>, std::shared_ptr<const AnimatorController>> controllers;
    auto& slot = controllers[{look.attackClipLength, boss}];
    if (!slot) slot = BuildAnimatorController(look.attackClipLength, boss);
    return slot;
}

// Makes a two-state graph: entering Walk runs the move action, and once the reach condition holds,
// Attack is entered and the attack starts. Ordinary zombies and bosses differ only in the action
// and condition passed in.
std::shared_ptr<FiniteStateMachine> BuildWalkAndAttackGraph(const std::string& name,
                                                            std::shared_ptr<FsmAction> moveAction,
                                                            std::shared_ptr<FsmCondition> reachCondition) {
    auto fsm = std::make_shared<FiniteStateMachine>(name);
    auto walk = std::make_shared<FsmState>("Walk");
    walk->enterActions.push_back(std::move(moveAction));
    auto attack = std::make_shared<FsmState>("Attack");
    attack->enterActions.push_back(std::make_shared<StartAttackAction>());
    fsm->SetInitialState(walk);
    // The only transition. Nothing leads from Attack back to Walk, so walking again takes a
    // restart of the graph or a change from outside it.
    fsm->SetTransitions(walk, {FsmTransition{std::move(reachCondition), attack, nullptr}});
    return fsm;
}

void AddParticles(GameObject& go, Vfx& fx, float duration) {
    auto* particles = go.AddComponent<ParticleEffect>();
    particles->duration = duration;
    particles->startLifetime = duration;
    fx.particleSystems.push_back(particles);
}

// How an effect shows: a burst of this colour growing from one size to another over its life.
struct EffectLook {
    Color color;
    float startSize;
    float endSize;
};

void RegisterEffect(const char* name, float lifetime, EffectLook look) {
    // A name that is already registered keeps its template, so registering the battle templates
    // again replaces nothing. The other Register functions follow the same rule.
    if (Resources::Load(name)) return;
    // The builder can run long after this function has returned, so it captures copies and no
    // references.
    Resources::Register(name, [lifetime, look](GameObject& go) {
        auto* fx = go.AddComponent<Vfx>();
        fx->selfStop = true;
        // The same lifetime drives the stop time, the particles and the drawn burst, so that they
        // end together.
        fx->waitToStopTime = lifetime;
        AddParticles(go, *fx, lifetime);
        battle_visuals::AddEffect(go, look.color, look.startSize, look.endSize, lifetime);
    });
}

void RegisterFlyText(const char* name, Color color, float fontSize) {
    if (Resources::Load(name)) return;
    Resources::Register(name, [color, fontSize](GameObject& go) {
        auto* text = go.AddComponent<FlyTextVfx>();
        text->selfStop = true;
        text->waitToStopTime = 1.0f;
        text->defaultColor = color;
        text->originFontSize = fontSize;
        battle_visuals::AddFlyText(*text);
    });
}

struct ProjectileLook {
    float speed;
    float radius;
    float liveTime;
    bool missile;
    Color color;
    Vector2 drawSize;  // a disc's width, or a dart's width and length
    bool dart;
};

void RegisterProjectile(const char* name, ProjectileLook look) {
    if (Resources::Load(name)) return;
    Resources::Register(name, [look](GameObject& go) {
        // The layer is what lets shots pass through each other and the barrier; see
        // ApplyBattlePhysicsSettings.
        go.SetLayer(PROJECTILE_LAYER);
        go.AddComponent<Rigidbody>();
        auto* trigger = go.AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = look.radius;
        // Both kinds are configured through the base pointer, so the fields below apply to
        // missiles as well.
        Projectile3D* projectile = look.missile ? go.AddComponent<Missile3D>() : go.AddComponent<Projectile3D>();
        projectile->speed = look.speed;
        projectile->liveTimeMax = look.liveTime;
        projectile->waitDestroyTime = 0.05f;
        // Looked up once for each built projectile. Without the effect template no listener is
        // added, and the projectile hits without a burst.
        if (const Prefab* hit = Resources::Load(PROJECTILE_HIT_VFX))
            projectile->onHit.Add([hit](Vector3 at) { FastPoolExtension::Spawn<Vfx>(hit, at, nullptr, 5); });
        battle_visuals::AddProjectile(go, look.color, look.drawSize, look.dart);
    });
}

// Assembles a zombie in stages: components on the root, child objects, references between them,
// drawing, and finally event bindings. The bindings carry a blow from the animation to the dealer,
// and a received hit from the damageable to the visuals. They capture plain pointers to components
// of the same zombie, so those components must not be removed while the zombie is in use.
void BuildZombie(GameObject& go, const ZombieLook& look, bool boss) {
    go.SetLayer(ENEMY_LAYER);
    go.SetTag(Soldier::ENEMY_TAG);
    // Scales the children too: the target point at local height 1.0 sits 1.6 units up on a Giant.
    go.transform().SetLocalScale(Vector3::one() * look.scale);

    auto* body = go.AddComponent<Rigidbody>();
    auto* hitVolume = go.AddComponent<CapsuleCollider>();
    hitVolume->radius = 0.4f;
    hitVolume->height = 1.8f;
    hitVolume->center = {0.0f, 0.9f, 0.0f};

    Soldier* soldier = boss ? go.AddComponent<BossZombie>() : go.AddComponent<Soldier>();
    auto* damageable = go.AddComponent<AgentDamageable>();
    AgentDamageDealer* dealer =
        look.ranged ? go.AddComponent<AgentRangerDamageDealer>() : go.AddComponent<AgentDamageDealer>();
    auto* action = go.AddComponent<SoldierAction>();
    auto* walker = go.AddComponent<PathWalker>();
    auto* fsm = go.AddComponent<FsmBehaviour>();

    GameObject* targetPoint = GameObject::Create("TargetPoint", &go.transform(), false);
    targetPoint->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    targetPoint->SetActive(true);
    GameObject* model = GameObject::Create("Model", &go.transform(), false);
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(AnimatorControllerFor(look, boss));
    auto* animationEvent = model->AddComponent<ZombieAnimationEvent>();
    model->SetActive(true);
    GameObject* shadow = GameObject::Create("Shadow", &go.transform(), false);
    shadow->SetActive(true);

    soldier->damageable = damageable;
    soldier->damageDealer = dealer;
    soldier->soldierAction = action;
    soldier->fsmBehaviour = fsm;
    // Each function returns one graph shared by all its zombies, so nothing that belongs to a
    // single zombie may be stored in the graph.
    soldier->defaultFsm = boss ? BossStateMachine() : ZombieStateMachine();
    soldier->shadow = shadow;
    soldier->flyTextVfxPrefab = Resources::Load(GOLD_TEXT);

    // TakeDamage switches this collider off on the killing hit and SetInfo switches it on again,
    // which makes a pooled zombie hittable when it is reused.
    damageable->col = hitVolume;
    damageable->targetPoint = &targetPoint->transform();
    // AgentDamageable checks this prefab and the damage text for null, so a missing template costs
    // only the visual, not the hit.
    damageable->critVfxPrefab = Resources::Load(CRITICAL_HIT_VFX);
    damageable->damageTextPrefab = Resources::Load(DAMAGE_TEXT);
    damageable->damageColor = Color(1.0f, 0.35f, 0.25f);

    action->animator = animator;
    action->rigidbody = body;
    action->pathFinder = walker;
    walker->rotationSpeed = 360.0f;

    // Only looks marked as ranged get here. The shoot point must be set, or AttackPoint falls back
    // to the zombie's own position at its feet.
    if (auto* ranger = dynamic_cast<AgentRangerDamageDealer*>(dealer)) {
        GameObject* shootPoint = GameObject::Create("ShootPoint", &go.transform(), false);
        // Half a unit forward puts the start of the shot just outside the body's capsule, whose
        // radius is 0.4.
        shootPoint->transform().SetLocalPosition({0.0f, 1.2f, 0.5f});
        shootPoint->SetActive(true);
        ranger->shootPoint = &shootPoint->transform();
        ranger->projectilePrefab = Resources::Load(ZOMBIE_SHOT);
        ranger->projectileMoveType = ProjectileMoveType::Straight;
    }

    // Drawn a little larger than its hit volume, so that a crowd reads at the battle view's distance.
    battle_visuals::AddZombieBody(go, *soldier, look.color, hitVolume->radius * 3.0f);
    // The height is multiplied by the scale here: 2.1 for a Normal zombie, (1.8 + 0.3) * 1.6 =
    // 3.36 for a Giant. Bosses get a bar of their own below.
    if (!boss) battle_visuals::AddHitPointBar(go, *soldier, (hitVolume->height + 0.3f) * look.scale);

    auto* visual = go.AddComponent<SoldierVisualEffect>();
    visual->hitVfxPrefab = Resources::Load(ZOMBIE_HIT_VFX);
    visual->attackMuzzlePrefab = Resources::Load(ZOMBIE_ATTACK_VFX);
    visual->disappearVfxPrefab = Resources::Load(ZOMBIE_DISAPPEAR_VFX);

    // The authored bindings.
    damageable->onTakeDamage.Add(
        [visual](IDamageDealer* by, const BigInteger& damage) { visual->OnTakeDamage(by, damage); });
    // A virtual call: a ranged zombie fires a projectile at this moment, the other kinds hurt
    // their target at once.
    animationEvent->onDealDamage.Add([dealer] { dealer->DealDamage(); });
    animationEvent->onDealDamage.Add([visual] { visual->OnDealDamage(); });
    if (auto* bossZombie = dynamic_cast<BossZombie*>(soldier)) {
        damageable->onTakeDamage.Add([bossZombie](IDamageDealer*, const BigInteger&) { bossZombie->OnTakeDamage(); });
        animator->AddEventListener([bossZombie](const AnimationEvent& e) {
            // The listener sees the attack clip's damage event as well, so the name check keeps
            // the barrier from being shaken by it.
            if (e.functionName == BossZombie::IMPACT_BARRIER_EVENT) bossZombie->ImpactBarrier();
        });
        GameObject* bar = GameObject::Create("HpBar", &go.transform(), false);
        // Local height, so the boss scale of 2.0 raises the bar to 4.8 units.
        bar->transform().SetLocalPosition({0.0f, 2.4f, 0.0f});
        auto* hpBar = bar->AddComponent<ProgressBarSprite>();
        hpBar->size = {1.2f, 0.15f};
        // The upper end equals the bar's width above; change both together, or a full bar will not
        // match its frame.
        hpBar->fillerRange = {0.0f, 1.2f};
        hpBar->useGradient = true;
        // Red at empty, yellow at half and green at full, with blends between the keys.
        hpBar->gradient.keys = {
            {0.0f, Color(0.9f, 0.1f, 0.1f)}, {0.5f, Color(1.0f, 0.8f, 0.1f)}, {1.0f, Color(0.2f, 0.85f, 0.2f)}};
        hpBar->useTween = true;
        battle_visuals::AddProgressBar(*hpBar);
        bossZombie->hpBar = hpBar;
        bar->SetActive(true);
    } else {
        // Bound for ordinary zombies only; a boss's death does not trigger the disappearance
        // effect through this event.
        damageable->onDead.Add([visual](Vector3) { visual->OnSoldierDisappear(); });
    }
}

void RegisterZombie(const std::string& name, bool boss) {
    if (Resources::Load(name)) return;
    // Resolved at registration and not for each copy, so an unknown kind is warned about once per
    // template.
    const ZombieLook look = LookOf(boss ? "Boss" : KindOf(name));
    Resources::Register(name, [look, boss](GameObject& go) { BuildZombie(go, look, boss); });
}

}  // namespace

// The layer names and the ignored pairs are global settings. Projectiles ignore each other and the
// barrier, so shots fired over the barrier are not stopped by it.
void ApplyBattlePhysicsSettings() {
    LayerMask::SetLayerName(ALLY_LAYER, "Ally");
    LayerMask::SetLayerName(ENEMY_LAYER, "Enemy");
    LayerMask::SetLayerName(ENVIRONMENT_LAYER, "Environment");
    LayerMask::SetLayerName(PROJECTILE_LAYER, "Projectile");
    LayerMask::SetLayerName(BARRIER_LAYER, "Barrier");
    Physics::IgnoreLayerCollision(PROJECTILE_LAYER, PROJECTILE_LAYER);
    Physics::IgnoreLayerCollision(PROJECTILE_LAYER, BARRIER_LAYER);
}

std::shared_ptr<FiniteStateMachine> ZombieStateMachine() {
    // Built on the first call and kept for the rest of the program, so every later call returns
    // the same graph.
    static const std::shared_ptr<FiniteStateMachine> fsm = BuildWalkAndAttackGraph(
        "ZombieDefault", std::make_shared<StartMoveAction>(), std::make_shared<DetectBarrierCondition>());
    return fsm;
}

std::shared_ptr<FiniteStateMachine> BossStateMachine() {
    static const std::shared_ptr<FiniteStateMachine> fsm = BuildWalkAndAttackGraph(
        "BossDefault", std::make_shared<BossStartMoveAction>(), std::make_shared<BossDetectBarrierCondition>());
    return fsm;
}

// May be called more than once: names already taken are skipped, so a second call only adds the
// templates of new names.
void RegisterBattleTemplates(const std::vector<ZombieData>& themes) {
    battle_visuals::InstallSpriteGlyphs();
    ApplyBattlePhysicsSettings();
    // Effects and texts first: the zombies and projectiles look them up as they are built.
    RegisterEffect(CRITICAL_HIT_VFX, 0.5f, {{1.0f, 0.9f, 0.2f, 0.9f}, 0.4f, 1.6f});
    RegisterEffect(ZOMBIE_HIT_VFX, 0.3f, {{1.0f, 0.4f, 0.3f, 0.8f}, 0.3f, 0.9f});
    RegisterEffect(ZOMBIE_ATTACK_VFX, 0.3f, {{0.9f, 0.9f, 0.9f, 0.6f}, 0.3f, 0.7f});
    RegisterEffect(ZOMBIE_DISAPPEAR_VFX, 0.6f, {{0.5f, 0.5f, 0.5f, 0.8f}, 0.8f, 1.6f});
    RegisterEffect(PROJECTILE_HIT_VFX, 0.3f, {{1.0f, 0.8f, 0.4f, 0.9f}, 0.3f, 1.2f});
    RegisterFlyText(DAMAGE_TEXT, Color::white(), 5.0f);
    RegisterFlyText(GOLD_TEXT, Color::yellow(), 6.0f);

    // The values follow ProjectileLook's field order. The rail bolt, for example, flies at 40 with
    // a trigger radius of 0.25 for at most 2 seconds, and is drawn as a dart 0.15 wide and 0.9
    // long.
    RegisterProjectile(BULLET, {30.0f, 0.2f, 3.0f, false, {1.0f, 0.9f, 0.4f}, {0.3f, 0.3f}, false});
    RegisterProjectile(CANNON_SHELL, {15.0f, 0.3f, 4.0f, false, {1.0f, 0.55f, 0.2f}, {0.5f, 0.5f}, false});
    RegisterProjectile(RAIL_BOLT, {40.0f, 0.25f, 2.0f, false, {0.5f, 0.9f, 1.0f}, {0.15f, 0.9f}, true});
    RegisterProjectile(TESLA_ORB, {20.0f, 0.3f, 3.0f, false, {0.6f, 0.7f, 1.0f}, {0.5f, 0.5f}, false});
    RegisterProjectile(HOMING_MISSILE, {18.0f, 0.3f, 4.0f, true, {1.0f, 0.4f, 0.3f}, {0.25f, 0.7f}, true});

    RegisterTrainTemplates();

    for (const ZombieData& theme : themes) {
        // The first registration of a name wins, so a name listed under both normal and boss
        // zombies of a theme becomes a normal one.
        for (const std::string& name : theme.normalZombiePrefabs)
            RegisterZombie(name, false);
        for (const std::string& name : theme.bossZombiePrefabs)
            RegisterZombie(name, true);
    }
}

// Takes the themes from the game's content folder; the overload above does the registering and can
// be given other themes directly.
void RegisterBattleTemplates() {
    RegisterBattleTemplates(LoadZombieThemes(Application::contentPath() + "/zombies/ZombieData.json"));
}

}  // namespace rh
