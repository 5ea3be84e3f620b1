#pragma once
// The battle modes and mini-games the game can run.
namespace rh {

enum class GameMode {
    Normal = 0,
    BossHunt = 1,
    RescueCitizen = 2,
    ZombieCapture = 3,
    Raid = 4,
    SurvivalCamp = 5,
    Expedition = 6,
    TrafficEscape = 7,
};

}  // namespace rh
