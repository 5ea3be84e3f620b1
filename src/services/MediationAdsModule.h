#pragma once
// The ad module over the platform's advertising mediation service (AdsMediation), with the pre-bid network
// that bids before the first interstitial, rewarded and banner request.
//
// Every stored callback runs at most once per advertisement: the first closing notice (hidden or display
// failure) takes it, and a later or repeated notice for the same advertisement finds nothing to run.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/AdsMediation.h"
#include "services/IAdsModule.h"

namespace rh {

class MediationAdsModule : public IAdsModule {
public:
    // The mediation platform's name in revenue reports.
    static constexpr const char* PLATFORM_NAME = "Mediation";
    static constexpr const char* REVENUE_CURRENCY = "USD";

    void Init(AdManager& manager, const std::map<AdsType, std::string>& androidUnitIds,
              const std::map<AdsType, std::string>& iosUnitIds, const std::vector<Secret>& extras) override;
    void InitPreBid(const std::string& appId, const std::map<AdsType, std::string>& unitIds) override;

    bool IsInterstitalAdsLoaded() override;
    bool ShowInterAds(Callback onClosed) override;
    void CheckLoadInter() override;

    void InitializeBannerAds() override;
    void ShowBanner(BannerPos position) override;
    void HideBanner(BannerPos position) override;

    bool IsRewardAdsLoaded() override;
    bool ShowRewardAds(Callback onClose, Callback onSkip) override;
    void CheckLoadReward() override;

    bool IsAppOpenAdsLoaded() override;
    bool ShowAppOpenAds(Callback onClosed) override;
    void CheckLoadOpenAds() override;

    void ShowMRec(MRecPos position) override;
    void HideMRec() override;

    // The unit identifiers of the running platform.
    const std::map<AdsType, std::string>& unitIds() const { return unitIds_; }
    std::string UnitId(AdsType type) const;
    static AdViewPosition BannerPosition(BannerPos position);
    static AdViewPosition MRecPosition(MRecPos position);

    // The current rewarded video has paid.
    bool IsRewarded = false;
    bool IsFirstLoadInter = true;
    bool IsFirstLoadReward = true;

private:
    void OnServiceInitialized();
    void SubscribeToNotices();
    void OnInterClosed();
    void OnRewardClosed();
    void OnAppOpenClosed();
    void OnRevenue(const AdRevenueInfo& info);
    void CreateBanner();
    // Loads a full-screen unit, the first time through the pre-bid network when it has a slot for it.
    void LoadWithPreBid(AdFormat format, AdsType type, bool& isFirstLoad, int width, int height);
    std::string PreBidSlot(AdsType type) const;
    AdManager* manager() const { return manager_.Get(); }

    Ref<AdManager> manager_;
    std::map<AdsType, std::string> unitIds_;
    std::string preBidAppId_;
    std::map<AdsType, std::string> preBidUnitIds_;
    Callback onInterAdsClosed_;
    Callback onRewardAdsClosed_;
    Callback onRewardAdsSkip_;
    Callback onAppOpenAdsClosed_;
    // An advertisement of that format is on screen and has not closed yet.
    bool interShowing_ = false;
    bool rewardShowing_ = false;
    bool appOpenShowing_ = false;
    bool bannerInitialized_ = false;
    bool bannerCreated_ = false;
    bool bannerWanted_ = false;
    BannerPos bannerWantedPos_ = BannerPos::Bottom;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rh
