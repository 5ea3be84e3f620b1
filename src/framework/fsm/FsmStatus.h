#pragma once
#include <cstdint>

namespace rh {

// Where a state machine runner stands: Stop (created, or stopped) -> Playing <-> Pause -> Stop.
enum class FsmStatus : uint8_t { Stop = 0, Pause = 1, Playing = 2 };

}  // namespace rh
