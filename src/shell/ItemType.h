/*
 * Gives the kinds of reward item fixed one-byte numbers and pairs each with a text name. The enum
 * carries the numbers, and the EnumNames specialisation below carries the names through which text
 * can be turned into a value and back. The two lists are separate and have to be kept in step by
 * hand.
 */
#pragma once
// The kinds of reward items (currencies, keys, shards, energies, passes). Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

// The numbers are written out and run from 0 to 33 without a gap, so a new kind takes 34.
// Renumbering an existing kind would change the meaning of any byte already stored, so additions
// belong at the end.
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
    // Empty is 9, not 0: a zero-initialised ItemType is Gold, so "no reward" has to be set
    // explicitly.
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

template <>
struct EnumNames<ItemType> {
    static constexpr std::string_view typeName = "ItemType";
    // Nothing makes the compiler compare this table with the enum. A kind added above without a
    // row here still builds but has no name to be found by, and renaming an enumerator does not
    // change its string.
    static constexpr EnumEntry<ItemType> entries[] = {
        {"Gold", ItemType::Gold},
        {"Diamond", ItemType::Diamond},
        {"PetShard", ItemType::PetShard},
        {"BossHuntKey", ItemType::BossHuntKey},
        {"RescueKey", ItemType::RescueKey},
        {"WeaponShard", ItemType::WeaponShard},
        {"NoAds", ItemType::NoAds},
        {"DiceRollTurn", ItemType::DiceRollTurn},
        {"EventCoin", ItemType::EventCoin},
        {"Empty", ItemType::Empty},
        {"TrainTicket", ItemType::TrainTicket},
        {"TrainHead", ItemType::TrainHead},
        {"LNYPass", ItemType::LNYPass},
        {"ZombieDNA", ItemType::ZombieDNA},
        {"CaptureEnergy", ItemType::CaptureEnergy},
        {"ZombieDNABonus", ItemType::ZombieDNABonus},
        {"CaptureEnergyMax", ItemType::CaptureEnergyMax},
        {"CoreItem", ItemType::CoreItem},
        {"CoreExp", ItemType::CoreExp},
        {"Chip", ItemType::Chip},
        {"TrafficEscapeEnergy", ItemType::TrafficEscapeEnergy},
        {"TrafficEscapeEnergyMax", ItemType::TrafficEscapeEnergyMax},
        {"ChipBonus", ItemType::ChipBonus},
        {"EnergyCube", ItemType::EnergyCube},
        {"ExpeditionKey", ItemType::ExpeditionKey},
        {"CoreBonusLevel", ItemType::CoreBonusLevel},
        {"ExtraFuel", ItemType::ExtraFuel},
        {"ChipSummon", ItemType::ChipSummon},
        {"SpringPass", ItemType::SpringPass},
        {"MembershipSubscription", ItemType::MembershipSubscription},
        {"QuickSweepMission", ItemType::QuickSweepMission},
        {"IdleRewardBonus", ItemType::IdleRewardBonus},
        {"AutoBooster", ItemType::AutoBooster},
        {"AutoBoosterLevelUp", ItemType::AutoBoosterLevelUp},
    };
};

}  // namespace rh
