#pragma once
// Chip colour flags of the chip piece collection's filter.
namespace rh {

enum class ChipFilter { Red = 1, Yellow = 2, Green = 4, Purple = 8, All = 15 };

constexpr ChipFilter operator|(ChipFilter a, ChipFilter b) {
    return static_cast<ChipFilter>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ChipFilter operator&(ChipFilter a, ChipFilter b) {
    return static_cast<ChipFilter>(static_cast<int>(a) & static_cast<int>(b));
}

}  // namespace rh
