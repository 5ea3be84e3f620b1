/*
 * Plays the part of an advertising service inside the process: requests change a slot or view kept
 * per format, and the answers go out through MainThreadDispatcher. A full-screen advertisement
 * goes from Load through AnswerLoad to a ready slot, which Show uses up before Play sends its
 * notices or opens an overlay card. Posted work carries a weak link to the service's life flag, so
 * it may outlast the service. The scripted variant shares the slots and Notify, but takes its
 * outcomes from fields a test sets.
 */
#include "engine/platform/AdsMediation.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/platform/AdsOverlay.h"

namespace rh {

namespace {

// Null until the first Service() call, or after SetService(null); Service() then fills it.
std::shared_ptr<IAdsMediation>& ServiceSlot() {
    static std::shared_ptr<IAdsMediation> service;
    return service;
}

// A notice that is dropped when its service has gone.
MainThreadDispatcher::Callback Guarded(const std::shared_ptr<bool>& alive, std::function<void()> fn) {
    // Only the flag's lifetime matters, its value is not read. The weak pointer lets it expire
    // with the service, so an `fn` that captured `this` is not run afterwards.
    return [life = std::weak_ptr<bool>(alive), fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

// The enumerators run from 0 to 4 and index every per-format array, so a new format needs a larger
// AD_FORMAT_COUNT and a new REVENUE entry.
int Index(AdFormat format) {
    return static_cast<int>(format);
}

bool IsFullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

}  // namespace

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::MRec:
            return "MREC";
    }
    return "UNKNOWN";
}

bool TryParseAdFormat(const std::string& text, AdFormat& out) {
    // The order must match the enumerators, because the position becomes the value: "Rewarded" and
    // "2" both give AdFormat::Rewarded. Case counts, and `out` is left alone on failure.
    static const char* const NAMES[AD_FORMAT_COUNT] = {"Banner", "Interstitial", "Rewarded", "AppOpen", "MRec"};
    for (int i = 0; i < AD_FORMAT_COUNT; ++i) {
        if (text == NAMES[i] || text == std::to_string(i)) {
            out = static_cast<AdFormat>(i);
            return true;
        }
    }
    return false;
}

IAdsMediation& AdsMediation::Service() {
    auto& s = ServiceSlot();
    if (!s) s = std::make_shared<LocalAdsMediation>();
    return *s;
}

void AdsMediation::SetService(std::shared_ptr<IAdsMediation> service) {
    // The old service is let go first; if nobody else holds it, its guarded callbacks are already
    // dead when the overlay is cleared.
    ServiceSlot() = std::move(service);
    AdsOverlay::Clear();
}

void LocalAdsMediation::Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) {
    // Taken on every call, even once started, so a later Initialize can change load times and
    // failures.
    behaviour_ = settings.local;
    if (initialized_) {
        if (onInitialized) MainThreadDispatcher::Post(Guarded(alive_, std::move(onInitialized)));
        return;
    }
    if (startPost_ != 0 && !MainThreadDispatcher::IsPending(startPost_)) {
        // A start cut short by an engine shutdown: its callers belonged to that run.
        waiting_.clear();
        startPost_ = 0;
    }
    // Calls made during the 0.3 s start join one list and share the one pending post.
    if (onInitialized) waiting_.push_back(std::move(onInitialized));
    if (startPost_ != 0) return;  // starting already
    // The local stand-in needs none; a release build supplies the real one in its settings.
    if (settings.accountKey.Empty()) Log::Info("Ad mediation: no account key is set");
    Log::Infof("Ad mediation starting (account key {}{})", settings.accountKey, settings.testMode ? ", test mode" : "");
    startPost_ = MainThreadDispatcher::PostAfter(INITIALIZE_SECONDS, Guarded(alive_, [this] { OnStarted(); }));
}

void LocalAdsMediation::OnStarted() {
    // The state is settled and the list moved out before any callback runs. A callback that calls
    // Initialize again therefore takes the ready branch and does not alter the list being walked.
    initialized_ = true;
    startPost_ = 0;
    Log::Info("Ad mediation ready");
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& callback : waiting)
        callback();
}

void LocalAdsMediation::SetListener(AdFormat format, AdsFormatListener listener) {
    listeners_[Index(format)] = std::move(listener);
}

