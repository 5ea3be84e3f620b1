#pragma once
#include <cstdint>

namespace rh {

// The rooms of the train station.
enum class TrainStationMode : int32_t { ZombieLab = 0, ZombieCapture = 1, Core = 2, ChipSocket = 3 };

}  // namespace rh
