#pragma once
// Rarity flags of the chip piece collection's filter.
namespace rh {

enum class RarityFilter { Common = 1, Uncommon = 2, Rare = 4, Epic = 8, Legendary = 16, All = 31 };

constexpr RarityFilter operator|(RarityFilter a, RarityFilter b) {
    return static_cast<RarityFilter>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RarityFilter operator&(RarityFilter a, RarityFilter b) {
    return static_cast<RarityFilter>(static_cast<int>(a) & static_cast<int>(b));
}

}  // namespace rh
