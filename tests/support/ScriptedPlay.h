#pragma once
// Lets the scripted player play the running game frame by frame, the way a headless run does.
#include "ScriptedPlayer.h"
#include "support/GameDriver.h"

namespace rh::test {

// Runs up to `frames` frames while `going()` holds before each, the player looking at the screen after each.
template <class Going>
void PlayFrames(GameDriver& driver, ScriptedPlayer& player, int frames, Going&& going) {
    for (int i = 0; i < frames && going(); ++i) {
        driver.AdvanceFrames(1);
        player.AfterFrame(static_cast<float>(GameDriver::FRAME_SECONDS));
    }
}

// Plays `seconds` of game time.
inline void PlayFor(GameDriver& driver, ScriptedPlayer& player, double seconds) {
    PlayFrames(driver, player, static_cast<int>(seconds / GameDriver::FRAME_SECONDS), [] { return true; });
}

}  // namespace rh::test
