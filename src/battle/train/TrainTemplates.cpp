// The train's templates, built in code as the authored ones would be.
#include <string>

#include "battle/BattleTemplates.h"
#include "battle/Missile3D.h"
#include "battle/BattleVisuals.h"
#include "battle/train/DragonBall.h"
#include "battle/train/FlameGun.h"
#include "battle/train/Gun.h"
#include "battle/train/LaserBeam.h"
#include "battle/train/LaserGun.h"
#include "battle/train/TrainTemplateParts.h"
#include "battle/train/Wagon.h"
#include "battle/train/WagonThemeChanger.h"
#include "battle/train/WorldText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/world/Collider.h"
#include "engine/world/ParticleEffect.h"
#include "framework/pool/Vfx.h"

namespace rh {

using namespace battle_templates;

namespace train_templates {

// The object is created inactive, placed and turned, and only then activated, so it is never
// active at the wrong place. Components are added by the caller afterwards, to an object that is
// already active; use GameObject::Create directly where they must be set up first.
GameObject* Child(GameObject& parent, const std::string& name, Vector3 localPosition, float yaw) {
    GameObject* go = GameObject::Create(name, &parent.transform(), false);
    go->transform().SetLocalPosition(localPosition);
    go->transform().SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    go->SetActive(true);
    return go;
}

// One number serves as both the effect's duration and its particles' lifetime. Looping is not
// touched here, so callers that need an endless effect set it on the returned pointer.
ParticleEffect* Particles(GameObject& go, float duration, bool playOnAwake) {
    auto* fx = go.AddComponent<ParticleEffect>();
    fx->duration = duration;
    fx->startLifetime = duration;
    fx->playOnAwake = playOnAwake;
    return fx;
}

// The particles start by themselves and the Vfx stops itself after the same lifetime, so whoever
// spawns the effect has nothing to end. For the muzzles below both times are 0.2.
void RegisterTimedEffect(const char* name, float lifetime) {
    if (Resources::Load(name)) return;
    Resources::Register(name, [lifetime](GameObject& go) {
        auto* fx = go.AddComponent<Vfx>();
        fx->selfStop = true;
        fx->waitToStopTime = lifetime;
        fx->particleSystems.push_back(Particles(go, lifetime, true));
    });
}

// A burst of fire that lasts until the gun stops it.
void RegisterFlameBurst() {
    if (Resources::Load(FLAME_BURST)) return;
    Resources::Register(FLAME_BURST, [](GameObject& go) {
        auto* fx = go.AddComponent<Vfx>();
        // Self-stopping is off and the particles loop, so without an explicit stop the fire would
        // go on.
        fx->selfStop = false;
        auto* particles = Particles(go, 1.0f, true);
        particles->looping = true;
        fx->particleSystems.push_back(particles);
    });
}

// Puts together what the gun types share: the component, the visual body and the shoot point. G
// must have a `shootPoint` that takes a transform; the typed pointer is returned so that a caller
// such as RegisterFlameGun can fill in the fields of its own type.
template <class G>
G* BuildGunBody(GameObject& go) {
    auto* gun = go.AddComponent<G>();
    battle_visuals::AddBody(go, VisualShape::Rectangle, Color(0.25f, 0.27f, 0.3f), {0.5f, 1.4f});
    gun->shootPoint = &Child(go, "ShootPoint", {0.0f, 0.4f, 0.9f})->transform();
    return gun;
}

// All guns registered here get the same body and component; the template itself differs only by
// name.
void RegisterGun(const std::string& name) {
    if (Resources::Load(name)) return;
    Resources::Register(name, [](GameObject& go) { BuildGunBody<Gun>(go); });
}

void RegisterFlameGun() {
    if (Resources::Load(FLAME_GUN)) return;
    Resources::Register(FLAME_GUN, [](GameObject& go) {
        go.AddComponent<Rigidbody>();
        auto* gun = BuildGunBody<FlameGun>(go);
        gun->flameDuration = 1.5f;
        // The box is created inactive so that its collider can be shaped and disabled before the
        // object goes live. Activating the object then leaves the collider off, and turning the
        // flame's area on takes only the collider pointer stored on the gun.
        GameObject* box = GameObject::Create("FireBox", &go.transform(), false);
        auto* trigger = box->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2.5f, 2.0f, 6.0f};
        trigger->center = FlameGun::STANDING_BOX_CENTER;
        trigger->SetEnabled(false);
        box->SetActive(true);
        gun->flameCollider = trigger;
    });
}

void RegisterLaserGun() {
    if (Resources::Load(LASER_GUN)) return;
    Resources::Register(LASER_GUN, [](GameObject& go) { BuildGunBody<LaserGun>(go); });
}

void RegisterLaserBeam() {
    if (Resources::Load(LASER_BEAM)) return;
    Resources::Register(LASER_BEAM, [](GameObject& go) {
        auto* beam = go.AddComponent<LaserBeam>();
        beam->startEff = Particles(*Child(go, "StartEffect"), 1.0f, false);
        beam->endEff = Particles(*Child(go, "EndEffect"), 1.0f, false);
        // Both end effects loop because a beam has no fixed length in time; the duration of 1 is
        // just one cycle.
        beam->startEff->looping = true;
        beam->endEff->looping = true;
        beam->beamEndOffset = 0.2f;
        beam->textureScrollSpeed = 2.0f;
        GameObject* aoe = Child(go, "AoeArea");
        aoe->SetActive(false);
        beam->aoeFx = aoe;
    });
}

void RegisterSkillShot(const char* name, float speed, float radius, float liveTime, bool missile) {
    if (Resources::Load(name)) return;
    // The parameters are captured by copy, so each name keeps its own speed, radius and live time.
    Resources::Register(name, [=](GameObject& go) {
        go.SetLayer(PROJECTILE_LAYER);
        go.AddComponent<Rigidbody>();
        auto* trigger = go.AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = radius;
        // Both kinds are handled through the Projectile3D base, so the settings below are written
        // once for either.
        Projectile3D* shot = missile ? static_cast<Projectile3D*>(go.AddComponent<Missile3D>())
                                     : static_cast<Projectile3D*>(go.AddComponent<Projectile3D>());
        shot->speed = speed;
        shot->liveTimeMax = liveTime;
        shot->waitDestroyTime = 0.05f;
    });
}

void RegisterDragonBall() {
    if (Resources::Load(DRAGON_BALL)) return;
    Resources::Register(DRAGON_BALL, [](GameObject& go) {
        go.SetLayer(PROJECTILE_LAYER);
        go.AddComponent<Rigidbody>();
        auto* trigger = go.AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.35f;
        auto* ball = go.AddComponent<DragonBall>();
        ball->speed = 16.0f;
        ball->liveTimeMax = -1.0f;
        ball->waitDestroyTime = 0.05f;
        ball->trailVfx = Particles(*Child(go, "Trail"), 1.0f, false);
        // Particles leaves looping unset, so the trail is made continuous here.
        ball->trailVfx->looping = true;
    });
}

// Used for the pooled wagon and for each head's tail car. It only builds parts: level, theme,
// track and gun are given later by Wagon::SetInfo, so a fresh body carries no gun.
Wagon* BuildWagonBody(GameObject& go) {
    auto* wagon = go.AddComponent<Wagon>();
    battle_visuals::AddBody(go, VisualShape::Rectangle, Color(0.55f, 0.38f, 0.22f), {1.6f, 2.6f}, false);
    auto* positioner = go.AddComponent<SplinePositioner>();
    positioner->mode = PositionerMode::Behind;
    wagon->splinePositioner = positioner;
    // The guns face outwards, to the left or to the right of the track.
    wagon->leftGunPoint = &Child(go, "LeftGunPoint", {-0.6f, 1.3f, 0.0f}, -90.0f)->transform();
    wagon->rightGunPoint = &Child(go, "RightGunPoint", {0.6f, 1.3f, 0.0f}, 90.0f)->transform();
    wagon->levelTxt = Child(go, "LevelText", {0.0f, 2.2f, 0.0f})->AddComponent<WorldText>();
    wagon->levelUpFx = Particles(*Child(go, "LevelUpFx"), 0.6f, false);
    GameObject* looks = Child(go, "Looks");
    auto* changer = looks->AddComponent<WagonThemeChanger>();
    // The models are added in the order of the enum's entries, while SetOutfit picks one by the
    // theme's numeric value. The two must agree: the entry at position 2 has to be the theme with
    // value 2, or the wrong model is shown.
    for (const auto& [name, theme] : EnumNames<WagonThemeType>::entries) {
        GameObject* model = Child(*looks, std::string("Model_") + std::string(name));
        changer->themeModels.push_back(model);
        // The order matters: SetOutfit fills the holders by position, so the first mesh of a set
        // goes to the body and the second to the roof.
        changer->wagonMeshes[theme] = {Child(*model, "Body")->AddComponent<MeshHolder>(),
                                       Child(*model, "Roof")->AddComponent<MeshHolder>()};
    }
    wagon->themeChanger = changer;
    return wagon;
}

void RegisterWagon() {
    if (Resources::Load(WAGON)) return;
    Resources::Register(WAGON, [](GameObject& go) { BuildWagonBody(go); });
}

}  // namespace train_templates

