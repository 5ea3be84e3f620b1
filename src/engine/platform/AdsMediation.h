#pragma once
// The platform's advertising mediation service: the one service through which the game's ad module loads and
// shows advertisements of every format (banner, interstitial, rewarded video, app-open, medium rectangle),
// with the pre-bid network that may bid before a mediation request.
//
// Every notice (ready, loaded, load failed, displayed, display failed, hidden, clicked, reward, revenue) comes
// on the main thread on a later frame, through the listener the caller set for the format.
//
// AdsMediation::Service() is the service in use: a LocalAdsMediation until the game or a test sets another.
// Ask for it at each use rather than keeping the reference.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/ScriptedTiming.h"
#include "engine/platform/Secret.h"

namespace rh {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3, MRec = 4 };
inline constexpr int AD_FORMAT_COUNT = 5;
// The service's format names, as its revenue notices give them: "BANNER", "INTER", "REWARDED", "APPOPEN", "MREC".
const char* ToString(AdFormat format);
// The game's names of the formats ("Interstitial", ...) and their numbers; false for anything else.
bool TryParseAdFormat(const std::string& text, AdFormat& out);

// Where a banner or medium rectangle sits on the screen.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// How the local stand-in behaves (the real service ignores it). Read from the service settings.
struct LocalAdsBehaviour {
    double loadSeconds = 1.0;     // real time from a load request to its answer
    double showSeconds = 5.0;     // how long a full-screen advertisement plays in the window
    std::set<AdFormat> failLoad;  // formats whose loads fail ("No fill")
    std::set<AdFormat> failShow;  // formats that fail to display
};

struct AdsMediationSettings {
    Secret accountKey;
    bool testMode = false;  // the service's verbose logging
    LocalAdsBehaviour local;
};

struct AdRevenueInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;  // the network that served the impression
    std::string placement;
    double revenue = 0.0;  // USD
};

// The notices of one format. Any may be empty.
struct AdsFormatListener {
    std::function<void(const std::string& unitId)> onLoaded;
    std::function<void(const std::string& unitId, const std::string& error)> onLoadFailed;
    std::function<void(const std::string& unitId)> onDisplayed;
    std::function<void(const std::string& unitId, const std::string& error)> onDisplayFailed;
    std::function<void(const std::string& unitId)> onHidden;
    std::function<void(const std::string& unitId)> onClicked;
    std::function<void(const AdRevenueInfo& info)> onRevenuePaid;
    std::function<void(const std::string& unitId)> onRewardReceived;  // rewarded videos only
};

// The pre-bid network's answer to a bid request: a response to attach to the mediation request, or an error.
struct PreBidAnswer {
    bool ok = false;
    std::string response;
    std::string error;
};

class IAdsMediation {
public:
    using InitializedCallback = std::function<void()>;
    // The extra parameter key under which a pre-bid response or error goes with a mediation request.
    static constexpr const char* PRE_BID_RESPONSE_KEY = "prebid_response";
    static constexpr const char* PRE_BID_ERROR_KEY = "prebid_error";
    virtual ~IAdsMediation() = default;

    // Starts the service. `onInitialized` runs once, on the main thread on a later frame, when the service is
    // ready; when it already is, on the next frame. Calls made while it is starting each get their notice.
    virtual void Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) = 0;
    virtual bool IsInitialized() const = 0;

    // Replaces the listener of a format.
    virtual void SetListener(AdFormat format, AdsFormatListener listener) = 0;
    // Full-screen formats: load one advertisement of the unit (ignored while one is loading), ask whether one
    // is ready, show it. A show without a ready advertisement answers with a display failure.
    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unitId) const = 0;
    virtual void Show(AdFormat format, const std::string& unitId, const std::string& placement) = 0;
    virtual void SetLocalExtraParameter(const std::string& unitId, const std::string& key,
                                        const std::string& value) = 0;

    // Banner and medium rectangle: a view that stays on screen from Show to Hide.
    virtual void CreateView(AdFormat format, const std::string& unitId, AdViewPosition position, Color background) = 0;
    virtual void ShowView(AdFormat format, const std::string& unitId, AdViewPosition position) = 0;
    virtual void HideView(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsViewShown(AdFormat format) const = 0;

    virtual void ShowDebugger() = 0;

    // The pre-bid network: started once with its application id; then one bid request per slot.
    virtual void StartPreBid(const std::string& appId, bool testMode) = 0;
    virtual void RequestPreBid(const std::string& slotId, int width, int height,
                               std::function<void(const PreBidAnswer&)> onAnswer) = 0;
};

// Behaves like the real service from the caller's side: ready about 0.3 s of real time after the first call;
// a load answers after `loadSeconds` (or fails for the formats the behaviour says); a show plays in the window
// as a full-screen card with a countdown and a close button (AdsOverlay), or at once without a window, and
// reports displayed, revenue, reward (a rewarded video watched to its end) and hidden.
class LocalAdsMediation : public IAdsMediation {
public:
    static constexpr double INITIALIZE_SECONDS = 0.3;
    static constexpr double PRE_BID_SECONDS = 0.2;
    static constexpr const char* NETWORK_NAME = "LocalNetwork";
    // What one paid impression of each format brings, in USD.
    static constexpr std::array<double, AD_FORMAT_COUNT> REVENUE{0.0004, 0.004, 0.012, 0.003, 0.0008};

