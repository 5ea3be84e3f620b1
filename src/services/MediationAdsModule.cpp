/*
 * Runs full-screen ads, banners and medium rectangles through the AdsMediation service and passes
 * revenue, full-screen starts and closings on to AdManager. Init picks the platform's unit
 * identifiers, registers the listeners and then starts the service, whose completion notice leads
 * to the app-open load check. A successful Show call keeps the caller's callback and raises a
 * showing flag; the closing notice lowers the flag, runs the callback and then tells AdManager. A
 * pre-bid answer is attached to its unit before the load or view creation that follows, so
 * InitPreBid has to come before a request that is meant to use its slots.
 */
#include "services/MediationAdsModule.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "framework/utils/DeviceUtils.h"
#include "services/AdManager.h"

namespace rh {

namespace {

// A notice handler that does nothing once the module has gone.
template <class F>
auto Guard(const std::shared_ptr<bool>& alive, F fn) {
    // Holds only a weak reference, so a handler kept by the service does not prolong the life of
    // alive_. Once the module is destroyed, expired() is true and fn, which may hold a raw this,
    // is not entered. The generic arguments let the same wrapper serve notices with no, one or two
    // parameters.
    return [life = std::weak_ptr<bool>(alive), fn = std::move(fn)](const auto&... args) {
        if (!life.expired()) fn(args...);
    };
}

// An empty callback is skipped, so callers of the Show methods may pass none.
void Run(IAdsModule::Callback callback) {
    if (callback) callback();
}

// The size named in the pre-bid request for both interstitial and rewarded slots; a plain Load
// does not use it.
constexpr int VIDEO_WIDTH = 320;
constexpr int VIDEO_HEIGHT = 480;

}  // namespace

// Only the first entry of extras is read, as the account key; with an empty list the settings keep
// their default. The manager pointer is read again through manager() at each use and tested for
// null there.
void MediationAdsModule::Init(AdManager& manager, const std::map<AdsType, std::string>& androidUnitIds,
                              const std::map<AdsType, std::string>& iosUnitIds, const std::vector<Secret>& extras) {
    manager_ = &manager;
    unitIds_ = Platform::IsIOS() ? iosUnitIds : androidUnitIds;
    Log::Info("MediationAdsModule Init");
    AdsMediationSettings settings;
    if (!extras.empty()) settings.accountKey = extras.front();
    settings.testMode = manager.adsConfig.isTestAds;
    settings.local = manager.localAdsBehaviour;
    // The listeners go in before Initialize, so a notice raised during start-up already has its
    // handler.
    SubscribeToNotices();
    AdsMediation::Service().Initialize(settings, Guard(alive_, [this] { OnServiceInitialized(); }));
}

// Only the app-open format is considered for loading here, and before AdManager hears that the
// module is ready. Interstitial and rewarded loads wait for calls to CheckLoadInter and
// CheckLoadReward.
void MediationAdsModule::OnServiceInitialized() {
    AdManager* ads = manager();
    if (!ads) return;
    if (ads->adsConfig.isTestAds) AdsMediation::Service().ShowDebugger();
    CheckLoadOpenAds();
    ads->OnAdsModuleInitialized();
}

// The identifier and slots are stored even when the identifier is blank: PreBidSlot repeats the
// same blank test and then reports no slot, which turns pre-bidding off for every format.
void MediationAdsModule::InitPreBid(const std::string& appId, const std::map<AdsType, std::string>& unitIds) {
    preBidAppId_ = appId;
    preBidUnitIds_ = unitIds;
    if (appId.find_first_not_of(" \t\r\n") == std::string::npos) return;
    const AdManager* ads = manager();
    // The test flag comes from the manager, so Init has to run first for isTestAds to count;
    // without a manager, false is passed.
    AdsMediation::Service().StartPreBid(appId, ads && ads->adsConfig.isTestAds);
}

// A type without an entry gives an empty string, which the readiness, load and view checks take to
// mean that the format is not configured.
std::string MediationAdsModule::UnitId(AdsType type) const {
    auto it = unitIds_.find(type);
    return it == unitIds_.end() ? std::string() : it->second;
}

// An empty result sends the caller down the path without pre-bidding. It is given when the
// identifier is blank, for example two spaces, or when the type has no slot.
std::string MediationAdsModule::PreBidSlot(AdsType type) const {
    if (preBidAppId_.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    auto it = preBidUnitIds_.find(type);
    return it == preBidUnitIds_.end() ? std::string() : it->second;
}

// Load failures are only logged, with no retry, so another attempt needs a new call to the
// matching CheckLoad method. Handlers that reach into the module capture this and depend on Guard
// for its lifetime.
void MediationAdsModule::SubscribeToNotices() {
    IAdsMediation& service = AdsMediation::Service();
    // One guarded handler is copied into all five listeners; OnRevenue tells the formats apart by
    // info.format.
    auto revenue = Guard(alive_, [this](const AdRevenueInfo& info) { OnRevenue(info); });

    AdsFormatListener inter;
    inter.onLoaded = Guard(alive_, [](const std::string& unit) { Log::Infof("Interstitial loaded: {}", unit); });
    inter.onLoadFailed = Guard(alive_, [](const std::string& unit, const std::string& message) {
        Log::Warningf("OnInterstitial Failed {} {}", unit, message);
    });
    inter.onDisplayFailed = Guard(alive_, [this](const std::string& unit, const std::string& message) {
        Log::Warningf("Interstitial display failed: {} {}", unit, message);
        OnInterClosed();
    });
    inter.onHidden = Guard(alive_, [this](const std::string&) { OnInterClosed(); });
    inter.onClicked = Guard(alive_, [](const std::string& unit) { Log::Infof("Interstitial clicked: {}", unit); });
    inter.onRevenuePaid = revenue;
    service.SetListener(AdFormat::Interstitial, std::move(inter));

    AdsFormatListener reward;
    reward.onLoaded = Guard(alive_, [](const std::string& unit) { Log::Infof("Rewarded video loaded: {}", unit); });
    reward.onLoadFailed = Guard(alive_, [](const std::string& unit, const std::string& message) {
        Log::Warningf("OnRewardedAdFailedEvent {} {}", unit, message);
    });
    reward.onDisplayFailed = Guard(alive_, [this](const std::string& unit, const std::string& message) {
        Log::Warningf("Rewarded video display failed: {} {}", unit, message);
        OnRewardClosed();
    });
    reward.onHidden = Guard(alive_, [this](const std::string&) { OnRewardClosed(); });
    reward.onClicked = Guard(alive_, [](const std::string& unit) { Log::Infof("Rewarded video clicked: {}", unit); });
    // The notice only marks the video as rewarded; the caller's callback waits for OnRewardClosed.
    // A reward notice arriving after the close finds rewardShowing_ false and is dropped, so it
    // cannot count for another video.
    reward.onRewardReceived = Guard(alive_, [this](const std::string&) {
        if (rewardShowing_) IsRewarded = true;
    });
    reward.onRevenuePaid = revenue;
    service.SetListener(AdFormat::Rewarded, std::move(reward));

    AdsFormatListener appOpen;
    appOpen.onLoaded = Guard(alive_, [](const std::string& unit) { Log::Infof("App-open ad loaded: {}", unit); });
    appOpen.onLoadFailed = Guard(alive_, [](const std::string& unit, const std::string& message) {
        Log::Warningf("On AppOpen Ads Load Failed {} {}", unit, message);
    });
    appOpen.onHidden = Guard(alive_, [this](const std::string&) { OnAppOpenClosed(); });
    // A display failure ends the advertisement like a close: the game goes on.
    appOpen.onDisplayFailed = Guard(alive_, [this](const std::string& unit, const std::string& message) {
        Log::Warningf("App-open ad display failed: {} {}", unit, message);
        OnAppOpenClosed();
    });
    appOpen.onRevenuePaid = revenue;
    service.SetListener(AdFormat::AppOpen, std::move(appOpen));

    // The banner listens for revenue alone: its creation and visibility follow from calls to this
    // class, not from notices.
    AdsFormatListener banner;
    banner.onRevenuePaid = revenue;
    service.SetListener(AdFormat::Banner, std::move(banner));

    AdsFormatListener mrec;
    mrec.onRevenuePaid = revenue;
    mrec.onLoaded = Guard(alive_, [](const std::string& unit) { Log::Infof("MRec loaded: {}", unit); });
    mrec.onLoadFailed = Guard(alive_, [](const std::string&, const std::string& message) {
        Log::Warningf("OnMRecAdLoadFailedEvent {}", message);
    });
    mrec.onClicked = Guard(alive_, [](const std::string& unit) { Log::Infof("MRec clicked: {}", unit); });
    service.SetListener(AdFormat::MRec, std::move(mrec));
}

// The revenue figure is passed on unconverted under the fixed REVENUE_CURRENCY, and is dropped
// when there is no manager.
void MediationAdsModule::OnRevenue(const AdRevenueInfo& info) {
    if (AdManager* ads = manager()) {
        ads->OnAdsRevPaid(PLATFORM_NAME, info.networkName, info.placement, REVENUE_CURRENCY, ToString(info.format),
                          info.adUnitId, info.revenue);
    }
}

// Interstitial.

bool MediationAdsModule::IsInterstitalAdsLoaded() {
    // The empty test comes first, so the service is not asked about a unit that is not configured.
    // The rewarded and app-open checks work the same way.
    const std::string unit = UnitId(AdsType::Interstitial);
    return !unit.empty() && AdsMediation::Service().IsReady(AdFormat::Interstitial, unit);
}

// On false, onClosed is neither stored nor run, so the caller has to carry on by itself.
bool MediationAdsModule::ShowInterAds(Callback onClosed) {
    if (!IsInterstitalAdsLoaded()) return false;
    AdsMediation::Service().Show(AdFormat::Interstitial, UnitId(AdsType::Interstitial), "");
    onInterAdsClosed_ = std::move(onClosed);
    interShowing_ = true;
    if (AdManager* ads = manager()) ads->OnInterStarted();
    return true;
}

void MediationAdsModule::OnInterClosed() {
    if (!interShowing_) return;  // a late or repeated notice of an advertisement already closed
    interShowing_ = false;
    // The member is emptied and the flag lowered before the caller's code runs, so a callback that
    // shows another interstitial can store its own callback without having it wiped afterwards.
    Run(std::exchange(onInterAdsClosed_, nullptr));
    if (AdManager* ads = manager()) ads->OnInterClosed();
}

void MediationAdsModule::CheckLoadInter() {
    const AdManager* ads = manager();
    if (!ads || UnitId(AdsType::Interstitial).empty() || IsInterstitalAdsLoaded()) return;
    // Either setting is enough to load; the load is skipped only when both are off.
    if (!ads->adsConfig.shouldShowInter && !ads->adsConfig.isShowInterWhenNoReward) return;
    LoadWithPreBid(AdFormat::Interstitial, AdsType::Interstitial, IsFirstLoadInter, VIDEO_WIDTH, VIDEO_HEIGHT);
}

// isFirstLoad refers to the caller's own member, so interstitial and rewarded each spend their
// first pre-bid separately. A missing slot leaves the flag raised, so a slot supplied later by
// InitPreBid is still used at the next load.
void MediationAdsModule::LoadWithPreBid(AdFormat format, AdsType type, bool& isFirstLoad, int width, int height) {
    const std::string unit = UnitId(type);
    const std::string slot = PreBidSlot(type);
    if (!isFirstLoad || slot.empty()) {
        AdsMediation::Service().Load(format, unit);
        return;
    }
    // Lowered before the request rather than in the answer, so a second load check while the bid
    // is pending takes the plain Load path instead of asking for another bid.
    isFirstLoad = false;
    AdsMediation::Service().RequestPreBid(
        slot, width, height, Guard(alive_, [format, unit](const PreBidAnswer& answer) {
            IAdsMediation& service = AdsMediation::Service();
            // A failed bid still leads to a load. The response or error is set first, so that it
            // is in place when Load starts.
            if (answer.ok) {
                service.SetLocalExtraParameter(unit, IAdsMediation::PRE_BID_RESPONSE_KEY, answer.response);
            } else {
                service.SetLocalExtraParameter(unit, IAdsMediation::PRE_BID_ERROR_KEY, answer.error);
            }
            service.Load(format, unit);
        }));
}

// Rewarded video.

bool MediationAdsModule::IsRewardAdsLoaded() {
    const std::string unit = UnitId(AdsType::Rewarded);
    return !unit.empty() && AdsMediation::Service().IsReady(AdFormat::Rewarded, unit);
}

// On false, neither callback is stored or run.
bool MediationAdsModule::ShowRewardAds(Callback onClose, Callback onSkip) {
    if (!IsRewardAdsLoaded()) return false;
    // Clears the result of an earlier video, so that a skipped one cannot close as rewarded.
    IsRewarded = false;
    rewardShowing_ = true;
    if (AdManager* ads = manager()) ads->OnRewardedStarted();
    AdsMediation::Service().Show(AdFormat::Rewarded, UnitId(AdsType::Rewarded), "");
    onRewardAdsClosed_ = std::move(onClose);
    onRewardAdsSkip_ = std::move(onSkip);
    return true;
}

void MediationAdsModule::OnRewardClosed() {
    if (!rewardShowing_) return;  // a late or repeated notice: the reward is never paid twice
    rewardShowing_ = false;
    // The result and both callbacks leave the members before any caller's code runs, so a callback
    // may start the next rewarded video without its state being wiped here.
    const bool rewarded = std::exchange(IsRewarded, false);
    Callback close = std::exchange(onRewardAdsClosed_, nullptr);
    Callback skip = std::exchange(onRewardAdsSkip_, nullptr);
    AdManager* ads = manager();
    // Just one of the two callbacks runs and the other is dropped. ResetAdsParameter comes before
    // close, so the callback already sees AdManager after the reset.
    if (rewarded) {
        if (ads) ads->ResetAdsParameter();
        Run(close);
    } else {
        Run(skip);
    }
    // The pointer is read again because the callback may have changed what manager() returns.
    if ((ads = manager())) ads->OnRewardedClosed(rewarded);
}

// Unlike the interstitial and app-open checks, this one consults no setting in adsConfig: a
// manager and a configured unit that is not ready yet are enough.
void MediationAdsModule::CheckLoadReward() {
    if (!manager() || UnitId(AdsType::Rewarded).empty() || IsRewardAdsLoaded()) return;
    LoadWithPreBid(AdFormat::Rewarded, AdsType::Rewarded, IsFirstLoadReward, VIDEO_WIDTH, VIDEO_HEIGHT);
}

// App-open.

bool MediationAdsModule::IsAppOpenAdsLoaded() {
    const std::string unit = UnitId(AdsType::AppOpen);
    return !unit.empty() && AdsMediation::Service().IsReady(AdFormat::AppOpen, unit);
}

bool MediationAdsModule::ShowAppOpenAds(Callback onClosed) {
    if (!IsAppOpenAdsLoaded()) return false;
    // The callback and flag are set before Show, so a closing or failure notice raised inside that
    // call already finds them.
    onAppOpenAdsClosed_ = std::move(onClosed);
    appOpenShowing_ = true;
    if (AdManager* ads = manager()) ads->OnAppOpenStarted();
    AdsMediation::Service().Show(AdFormat::AppOpen, UnitId(AdsType::AppOpen), "");
    return true;
}

void MediationAdsModule::OnAppOpenClosed() {
    if (!appOpenShowing_) return;
    appOpenShowing_ = false;
    Run(std::exchange(onAppOpenAdsClosed_, nullptr));
    if (AdManager* ads = manager()) ads->OnAppOpenClose();
}

// App-open units are loaded directly, without a pre-bid, and only while shouldShowAppOpen is set.
void MediationAdsModule::CheckLoadOpenAds() {
    const AdManager* ads = manager();
    if (!ads || UnitId(AdsType::AppOpen).empty() || IsAppOpenAdsLoaded() || !ads->adsConfig.shouldShowAppOpen) return;
    AdsMediation::Service().Load(AdFormat::AppOpen, UnitId(AdsType::AppOpen));
}

// Banner and medium rectangle.

AdViewPosition MediationAdsModule::BannerPosition(BannerPos position) {
    switch (position) {
        case BannerPos::Top:
            return AdViewPosition::TopCenter;
        case BannerPos::Bottom:
            return AdViewPosition::BottomCenter;
        case BannerPos::Left:
            return AdViewPosition::CenterLeft;
        case BannerPos::Right:
            return AdViewPosition::CenterRight;
    }
    // Reached only by a value outside the listed cases, such as one cast from a number.
    return AdViewPosition::BottomCenter;
}

// BottomRight is taken as the last value, so reordering either enum or adding a place after it
// breaks the cast below. A number out of range, such as -1, becomes Centered.
AdViewPosition MediationAdsModule::MRecPosition(MRecPos position) {
    const int p = static_cast<int>(position);
    if (p < 0 || p > static_cast<int>(MRecPos::BottomRight)) return AdViewPosition::Centered;
    return static_cast<AdViewPosition>(p);  // the same nine places in the same order
}

void MediationAdsModule::InitializeBannerAds() {
    if (bannerInitialized_) return;
    // Raised before the bid is requested, so a second call while the answer is pending does not
    // create the views twice.
    bannerInitialized_ = true;
    const std::string slot = PreBidSlot(AdsType::Banner);
    if (slot.empty()) {
        CreateBanner();
        return;
    }
    const bool tablet = DeviceUtils::GetDeviceType() == DeviceType::Tablet;
    const std::string unit = UnitId(AdsType::Banner);
    AdsMediation::Service().RequestPreBid(
        slot, tablet ? 728 : 320, tablet ? 90 : 50, Guard(alive_, [this, unit](const PreBidAnswer& answer) {
            IAdsMediation& service = AdsMediation::Service();
            service.SetLocalExtraParameter(
                unit, answer.ok ? IAdsMediation::PRE_BID_RESPONSE_KEY : IAdsMediation::PRE_BID_ERROR_KEY,
                answer.ok ? answer.response : answer.error);
            // Runs after a failed bid too, so the banner does not depend on winning one.
            CreateBanner();
        }));
}

// Creates the medium rectangle as well as the banner, so with a banner slot both views wait for
// the banner's bid answer.
void MediationAdsModule::CreateBanner() {
    const AdManager* ads = manager();
    if (!ads) return;
    IAdsMediation& service = AdsMediation::Service();
    const std::string banner = UnitId(AdsType::Banner);
    if (!banner.empty()) {
        service.CreateView(AdFormat::Banner, banner, BannerPosition(ads->adsConfig.bannerPos),
                           ads->adsConfig.bannerBackgroundColor);
        bannerCreated_ = true;
    }
    const std::string mrec = UnitId(AdsType::MRec);
    if (!mrec.empty()) {
        service.CreateView(AdFormat::MRec, mrec, MRecPosition(ads->adsConfig.mRecPos), Color(0, 0, 0, 0));
    }
    // A show asked for while the banner was being made.
    if (bannerCreated_ && bannerWanted_) service.ShowView(AdFormat::Banner, banner, BannerPosition(bannerWantedPos_));
}

// The wish and its place are kept even when there is no view yet. ShowBanner(Top) during a pending
// bid only stores them; CreateBanner then creates the view at the configured place and shows it at
// the top.
void MediationAdsModule::ShowBanner(BannerPos position) {
    bannerWanted_ = true;
    bannerWantedPos_ = position;
    if (!bannerCreated_) return;
    AdsMediation::Service().ShowView(AdFormat::Banner, UnitId(AdsType::Banner), BannerPosition(position));
}

// The position is ignored, since there is a single banner unit. Hiding before creation withdraws
// the stored wish, so CreateBanner leaves the banner unshown.
void MediationAdsModule::HideBanner(BannerPos) {
    bannerWanted_ = false;
    if (!bannerCreated_) return;
    AdsMediation::Service().HideView(AdFormat::Banner, UnitId(AdsType::Banner));
}

void MediationAdsModule::ShowMRec(MRecPos position) {
    const std::string unit = UnitId(AdsType::MRec);
    if (unit.empty()) return;
    AdsMediation::Service().ShowView(AdFormat::MRec, unit, MRecPosition(position));
}

void MediationAdsModule::HideMRec() {
    const std::string unit = UnitId(AdsType::MRec);
    if (!unit.empty()) AdsMediation::Service().HideView(AdFormat::MRec, unit);
}

}  // namespace rh