void LocalAdsMediation::Notify(std::function<void(AdsFormatListener&)> notice, AdFormat format, double afterSeconds) {
    // The listener is looked up when the notice runs, not when it is posted, so one set in between
    // receives it.
    auto deliver = Guarded(alive_, [this, format, notice = std::move(notice)] { notice(listeners_[Index(format)]); });
    if (afterSeconds > 0.0) {
        MainThreadDispatcher::PostAfter(afterSeconds, std::move(deliver));
    } else {
        MainThreadDispatcher::Post(std::move(deliver));
    }
}

void LocalAdsMediation::Load(AdFormat format, const std::string& unitId) {
    Slot& slot = slots_[Index(format)];
    if (unitId.empty()) {
        Notify(
            [](AdsFormatListener& l) {
                if (l.onLoadFailed) l.onLoadFailed("", "No ad unit id");
            },
            format);
        return;
    }
    // There is one slot per format, so a load is ignored while any unit of that format is loading.
    // A unit that is already ready gets no second onLoaded; callers ask IsReady first. A ready
    // advertisement of another unit is given up for the new load.
    if (slot.loading || (slot.ready && slot.unitId == unitId)) return;
    slot.unitId = unitId;
    slot.loading = true;
    slot.ready = false;
    MainThreadDispatcher::PostAfter(behaviour_.loadSeconds,
                                    Guarded(alive_, [this, format, unitId] { AnswerLoad(format, unitId); }));
}

void LocalAdsMediation::AnswerLoad(AdFormat format, const std::string& unitId) {
    Slot& slot = slots_[Index(format)];
    // The answer counts only while the slot still waits for this unit. If MakeReady filled the
    // slot meanwhile, `loading` is false and the late answer is dropped.
    if (!slot.loading || slot.unitId != unitId) return;
    // Cleared before the listener is called, so onLoadFailed may start another Load at once.
    // Likewise `ready` is set before onLoaded, which may call Show.
    slot.loading = false;
    AdsFormatListener& l = listeners_[Index(format)];
    // Read when the answer is due, so a SetBehaviour made during the wait still decides it.
    if (behaviour_.failLoad.contains(format)) {
        if (l.onLoadFailed) l.onLoadFailed(unitId, "No fill");
        return;
    }
    slot.ready = true;
    if (l.onLoaded) l.onLoaded(unitId);
}

bool LocalAdsMediation::IsReady(AdFormat format, const std::string& unitId) const {
    const Slot& slot = slots_[Index(format)];
    return slot.ready && slot.unitId == unitId;
}

AdRevenueInfo LocalAdsMediation::Revenue(AdFormat format, const std::string& unitId,
                                         const std::string& placement) const {
    return AdRevenueInfo{unitId, format, NETWORK_NAME, placement, REVENUE[Index(format)]};
}

void LocalAdsMediation::Show(AdFormat format, const std::string& unitId, const std::string& placement) {
    // The wrong kind of format is only logged; no display failure is sent.
    if (!IsFullScreen(format)) {
        Log::Warningf("Ad mediation: {} is not a full-screen format", ToString(format));
        return;
    }
    // A ready unit can fail here only through failShow, which picks the error text. Either way the
    // slot ends up not ready, and another Load is needed.
    if (!IsReady(format, unitId) || behaviour_.failShow.contains(format)) {
        const std::string error = IsReady(format, unitId) ? "Display failed" : "Ad not ready";
        slots_[Index(format)].ready = false;
        Notify(
            [unitId, error](AdsFormatListener& l) {
                if (l.onDisplayFailed) l.onDisplayFailed(unitId, error);
            },
            format);
        return;
    }
    // Used up before playing: one load gives one show.
    slots_[Index(format)].ready = false;
    Play(format, unitId, placement);
}

