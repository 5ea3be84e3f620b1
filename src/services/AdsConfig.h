#pragma once
// The advertising policy and the ad network set-up of AdManager.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Secret.h"

namespace rh {

enum class AdsType { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3, MRec = 4 };
enum class BannerPos { Top = 0, Bottom = 1, Left = 2, Right = 3 };
enum class MRecPos {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    Centered = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
// Only Mediation has a module.
enum class AdsModuleType { Mediation = 0, OtherMediation = 1, PreBid = 2 };

const char* ToString(AdsType type);

struct AdsConfig {
    bool isTestAds = false;
    // Background loading. Start-up holds it off until the configuration is applied.
    bool checkLoadAds = true;
    float checkLoadAdsInterval = 5.0f;  // seconds of real time
    bool shouldShowBanner = true;
    BannerPos bannerPos = BannerPos::Bottom;
    Color bannerBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool shouldShowAppOpen = true;
    float appOpenAdsInterval = 30.0f;  // least seconds between two app-open advertisements on return
    bool showOpenAdsAfterRewardInter = false;
    bool shouldShowInter = true;
    float interAdsIntervalTime = 30.0f;  // gap after an interstitial
    float interAfterRewardTime = 30.0f;  // gap after a rewarded video that paid
    bool isShowInterWhenNoReward = false;
    int rewardReplaceInterCount = 5;  // interstitials in a row before one is swapped for a rewarded video
    bool shouldShowMRec = false;
    MRecPos mRecPos = MRecPos::BottomCenter;
};

struct AdsNetworkConfig {
    AdsModuleType adsModule = AdsModuleType::Mediation;
    // Keys for the ad services; the first is the mediation service's account key.
    std::vector<Secret> extras;
};

}  // namespace rh
