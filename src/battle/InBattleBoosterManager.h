#pragma once
// The booster offers made during a battle: a gold sum, the attack booster and a free train head. Each offer
// goes from inactive through a random cooldown (game seconds) to ready; every two game seconds the ready
// offers join a queue (each type once) and, while nothing is shown, the first of them is handed to the
// battle's offer bot, which carries it beside the train until it is tapped or its time runs out.
//
// Created and set up by the service manager, which also ticks it every frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "battle/BoostersBaseData.h"
#include "engine/core/BigInteger.h"
#include "framework/events/EventManager.h"
#include "framework/process/CountDownProcess.h"

namespace rh {

class InBattleBoosterOfferBot;
class ProcessManager;

enum class InGameBoosterStatus : uint8_t { InActive = 0, Cooldown = 1, Ready = 2, Showing = 3 };

// What an offer asks of the rest of the game. The service manager's managers by default; tests replace
// single answers.
struct InBattleBoosterWorld {
    std::function<int()> currentStage;
    std::function<int()> currentLevel;
    std::function<bool(int trainHeadId)> isTrainHeadUnlocked;
    std::function<bool(int trainHeadId)> isAlreadyOfferedFreeTrainHead;
    std::function<void(int trainHeadId)> setAlreadyOfferedFreeTrainHead;
    std::function<bool()> isAttackBoosterRunning;
    std::function<int()> attackBoosterValue;
    std::function<BigInteger()> goldReward;  // before the offer's multiplier
    std::function<bool()> offerInBattleBooster;
    std::function<bool()> isNoAds;
    std::function<void(const BigInteger& gold)> addGold;
    std::function<void()> activateAttackBooster;
    std::function<void(int trainHeadId)> giveTrainHead;
    std::function<std::string(int trainHeadId)> trainHeadName;

    // Answers from the running game's profiles, tables and managers.
    static InBattleBoosterWorld FromGame();
};

class InGameBoosterOfferInfo {
public:
    InGameBoosterOfferInfo(InGameBoosterType type, const InGameBoosterData& data, const InBattleBoosterWorld* world,
                           ProcessManager* processManager);
    ~InGameBoosterOfferInfo();
    InGameBoosterOfferInfo(const InGameBoosterOfferInfo&) = delete;
    InGameBoosterOfferInfo& operator=(const InGameBoosterOfferInfo&) = delete;

    InGameBoosterData data;
    InGameBoosterType boosterType = InGameBoosterType::None;
    InGameBoosterStatus status = InGameBoosterStatus::InActive;
    BigInteger rewardValue;

    // Whether the offer may run now (stage and level reached, and the type's own condition); a passing
    // inactive offer starts its cooldown, a failing stage check deactivates it.
    void CheckActivate();
    void StartCoolDown();
    void OnCooldownFinished();
    void Deactivate();
    void Activate();
    void Show();
    void UpdateReward();
    BigInteger CalculateGoldReward() const;
    std::string GetRewardTxt() const;
    void ClaimReward();
    // After the bot has left, claimed or not.
    void UpdateStateAfterOfferEnd();

    // A whole number of seconds from the range's x up to y - 1 (x when the range is empty).
    static int DrawCooldownSeconds(const InGameBoosterData::Range& range);
    const CountDownProcessPause& Cooldown() const { return cooldown_; }

private:
    const InBattleBoosterWorld* world_;
    ProcessManager* processManager_;
    CountDownProcessPause cooldown_;
};

class InBattleBoosterManager : public EventListenerOwner {
public:
    static constexpr float UPDATE_INTERVAL = 2.0f;
    static constexpr const char* REWARD_PLACEMENT = "in_battle_booster_";

    float updateInterval = UPDATE_INTERVAL;
    float timer = 0.0f;
    InGameBoosterType currentBooster = InGameBoosterType::None;
    std::map<InGameBoosterType, std::unique_ptr<InGameBoosterOfferInfo>> boosterOfferInfos;
    std::vector<InGameBoosterType> allBoosterTypes{InGameBoosterType::None, InGameBoosterType::Gold,
                                                   InGameBoosterType::Attack, InGameBoosterType::FreeTrainHead};
    std::deque<InGameBoosterType> boosterQueue;

    // The game's answers, the table and the process manager of the game manager, and the battle's bot.
    void Init();
    // For tools and tests: explicit answers, table, countdown host and bot finder.
    void Init(InBattleBoosterWorld world, const BoostersBaseData* table, ProcessManager* processManager,
              std::function<InBattleBoosterOfferBot*()> findBot);
    ~InBattleBoosterManager() override;

    void OnUpdate(float dt);
    void CheckBoosterOffer();
    bool ShouldEnqueueBoosterBasedOnConfig(InGameBoosterType type, const InGameBoosterOfferInfo& offer) const;
    // The reward of the offer of `type`: the one the bot was carrying when the player tapped it, also when
    // the bot has left while the advertisement played. False (logged) for a type without an offer.
    bool ClaimBooster(InGameBoosterType type);
    bool ClaimBooster() { return ClaimBooster(currentBooster); }
    void FinishOffer();

    InGameBoosterOfferInfo* Offer(InGameBoosterType type) const;
    const InBattleBoosterWorld& World() const { return world_; }

    void OnNextLevel(NextLevelEvent& e);
    void OnBoosterStatusChange(BoosterStatusChange& e);

private:
    InBattleBoosterOfferBot* Bot() const;

    InBattleBoosterWorld world_;
    std::function<InBattleBoosterOfferBot*()> findBot_;
    bool listening_ = false;
};

}  // namespace rh
