#pragma once
// A music clip placed in a scene: plays its authored music type once over the background music, which then
// comes back.
#include <string>

#include "engine/core/Component.h"
#include "shell/SoundManager.h"

namespace rh {

class MusicPlayer : public Component {
public:
    std::string musicType;

    void PlayMusic() {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(musicType);
    }
};

}  // namespace rh
