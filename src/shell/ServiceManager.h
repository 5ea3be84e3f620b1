#pragma once
// The host of the game's feature managers for as long as the gameplay scene lives. It creates them in one
// fixed order (each stored before its own set-up runs, so a set-up finds only the managers made before it),
// drives two of them every frame, and runs the countdown to the next midnight, which raises
// TodayMidnightEvent for the daily resets.
#include <functional>
#include <memory>

#include "battle/BoosterManager.h"
#include "battle/GameSpeedManager.h"
#include "battle/InBattleBoosterManager.h"
#include "framework/events/GameEvent.h"
#include "framework/events/MulticastDelegate.h"
#include "framework/process/CountDownProcess.h"
#include "framework/singleton/Singleton.h"
#include "liveops/EventChristmasManager.h"
#include "liveops/IapOfferManager.h"
#include "liveops/IdleRewardManager.h"
#include "liveops/LeaderboardManager.h"
#include "liveops/MonthlyLoginManager.h"
#include "liveops/NewYearEventManager.h"
#include "liveops/QuestManager.h"
#include "liveops/SharingManager.h"
#include "liveops/ShopManager.h"
#include "progression/BonusStatCalculator.h"
#include "progression/PetManager.h"
#include "progression/PowerCalculator.h"
#include "progression/TrainHeadManager.h"
#include "progression/UpgradeManager.h"
#include "progression/WeaponManager.h"
#include "services/UserClassifyManager.h"
#include "station/ChipSocketManager.h"
#include "station/TrainCoreManager.h"
#include "station/ZombieLabManager.h"

namespace rh {

class ShopProfile;

class TodayMidnightEvent : public GameEvent {};

class ServiceManager : public SerializedSingleton<ServiceManager> {
public:
    std::unique_ptr<rh::IdleRewardManager> IdleRewardManager;
    std::unique_ptr<rh::BoosterManager> BoosterManager;
    std::unique_ptr<rh::UpgradeManager> UpgradeManager;
    std::unique_ptr<rh::BonusStatCalculator> BonusStatCalculator;
    std::unique_ptr<rh::PetManager> PetManager;
    std::unique_ptr<rh::WeaponManager> WeaponManager;
    std::unique_ptr<rh::GameSpeedManager> GameSpeedManager;
    std::unique_ptr<rh::PowerCalculator> PowerCalculator;
    std::unique_ptr<rh::LeaderboardManager> LeaderboardManager;
    std::unique_ptr<rh::ShopManager> ShopManager;
    std::unique_ptr<rh::SharingManager> SharingManager;
    std::unique_ptr<rh::TrainHeadManager> TrainHeadManager;
    std::unique_ptr<rh::MonthlyLoginManager> MonthlyLoginManager;
    std::unique_ptr<rh::NewYearEventManager> NewYearEventManager;
    std::unique_ptr<rh::UserClassifyManager> UserClassifyManager;
    std::unique_ptr<rh::QuestManager> QuestManager;
    std::unique_ptr<rh::InBattleBoosterManager> InBattleBoosterManager;
    std::unique_ptr<rh::TrainCoreManager> TrainCoreManager;
    std::unique_ptr<rh::ChipSocketManager> SocketManager;
    std::unique_ptr<rh::IapOfferManager> IapOfferManager;
    std::unique_ptr<rh::EventChristmasManager> EventChristmasManager;
    std::unique_ptr<rh::ZombieLabManager> ZombieLabManager;

    // Seconds left to the next midnight reset.
    int GetToMidnightCountDownTime() const;
    using MidnightCallback = std::function<void(int)>;
    // Each subscription receives every tick; subscribing the same callback twice makes it receive each twice.
    int SubscribeToMidnightCountDown(MidnightCallback onCountDownUpdated);
    void UnSubscribeToMidnightCountDown(int subscription);
    void ProcessApplicationPause(bool pauseStatus);
    // Restarts the countdown from now unless it is running.
    void ResetCountDownToMidnight();
    const UnscaleCountDownProcess& ToMidnightCountDown() const { return toMidnightCountDown_; }

protected:
    void Init() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitServices();
    void InitToMidnightCountDown();
    void ToMidnightCountDownUpdated(int current);
    void ToMidnightCountDownTerminated();

    UnscaleCountDownProcess toMidnightCountDown_;
    MulticastDelegate<int> toMidnightCountDownCallback_;
    TodayMidnightEvent onTodayMidnightEvent_;
};

}  // namespace rh
