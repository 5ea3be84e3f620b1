#pragma once
// The contract between AdManager and the module that talks to an advertising service.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Secret.h"
#include "services/AdsConfig.h"

namespace rh {

class AdManager;

class IAdsModule {
public:
    using Callback = std::function<void()>;
    virtual ~IAdsModule() = default;
    // Starts the service; the module calls manager.OnAdsModuleInitialized() once it is ready.
    virtual void Init(AdManager& manager, const std::map<AdsType, std::string>& androidUnitIds,
                      const std::map<AdsType, std::string>& iosUnitIds, const std::vector<Secret>& extras) = 0;
    // The pre-bid network of the running platform; an empty app id means none.
    virtual void InitPreBid(const std::string& appId, const std::map<AdsType, std::string>& unitIds) = 0;

    virtual bool IsInterstitalAdsLoaded() = 0;
    // False when none is ready. Otherwise `onClosed` runs once, when the advertisement closes or fails to show.
    virtual bool ShowInterAds(Callback onClosed) = 0;
    virtual void CheckLoadInter() = 0;

    virtual void InitializeBannerAds() = 0;
    virtual void ShowBanner(BannerPos position) = 0;
    virtual void HideBanner(BannerPos position) = 0;

    virtual bool IsRewardAdsLoaded() = 0;
    // False when none is ready. Otherwise exactly one of the two runs, once: `onClose` when the video paid its
    // reward, `onSkip` when it was closed early or failed to show.
    virtual bool ShowRewardAds(Callback onClose, Callback onSkip) = 0;
    virtual void CheckLoadReward() = 0;

    virtual bool IsAppOpenAdsLoaded() = 0;
    virtual bool ShowAppOpenAds(Callback onClosed) = 0;
    virtual void CheckLoadOpenAds() = 0;

    virtual void ShowMRec(MRecPos position) = 0;
    virtual void HideMRec() = 0;
};

}  // namespace rh
