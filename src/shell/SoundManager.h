#pragma once
// Sound effects and music by sound-type name, with the player's sound, music and vibration switches.
// A scene-wide singleton made from the template "SoundManager"; the sounds themselves arrive with the
// sound features.
#include <string>

#include "framework/singleton/Singleton.h"

namespace rh {

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr SingletonAttribute kSingleton{"SoundManager", true};
    void Initialize() { isInitialized = true; }
    // Plays the effect of this sound type once (nothing until the sound feature lands).
    void PlayOneShot(const std::string& soundType, float volumeScale = 1.0f) {
        (void)soundType;
        (void)volumeScale;
    }
    bool isInitialized = false;
};

}  // namespace rh
