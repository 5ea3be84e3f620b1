#pragma once
// A sound effect placed in a scene: buttons and animation events call it to play its authored sound type.
#include <string>

#include "engine/core/Component.h"
#include "shell/SoundManager.h"

namespace rh {

class SoundFxPlayer : public Component {
public:
    std::string soundType;
    float volumeScale = 1.0f;

    void PlayOneShot() {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(soundType, volumeScale);
    }
    void PlayManyShot(int count) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayManyShot(soundType, count, volumeScale);
    }
};

}  // namespace rh
