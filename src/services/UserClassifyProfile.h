#pragma once
// The player's saved advertising class, as an integer under "user_class" in the settings store; a new player
// starts in the class table's default class.
#include "shell/IProfile.h"

namespace rh {

class UserClassifyProfile : public IProfile {
public:
    static constexpr const char* USER_CLASS = "user_class";

    int classIndex = 0;

    void Save() override;
    void Load() override;
};

}  // namespace rh
