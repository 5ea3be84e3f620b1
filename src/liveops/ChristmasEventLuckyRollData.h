#pragma once
// The Christmas lucky-roll table's advertisement allowance; the board and its rewards come with the event.
#include "services/IRemoteConfigGetter.h"
#include "shell/GameData.h"

namespace rh {

class ChristmasEventLuckyRollData : public GameData, public IRemoteConfigGetter {
public:
    // How many rewarded advertisements a day may each give dice.
    int maxAdsGetDice = 3;
    void GetRemoteConfig() override;
};

}  // namespace rh