// Displayed and revenue are posted before the window is considered, so both paths report them
// alike. Without a window, reward and hidden share one notice, which keeps the reward first.
void LocalAdsMediation::Play(AdFormat format, const std::string& unitId, const std::string& placement) {
    const AdRevenueInfo revenue = Revenue(format, unitId, placement);
    Notify(
        [unitId, revenue](AdsFormatListener& l) {
            if (l.onDisplayed) l.onDisplayed(unitId);
            if (l.onRevenuePaid) l.onRevenuePaid(revenue);
        },
        format);
    if (!AdsOverlay::Windowed()) {
        // No window to play in: the advertisement has played by the next frame.
        Notify(
            [unitId, format](AdsFormatListener& l) {
                if (format == AdFormat::Rewarded && l.onRewardReceived) l.onRewardReceived(unitId);
                if (l.onHidden) l.onHidden(unitId);
            },
            format);
        return;
    }
    AdsOverlay::Card card;
    card.format = format;
    card.unitId = unitId;
    card.seconds = behaviour_.showSeconds;
    // Calls the listener directly instead of posting, while the hidden notice below is posted. A
    // reward earned at the end of the countdown thus precedes it, and a card closed early gives
    // hidden alone.
    card.onCountdownDone = Guarded(alive_, [this, format, unitId] {
        if (format != AdFormat::Rewarded) return;
        if (auto& on = listeners_[Index(format)].onRewardReceived) on(unitId);
    });
    // Guarded makes callbacks without arguments, so the life check is written out here for one
    // that takes a bool.
    card.onClosed = [this, life = std::weak_ptr<bool>(alive_), format, unitId](bool) {
        if (life.expired()) return;
        Notify(
            [unitId](AdsFormatListener& l) {
                if (l.onHidden) l.onHidden(unitId);
            },
            format);
    };
    AdsOverlay::Open(std::move(card));
}

void LocalAdsMediation::SetLocalExtraParameter(const std::string& unitId, const std::string& key,
                                               const std::string& value) {
    // Kept per unit until overwritten; loads here do not read them, LocalExtras does.
    extras_[unitId][key] = value;
}

std::map<std::string, std::string> LocalAdsMediation::LocalExtras(const std::string& unitId) const {
    // Uses find rather than [], so asking about an unknown unit adds no entry.
    auto it = extras_.find(unitId);
    return it == extras_.end() ? std::map<std::string, std::string>{} : it->second;
}

void LocalAdsMediation::CreateView(AdFormat format, const std::string& unitId, AdViewPosition position,
                                   Color background) {
    // Only records the view; the overlay hears of it from ShowView.
    View& v = views_[Index(format)];
    v.unitId = unitId;
    v.created = true;
    v.position = position;
    v.background = background;
}

void LocalAdsMediation::ShowView(AdFormat format, const std::string& unitId, AdViewPosition position) {
    View& v = views_[Index(format)];
    if (!v.created || v.unitId != unitId) {
        Log::Warningf("Ad mediation: the {} view of unit {} was not created", ToString(format), unitId);
        return;
    }
    // Only a change from hidden to shown pays. Showing a banner twice to move it brings 0.0004
    // once; show, hide, show brings 0.0008.
    const bool wasShown = v.shown;
    v.shown = true;
    v.position = position;
    UpdateOverlayViews();
    if (!wasShown) {
        // A view pays as it appears.
        const AdRevenueInfo revenue = Revenue(format, unitId, "");
        Notify(
            [revenue](AdsFormatListener& l) {
                if (l.onRevenuePaid) l.onRevenuePaid(revenue);
            },
            format);
    }
}

void LocalAdsMediation::HideView(AdFormat format, const std::string& unitId) {
    View& v = views_[Index(format)];
    // A late hide for a unit that has since been replaced leaves the current view alone.
    if (v.unitId != unitId) return;
    v.shown = false;
    UpdateOverlayViews();
}

bool LocalAdsMediation::IsViewShown(AdFormat format) const {
    return views_[Index(format)].shown;
}

void LocalAdsMediation::UpdateOverlayViews() {
    // Sends both view formats whichever changed; full-screen formats reach the overlay as cards
    // instead.
    for (AdFormat f : {AdFormat::Banner, AdFormat::MRec}) {
        const View& v = views_[Index(f)];
        AdsOverlay::SetView(f, v.shown, v.position);
    }
}

void LocalAdsMediation::ShowDebugger() {
    Log::Info("Ad mediation: the debug screen is not part of the local service");
}

void LocalAdsMediation::StartPreBid(const std::string& appId, bool testMode) {
    // An empty id is how RequestPreBid tells that the network has not been started.
    preBidAppId_ = appId;
    Log::Infof("Pre-bid network started{}", testMode ? " in test mode" : "");
}

void LocalAdsMediation::RequestPreBid(const std::string& slotId, int width, int height,
                                      std::function<void(const PreBidAnswer&)> onAnswer) {
    // The answer is settled now and only delivered later, so a StartPreBid during the 0.2 s wait
    // does not rescue it. Slot "s1" at 320 by 50 answers "bid:s1:320x50".
    PreBidAnswer answer;
    if (preBidAppId_.empty()) {
        answer.error = "Pre-bid network not started";
    } else {
        answer.ok = true;
        answer.response = fmt::format("bid:{}:{}x{}", slotId, width, height);
    }
    MainThreadDispatcher::PostAfter(PRE_BID_SECONDS, Guarded(alive_, [onAnswer = std::move(onAnswer), answer] {
                                        if (onAnswer) onAnswer(answer);
                                    }));
}