// Every registration first checks whether its name resolves, so a repeated call changes nothing.
void RegisterTrainBodyTemplates() {
    using namespace train_templates;
    for (const char* muzzle : {"Muzzle_Flash", "Muzzle_Smoke", "Muzzle_Spark", "Muzzle_Rocket"})
        RegisterTimedEffect(muzzle, 0.2f);
    RegisterFlameBurst();
    for (const char* gun : {"Gun_MachineGun", "Gun_Cannon", "Gun_Railgun", "Gun_Tesla", "Gun_Missile"})
        RegisterGun(gun);
    RegisterFlameGun();
    RegisterLaserGun();
    RegisterLaserBeam();
    RegisterSkillShot(FIREWORK_ROCKET, 14.0f, 0.3f, 3.0f, true);
    RegisterSkillShot(NUKE_MISSILE, 12.0f, 0.35f, 4.0f, true);
    RegisterSkillShot(SWARM_DRONE, 16.0f, 0.25f, 3.0f, true);
    RegisterDragonBall();
    RegisterWagon();
}

}  // namespace rh

namespace rh {

// The body templates go first because the builders of the train and the robots look up the wagon,
// the muzzle flash and the shots by name; in the other order a lookup could come back empty.
void RegisterTrainTemplates() {
    RegisterTrainBodyTemplates();
    RegisterTrainSceneTemplates();
}

}  // namespace rh
