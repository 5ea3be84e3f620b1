/*
 * Builds the feature managers, then runs a countdown to midnight that restarts itself. Init makes
 * the managers first and launches the countdown second, so its ticks and the midnight event find
 * them in place. Each tick goes to the subscribers; at the end the event is triggered and a new
 * countdown starts. A return from the background restarts the count from the current time, and
 * OnDestroy detaches the countdown's callbacks before cancelling it.
 */
#include "shell/ServiceManager.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "shell/BonusSources.h"
#include "shell/GameManager.h"

namespace rh {

namespace {
// Creates a manager, stores it, then runs its set-up: a set-up already finds itself and every earlier one.
template <class T, class F>
void Create(std::unique_ptr<T>& field, F&& setUp) {
    field = std::make_unique<T>();
    setUp(*field);
    Log::Debugf("ServiceManager: {} ready", ShortTypeName(typeid(T)));
}
template <class T>
void Create(std::unique_ptr<T>& field) {
    Create(field, [](T&) {});
}
}  // namespace

void ServiceManager::Init() {
    InitServices();
    InitToMidnightCountDown();
}

void ServiceManager::InitServices() {
    Create(UserClassifyManager, [](auto& m) { m.Init(); });
    Create(BoosterManager, [](auto& m) { m.Init(); });
    Create(UpgradeManager, [](auto& m) { m.Init(); });
    Create(IdleRewardManager, [](auto& m) { m.Init(); });
    Create(PetManager, [](auto& m) { m.Init(); });
    Create(WeaponManager, [](auto& m) { m.Init(); });
    Create(GameSpeedManager, [](auto& m) { m.Init(); });
    Create(TrainHeadManager, [](auto& m) { m.Init(); });
    Create(ZombieLabManager, [](auto& m) { m.InitInfosSkillNodes(); });
    Create(TrainCoreManager, [](auto& m) { m.Init(); });
    Create(SocketManager, [](auto& m) { m.Init(); });
    // The bonus sources are handed the whole host, so this step follows the managers above, and
    // the sources are installed before Init runs.
    Create(BonusStatCalculator, [this](auto& m) {
        InstallBonusSources(m, *this);
        m.Init();
    });
    // Bind gets plain pointers, which would be null for managers not made yet, so this step must
    // follow all three. The two calculators end up knowing each other; OnDestroy breaks the link
    // back.
    Create(PowerCalculator, [this](auto& m) {
        m.Bind(BonusStatCalculator.get(), TrainHeadManager.get(), PetManager.get());
        m.Init();
        BonusStatCalculator->powerCalculator = &m;
    });
    Create(LeaderboardManager);
    Create(ShopManager, [](auto& m) { m.Init(); });
    PetManager->LoadInfosIntoPanel();
    Create(SharingManager);
    Create(EventChristmasManager, [](auto& m) { m.Init(); });
    Create(NewYearEventManager, [](auto& m) { m.Init(); });
    Create(MonthlyLoginManager, [](auto& m) { m.Init(); });
    UserClassifyManager->CheckShowAds();
    Create(QuestManager);
    Create(InBattleBoosterManager, [](auto& m) { m.Init(); });
    Create(IapOfferManager, [](auto& m) {
        // The train-head offers put the seasonal packages first while their events show.
        m.isChristmasEventShowing = [] {
            // The rh:: prefix is needed: inside this class the bare name means the member that
            // holds the manager, not its type.
            const rh::EventChristmasManager* events = rh::EventChristmasManager::ExistingInstance();
            return events && events->IsShowEvent();
        };
        m.isNewYearEventShowing = [] {
            const rh::NewYearEventManager* events = rh::NewYearEventManager::ExistingInstance();
            return events && events->IsShowEvent();
        };
        m.Init();
    });
}

void ServiceManager::InitToMidnightCountDown() {
    toMidnightCountDown_.TimeUpdateCallback.Add(this, [this](int current) { ToMidnightCountDownUpdated(current); });
    toMidnightCountDown_.TerminateCallback.Add(this, [this] { ToMidnightCountDownTerminated(); });
    ResetCountDownToMidnight();
}

// Does nothing while the countdown runs, so a caller that wants a fresh count cancels it first. At
// 23:59:30 the next midnight is 30 seconds off, under the limit of 60, so 86430 seconds are set.
void ServiceManager::ResetCountDownToMidnight() {
    if (toMidnightCountDown_.State() == ProcessState::STARTED) return;
    const DateTime now = QX_DateTime::Now();
    auto secondsTo = [&](const DateTime& target) { return static_cast<int>(target.SecondsSince(now)); };
    int seconds = secondsTo(DateTimeExtensions::TomorrowMidnight(now));
    // Never start with less than a minute: count to the midnight after that instead.
    if (seconds < 60) seconds = secondsTo(DateTimeExtensions::TomorrowMidnight(now).AddDays(1));
    toMidnightCountDown_.SetInfo(seconds, 0);
    if (GameManager* gm = GameManager::Instance()) {
        gm->processManager.LaunchProcess(&toMidnightCountDown_);
    } else {
        Log::Error("ServiceManager: no GameManager to run the midnight countdown on");
    }
}

void ServiceManager::ToMidnightCountDownUpdated(int current) { toMidnightCountDownCallback_.Invoke(current); }

// The event goes out before the new count starts. The restart takes effect only if the countdown
// has already left the STARTED state when this runs.
void ServiceManager::ToMidnightCountDownTerminated() {
    onTodayMidnightEvent_.Trigger();
    ResetCountDownToMidnight();
}

int ServiceManager::GetToMidnightCountDownTime() const { return toMidnightCountDown_.Current(); }

// The returned number is what UnSubscribeToMidnightCountDown needs, so the subscriber has to keep
// it.
int ServiceManager::SubscribeToMidnightCountDown(MidnightCallback onCountDownUpdated) {
    return toMidnightCountDownCallback_.Add(std::move(onCountDownUpdated));
}

void ServiceManager::UnSubscribeToMidnightCountDown(int subscription) { toMidnightCountDownCallback_.Remove(subscription); }

namespace {
Coroutine RestartMidnightAtEndOfFrame(ServiceManager* sm) {
    // The cancelled countdown leaves the process list during this frame's update; restart after it.
    co_await WaitForEndOfFrame{};
    sm->ResetCountDownToMidnight();
}
}  // namespace

// Going to the background is ignored; the work is done on return. The seconds left from before the
// pause may no longer match the clock, so the countdown is cancelled and set anew; without the
// cancel, the reset would find it running and leave it.
void ServiceManager::ProcessApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    if (IdleRewardManager) IdleRewardManager->GetInfosOfflineReward();
    toMidnightCountDown_.Cancel();
    StartCoroutine(RestartMidnightAtEndOfFrame(this));
}

void ServiceManager::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->isInGameplay = true;
}

void ServiceManager::Update() {
    const float dt = Time::deltaTime();
    if (UserClassifyManager) UserClassifyManager->CheckUpdateUserClass(dt);
    if (InBattleBoosterManager) InBattleBoosterManager->OnUpdate(dt);
}

void ServiceManager::OnDestroy() {
    // The managers go in reverse order of making; the calculator must not reach the power figure after it.
    if (BonusStatCalculator) BonusStatCalculator->powerCalculator = nullptr;
    // The callbacks go before the cancel, so that the cancel cannot call back into this object
    // while it is being destroyed.
    toMidnightCountDown_.TimeUpdateCallback.RemoveAll(this);
    toMidnightCountDown_.TerminateCallback.RemoveAll(this);
    toMidnightCountDown_.Cancel();
}

}  // namespace rh
