/*
 * Gives each enemy kind a fixed number and a text name. The level's spawn rates are keyed by these
 * values, and GameController uses the drawn kind to find both the zombie template and the enemy
 * row. The name table lets the shared enum helpers pair a value with its spelling.
 */
#pragma once
// The kinds of zombies and bosses; each has one row of the enemy sheet. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class EnemyType : uint8_t {
    // Values run without gaps from 0 to 25 and are written out, so inserting a kind in the middle
    // would renumber nothing by itself but must not reuse a number.
    ZombieSmall1 = 0,
    ZombieSmall2 = 1,
    ZombieSmall3 = 2,
    ZombieNormal1 = 3,
    ZombieNormal2 = 4,
    ZombieNormal3 = 5,
    ZombieNormal4 = 6,
    ZombieFast1 = 7,
    ZombieFast2 = 8,
    ZombieFast3 = 9,
    ZombieBig1 = 10,
    ZombieBig2 = 11,
    ZombieBig3 = 12,
    ZombieRanger1 = 13,
    ZombieRanger2 = 14,
    ZombieRanger3 = 15,
    ZombieArmored1 = 16,
    ZombieArmored2 = 17,
    ZombieArmored3 = 18,
    ZombieGiant1 = 19,
    ZombieGiant2 = 20,
    ZombieGiant3 = 21,
    ZombieElite1 = 22,
    // GameController takes the Boss1 row for a boss whichever boss template it draws.
    Boss1 = 23,
    Boss2 = 24,
    Boss3 = 25,
};

template <>
struct EnumNames<EnemyType> {
    static constexpr std::string_view typeName = "EnemyType";
    // Kept in step with the enum by hand: the compiler does not report a value that has no entry
    // here.
    static constexpr EnumEntry<EnemyType> entries[] = {
        {"ZombieSmall1", EnemyType::ZombieSmall1},
        {"ZombieSmall2", EnemyType::ZombieSmall2},
        {"ZombieSmall3", EnemyType::ZombieSmall3},
        {"ZombieNormal1", EnemyType::ZombieNormal1},
        {"ZombieNormal2", EnemyType::ZombieNormal2},
        {"ZombieNormal3", EnemyType::ZombieNormal3},
        {"ZombieNormal4", EnemyType::ZombieNormal4},
        {"ZombieFast1", EnemyType::ZombieFast1},
        {"ZombieFast2", EnemyType::ZombieFast2},
        {"ZombieFast3", EnemyType::ZombieFast3},
        {"ZombieBig1", EnemyType::ZombieBig1},
        {"ZombieBig2", EnemyType::ZombieBig2},
        {"ZombieBig3", EnemyType::ZombieBig3},
        {"ZombieRanger1", EnemyType::ZombieRanger1},
        {"ZombieRanger2", EnemyType::ZombieRanger2},
        {"ZombieRanger3", EnemyType::ZombieRanger3},
        {"ZombieArmored1", EnemyType::ZombieArmored1},
        {"ZombieArmored2", EnemyType::ZombieArmored2},
        {"ZombieArmored3", EnemyType::ZombieArmored3},
        {"ZombieGiant1", EnemyType::ZombieGiant1},
        {"ZombieGiant2", EnemyType::ZombieGiant2},
        {"ZombieGiant3", EnemyType::ZombieGiant3},
        {"ZombieElite1", EnemyType::ZombieElite1},
        {"Boss1", EnemyType::Boss1},
        {"Boss2", EnemyType::Boss2},
        {"Boss3", EnemyType::Boss3},
    };
};

}  // namespace rh
