#pragma once
// The kinds of reward items. Stored as one byte.
#include <cstdint>

namespace rh {

enum class ItemType : uint8_t {
    Gold = 0,
    Diamond = 1,
    PetShard = 2,
    BossHuntKey = 3,
    RescueKey = 4,
    WeaponShard = 5,
    NoAds = 6,
    DiceRollTurn = 7,
    EventCoin = 8,
    Empty = 9,
    TrainTicket = 10,
    TrainHead = 11,
    LNYPass = 12,
    ZombieDNA = 13,
    CaptureEnergy = 14,
    ZombieDNABonus = 15,
    CaptureEnergyMax = 16,
    CoreItem = 17,
    CoreExp = 18,
    Chip = 19,
    TrafficEscapeEnergy = 20,
    TrafficEscapeEnergyMax = 21,
    ChipBonus = 22,
    EnergyCube = 23,
    ExpeditionKey = 24,
    CoreBonusLevel = 25,
    ExtraFuel = 26,
    ChipSummon = 27,
    SpringPass = 28,
    MembershipSubscription = 29,
    QuickSweepMission = 30,
    IdleRewardBonus = 31,
    AutoBooster = 32,
    AutoBoosterLevelUp = 33,
};

}  // namespace rh
