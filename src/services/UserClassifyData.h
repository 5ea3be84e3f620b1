#pragma once
// The advertising classes players are sorted into, by what they have spent and how many rewarded videos they
// watch, with each class's advertising settings. Class i is the i-th entry, counted from 0.
#include <string>
#include <vector>

#include "shell/GameData.h"

namespace rh {

struct UserClassData {
    float checkInterval = 600.0f;  // seconds of game time between two evaluations while in this class
    float requiredIapTotalAmount = 0.0f;
    int requiredVideoAdsPerInterval = 0;
    bool showInterstitial = true;
    float interstitialInterval = 30.0f;  // seconds
    bool showBanner = true;

    // Logged; true when both the purchase total and the watched videos reach this class's requirements.
    bool VerifyCondition(float totalIap, int watchedAdsCount) const;
};

class UserClassifyData : public GameData {
public:
    int startStage = 4;    // the stage from which the policy runs
    int defaultClass = 3;  // the class of a new player
    std::vector<UserClassData> userClassData;

    // Below 0 the first class, at or beyond the count the last; an empty table gives a class with the default
    // settings (and logs it once).
    const UserClassData& GetClassData(int classIndex) const;
    int MaxClassIndex() const { return static_cast<int>(userClassData.size()) - 1; }
};

}  // namespace rh
