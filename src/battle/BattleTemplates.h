#pragma once
// The battle's templates, built in code as the authored ones would be: every zombie and boss of every zombie
// theme, the projectiles the guns and ranged zombies fire, and the effects and floating texts of hits and
// kills. The state graphs and animator controllers they share are built once.
//
// Call RegisterBattleTemplates before a battle spawns anything; a template already registered under its name
// is kept (pools hold on to their templates for the whole run).
#include <memory>
#include <string>
#include <vector>

#include "shell/ZombieData.h"

namespace rh {

class FiniteStateMachine;

namespace battle_templates {
// Layers of the battle (project settings).
constexpr int ALLY_LAYER = 6;
constexpr int ENEMY_LAYER = 7;
constexpr int ENVIRONMENT_LAYER = 8;
constexpr int PROJECTILE_LAYER = 9;
constexpr int BARRIER_LAYER = 10;

// Effect and text templates.
constexpr const char* DAMAGE_TEXT = "FlyText_Damage";
constexpr const char* GOLD_TEXT = "FlyText_Gold";
constexpr const char* CRITICAL_HIT_VFX = "Vfx_CriticalHit";
constexpr const char* ZOMBIE_HIT_VFX = "Vfx_ZombieHit";
constexpr const char* ZOMBIE_ATTACK_VFX = "Vfx_ZombieAttack";
constexpr const char* ZOMBIE_DISAPPEAR_VFX = "Vfx_ZombieDisappear";
constexpr const char* PROJECTILE_HIT_VFX = "Vfx_ProjectileHit";
// Projectile templates.
constexpr const char* BULLET = "Bullet_Small";
constexpr const char* CANNON_SHELL = "Shell_Cannon";
constexpr const char* RAIL_BOLT = "Bolt_Rail";
constexpr const char* TESLA_ORB = "Orb_Tesla";
constexpr const char* HOMING_MISSILE = "Missile_Homing";
// The shot of ranged zombies.
constexpr const char* ZOMBIE_SHOT = BULLET;

// The train: the pooled wagon, the guns of the wagon table and the two special guns, their shots, beams and
// muzzle effects, the head skills' shots, the train scene object with every head and tail, and the robots of
// the pet table.
constexpr const char* WAGON = "Wagon";
constexpr const char* TRAIN = "Train";
constexpr const char* FLAME_GUN = "Gun_Flame";
constexpr const char* LASER_GUN = "Gun_Laser";
constexpr const char* LASER_BEAM = "Beam_Laser";
constexpr const char* FLAME_BURST = "Flame_Burst";
constexpr const char* FIREWORK_ROCKET = "Rocket_Firework";
constexpr const char* NUKE_MISSILE = "Missile_Nuke";
constexpr const char* SWARM_DRONE = "Drone_Swarm";
constexpr const char* DRAGON_BALL = "Ball_Dragon";
constexpr const char* ROBOT_SHOT = BULLET;
}  // namespace battle_templates

// Names the battle's layers and keeps projectiles from reporting contacts with each other.
void ApplyBattlePhysicsSettings();

// Registers the templates of these zombie themes, the projectiles and the effects.
void RegisterBattleTemplates(const std::vector<ZombieData>& themes);
// The same with the themes of the content folder (zombies/ZombieData.json).
void RegisterBattleTemplates();

// The train's templates (called by RegisterBattleTemplates; the pet and head tables are read from the game
// manager when a robot or the train is built).
void RegisterTrainTemplates();

// The shared graphs: a zombie walks to the barrier and attacks it; a boss the same on its own steps.
std::shared_ptr<FiniteStateMachine> ZombieStateMachine();
std::shared_ptr<FiniteStateMachine> BossStateMachine();

}  // namespace rh
