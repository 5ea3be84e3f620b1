#pragma once
// Colour of one chip cell of a chip piece; `None` marks an empty cell.
#include <cstdint>

namespace rh {

enum class ChipType : uint8_t { None = 0, Red = 1, Yellow = 2, Green = 3, Blue = 4, Purple = 5 };

}  // namespace rh
