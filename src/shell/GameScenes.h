#pragma once
// The game's scenes, registered with the engine by name, and the one the program starts with.
#include <string>

namespace rh {

void RegisterGameScenes();
const std::string& FirstSceneName();

}  // namespace rh
