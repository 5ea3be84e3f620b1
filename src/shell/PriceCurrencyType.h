/*
 * Lists the ways to pay and pairs each with its text name, so that shared enum-name code can work
 * with them. A new value needs an entry in both places.
 */
#pragma once
// What a train head, package or offer is paid with.
#include "framework/utils/EnumNames.h"

namespace rh {

// None is 5, not 0, so a zero-initialised value means Diamond; set None explicitly where no price
// is meant.
enum class PriceCurrencyType {
    Diamond = 0,
    Iap = 1,
    Ads = 2,
    NewYearCheckIn = 3,
    FirstPurchaseReward = 4,
    None = 5,
    ComingSoon = 6,
    IngameFreeOffer = 7,
};

template <>
struct EnumNames<PriceCurrencyType> {
    static constexpr std::string_view typeName = "PriceCurrencyType";
    static constexpr EnumEntry<PriceCurrencyType> entries[] = {
        {"Diamond", PriceCurrencyType::Diamond},
        {"Iap", PriceCurrencyType::Iap},
        {"Ads", PriceCurrencyType::Ads},
        {"NewYearCheckIn", PriceCurrencyType::NewYearCheckIn},
        {"FirstPurchaseReward", PriceCurrencyType::FirstPurchaseReward},
        {"None", PriceCurrencyType::None},
        {"ComingSoon", PriceCurrencyType::ComingSoon},
        {"IngameFreeOffer", PriceCurrencyType::IngameFreeOffer},
    };
};

}  // namespace rh