    void Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) override;
    bool IsInitialized() const override { return initialized_; }

    void SetListener(AdFormat format, AdsFormatListener listener) override;
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsReady(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId, const std::string& placement) override;
    void SetLocalExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;

    void CreateView(AdFormat format, const std::string& unitId, AdViewPosition position, Color background) override;
    void ShowView(AdFormat format, const std::string& unitId, AdViewPosition position) override;
    void HideView(AdFormat format, const std::string& unitId) override;
    bool IsViewShown(AdFormat format) const override;

    void ShowDebugger() override;
    void StartPreBid(const std::string& appId, bool testMode) override;
    void RequestPreBid(const std::string& slotId, int width, int height,
                       std::function<void(const PreBidAnswer&)> onAnswer) override;

    const LocalAdsBehaviour& behaviour() const { return behaviour_; }
    void SetBehaviour(const LocalAdsBehaviour& behaviour) { behaviour_ = behaviour; }
    // The extra parameters attached to a unit's requests.
    std::map<std::string, std::string> LocalExtras(const std::string& unitId) const;

protected:
    struct Slot {
        std::string unitId;
        bool loading = false;
        bool ready = false;
    };
    struct View {
        std::string unitId;
        bool created = false;
        bool shown = false;
        AdViewPosition position = AdViewPosition::BottomCenter;
        Color background;
    };

    // A notice for the listener of `format`, on a later frame; dropped when the service is gone.
    void Notify(std::function<void(AdsFormatListener&)> notice, AdFormat format, double afterSeconds = 0.0);
    void Play(AdFormat format, const std::string& unitId, const std::string& placement);
    AdRevenueInfo Revenue(AdFormat format, const std::string& unitId, const std::string& placement) const;
    void AnswerLoad(AdFormat format, const std::string& unitId);
    void UpdateOverlayViews();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    LocalAdsBehaviour behaviour_;
    std::array<AdsFormatListener, AD_FORMAT_COUNT> listeners_;
    std::array<Slot, AD_FORMAT_COUNT> slots_;
    std::array<View, AD_FORMAT_COUNT> views_;
    std::map<std::string, std::map<std::string, std::string>> extras_;
    std::string preBidAppId_;
    bool initialized_ = false;

private:
    void OnStarted();

    std::vector<InitializedCallback> waiting_;
    int startPost_ = 0;
};

// For tests: the ready notice comes as `timing` says (a held notice comes on the frame after Release()); loads
// answer on the next frame (or fail for the behaviour's `failLoad`); a show plays out on the next frames as
// `showOutcome` says, never in a window.
class ScriptedAdsMediation : public LocalAdsMediation {
public:
    enum class ShowOutcome {
        Completed,      // watched to the end: a rewarded video pays, then it is hidden
        Skipped,        // closed early: hidden without a reward
        DisplayFailed,  // it does not show
    };
    ScriptedTiming timing = ScriptedTiming::NextFrame();
    std::array<ShowOutcome, AD_FORMAT_COUNT> showOutcome{ShowOutcome::Completed, ShowOutcome::Completed,
                                                         ShowOutcome::Completed, ShowOutcome::Completed,
                                                         ShowOutcome::Completed};
    // The service repeats its closing notice: a display failure or hidden notice comes twice (some services
    // send a display failure followed by a hidden notice for the same advertisement).
    bool repeatCloseNotice = false;
    bool holdLoads = false;  // loads never answer

    ScriptedAdsMediation() { behaviour_.loadSeconds = 0.0; }
    void Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) override;
    void Load(AdFormat format, const std::string& unitId) override;
    void Show(AdFormat format, const std::string& unitId, const std::string& placement) override;
    void ShowDebugger() override { ++debuggerShown; }
    void StartPreBid(const std::string& appId, bool testMode) override;
    void RequestPreBid(const std::string& slotId, int width, int height,
                       std::function<void(const PreBidAnswer&)> onAnswer) override;

    // Lets held ready notices go (on the next frame).
    void Release();
    // Makes an advertisement of the format ready at once.
    void MakeReady(AdFormat format, const std::string& unitId);

    int initializeCalls = 0;
    AdsMediationSettings lastSettings;
    std::array<int, AD_FORMAT_COUNT> loadCalls{};
    std::array<int, AD_FORMAT_COUNT> showCalls{};
    std::vector<std::string> shownPlacements;
    int debuggerShown = 0;
    std::string preBidAppId;
    struct PreBidRequest {
        std::string slotId;
        int width = 0;
        int height = 0;
    };
    std::vector<PreBidRequest> preBidRequests;
    bool preBidFails = false;

private:
    std::vector<InitializedCallback> held_;
};

class AdsMediation {
public:
    static IAdsMediation& Service();
    // Null goes back to a fresh LocalAdsMediation.
    static void SetService(std::shared_ptr<IAdsMediation> service);
};

}  // namespace rh