void ScriptedAdsMediation::Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) {
    ++initializeCalls;
    // The settings are recorded but their `local` part is not applied, so the zero loadSeconds
    // from the constructor stays.
    lastSettings = settings;
    auto notice = [this, onInitialized = std::move(onInitialized)] {
        initialized_ = true;
        if (onInitialized) onInitialized();
    };
    // Deliver gets a copy, so the original is still whole to be kept when the timing holds it.
    // IsInitialized stays false until the notice runs.
    if (!timing.Deliver(Guarded(alive_, notice))) held_.push_back(std::move(notice));
}

void ScriptedAdsMediation::Release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& notice : held)
        MainThreadDispatcher::Post(Guarded(alive_, std::move(notice)));
}

void ScriptedAdsMediation::Load(AdFormat format, const std::string& unitId) {
    ++loadCalls[Index(format)];
    // The call is counted but the slot is untouched, so only MakeReady can make it ready.
    if (holdLoads) return;
    LocalAdsMediation::Load(format, unitId);
}

// Sends no onLoaded. Clearing `loading` also makes AnswerLoad drop a load still on its way.
void ScriptedAdsMediation::MakeReady(AdFormat format, const std::string& unitId) {
    Slot& slot = slots_[Index(format)];
    slot.unitId = unitId;
    slot.loading = false;
    slot.ready = true;
}

// Replaces the base Show entirely: failShow and the overlay play no part, and calls and placements
// are recorded even when the show fails.
void ScriptedAdsMediation::Show(AdFormat format, const std::string& unitId, const std::string& placement) {
    ++showCalls[Index(format)];
    shownPlacements.push_back(placement);
    const ShowOutcome outcome = showOutcome[Index(format)];
    if (!IsReady(format, unitId) || outcome == ShowOutcome::DisplayFailed) {
        slots_[Index(format)].ready = false;
        const int times = repeatCloseNotice ? 2 : 1;
        Notify(
            [unitId, times](AdsFormatListener& l) {
                for (int i = 0; i < times && l.onDisplayFailed; ++i)
                    l.onDisplayFailed(unitId, "Display failed");
            },
            format);
        return;
    }
    slots_[Index(format)].ready = false;
    const AdRevenueInfo revenue = Revenue(format, unitId, placement);
    Notify(
        [unitId, revenue](AdsFormatListener& l) {
            if (l.onDisplayed) l.onDisplayed(unitId);
            if (l.onRevenuePaid) l.onRevenuePaid(revenue);
        },
        format);
    // Only a completed rewarded video pays. With repeatCloseNotice its full order is displayed,
    // revenue, reward, display failure, hidden, so a listener must cope with two endings for one
    // show.
    const bool pays = format == AdFormat::Rewarded && outcome == ShowOutcome::Completed;
    const bool repeat = repeatCloseNotice;
    Notify(
        [unitId, pays, repeat](AdsFormatListener& l) {
            if (pays && l.onRewardReceived) l.onRewardReceived(unitId);
            if (repeat && l.onDisplayFailed) l.onDisplayFailed(unitId, "Display failed");
            if (l.onHidden) l.onHidden(unitId);
        },
        format);
}

void ScriptedAdsMediation::StartPreBid(const std::string& appId, bool testMode) {
    // A public copy for tests to read; the base keeps its own.
    preBidAppId = appId;
    LocalAdsMediation::StartPreBid(appId, testMode);
}

void ScriptedAdsMediation::RequestPreBid(const std::string& slotId, int width, int height,
                                         std::function<void(const PreBidAnswer&)> onAnswer) {
    // Recorded whether or not StartPreBid was called, and answered without the local service's 0.2
    // s wait. preBidFails is read now, so changing it later does not affect this answer.
    preBidRequests.push_back({slotId, width, height});
    PreBidAnswer answer;
    if (preBidFails) {
        answer.error = "No bid";
    } else {
        answer.ok = true;
        answer.response = "bid:" + slotId;
    }
    MainThreadDispatcher::Post(Guarded(alive_, [onAnswer = std::move(onAnswer), answer] {
        if (onAnswer) onAnswer(answer);
    }));
}

}  // namespace rh
