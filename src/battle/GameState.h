#pragma once
// Where the battle controller stands: before the first level, while a level (or another mode) runs, and
// between the end of a level and the start of the next. Stored as one byte.
#include <cstdint>

namespace rh {

enum class GameState : uint8_t { PreBattle = 0, Battle = 1, GameOver = 2 };

}  // namespace rh
