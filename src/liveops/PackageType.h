#pragma once
// How a shop package is sold: bought again and again, once, or as a subscription.
#include "framework/utils/EnumNames.h"

namespace rh {

enum class PackageType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

template <>
struct EnumNames<PackageType> {
    static constexpr std::string_view typeName = "PackageType";
    static constexpr EnumEntry<PackageType> entries[] = {
        {"Consumable", PackageType::Consumable},
        {"NonConsumable", PackageType::NonConsumable},
        {"Subscription", PackageType::Subscription},
    };
};

}  // namespace rh
