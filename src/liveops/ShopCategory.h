/*
 * Names the groups that shop packages are sorted into and supplies their text names; ShopData uses
 * the values as map keys, so their numeric order is also the map's order.
 */
#pragma once
// The shop page or offer group a package belongs to.
#include "framework/utils/EnumNames.h"

namespace rh {

enum class ShopCategory {
    Summon = 0,
    Package = 1,
    Gem = 2,
    Gold = 3,
    Special = 4,
    SpecialOffer = 5,
    NewYearEvSpecialOffer = 6,
    BigBoyTrainOffer = 7,
    MembershipSubscription = 8,
    // Set well apart from the run 0 to 8, and the category a ShopPackageData has until one is
    // assigned.
    Other = 127,
};

template <>
struct EnumNames<ShopCategory> {
    static constexpr std::string_view typeName = "ShopCategory";
    // A new category needs a row here as well as an enumerator above.
    static constexpr EnumEntry<ShopCategory> entries[] = {
        {"Summon", ShopCategory::Summon},
        {"Package", ShopCategory::Package},
        {"Gem", ShopCategory::Gem},
        {"Gold", ShopCategory::Gold},
        {"Special", ShopCategory::Special},
        {"SpecialOffer", ShopCategory::SpecialOffer},
        {"NewYearEvSpecialOffer", ShopCategory::NewYearEvSpecialOffer},
        {"BigBoyTrainOffer", ShopCategory::BigBoyTrainOffer},
        {"MembershipSubscription", ShopCategory::MembershipSubscription},
        {"Other", ShopCategory::Other},
    };
};

}  // namespace rh
