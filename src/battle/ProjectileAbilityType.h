/*
 * Gives each effect its own bit, so that several fit in one int, and names them for EnumNames.
 */
#pragma once
// Special effects of a projectile, as bit flags.
#include "framework/utils/EnumNames.h"

namespace rh {

// Exploding with Bouncing is 1 | 4 = 5. Normal has no bit, so it is found by comparing the whole
// value.
enum class ProjectileAbilityType { Normal = 0, Exploding = 1, Piercing = 2, Bouncing = 4 };

template <>
struct EnumNames<ProjectileAbilityType> {
    static constexpr std::string_view typeName = "ProjectileAbilityType";
    static constexpr bool isFlags = true;
    static constexpr EnumEntry<ProjectileAbilityType> entries[] = {
        {"Normal", ProjectileAbilityType::Normal},
        {"Exploding", ProjectileAbilityType::Exploding},
        {"Piercing", ProjectileAbilityType::Piercing},
        {"Bouncing", ProjectileAbilityType::Bouncing},
    };
};

}  // namespace rh
