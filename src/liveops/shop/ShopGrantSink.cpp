/*
 * Credits shop goods that belong to other features, and holds the sink through which purchases
 * reach them. The default sink writes train-core gains to the saved profile, hands new train heads
 * to the equipment hooks and reads the idle gold rate from its service. A good that it cannot
 * credit is logged and reported as not given, so the purchase can leave it out. Get makes the
 * default sink when none is installed.
 */
#include "liveops/shop/ShopGrantSink.h"

#include "engine/core/Log.h"
#include "liveops/IdleRewardManager.h"
#include "progression/EquipmentScreenHooks.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh {

namespace {

std::shared_ptr<IShopGrantSink>& Slot() {
    // Local to the function so that it exists on first use, whatever the start order of other
    // statics.
    static std::shared_ptr<IShopGrantSink> sink;
    return sink;
}

bool NotAvailable(const char* what, int amount) {
    Log::Warningf("Shop: {} cannot be credited in this version; {} not given", what, amount);
    return false;
}

}  // namespace

bool IShopGrantSink::AddDiceRoll(int amount) {
    return NotAvailable("dice rolls", amount);
}
bool IShopGrantSink::AddSock(int amount) {
    return NotAvailable("event socks", amount);
}
bool IShopGrantSink::AddExpTrainCore(int amount) {
    TrainCoreProfile* cores = GameManager::Profile<TrainCoreProfile>();
    if (!cores) return NotAvailable("train-core experience", amount);
    if (!cores->AddExpTrainCore(amount)) {
        Log::Errorf("Shop: {} train-core experience would take the counter out of range; not given", amount);
        return false;
    }
    cores->Save();
    return true;
}
bool IShopGrantSink::SetTrainCoreBonusLevel(int level) {
    TrainCoreProfile* cores = GameManager::Profile<TrainCoreProfile>();
    if (!cores) return NotAvailable("the train-core bonus level", level);
    cores->ChangeTrainCoreBonusLevel(level);
    cores->Save();
    return true;
}

void IShopGrantSink::ShowNewTrainUnlock(int trainHeadId, bool isReward, bool) {
    // The pop-up shows at once while hidden and otherwise queues the head behind the one on screen, so a
    // head bought or given never replaces one the player has not seen yet.
    EquipmentScreenHooks::ShowNewTrainUnlock(trainHeadId, isReward);
}

BigInteger IShopGrantSink::GetGoldPerIdleMinute() const {
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (!services || !services->IdleRewardManager) {
        Log::Error("Shop: no idle reward service; gold priced in idle minutes is worth nothing");
        return BigInteger(0);
    }
    return services->IdleRewardManager->GetGoldPerIdleMinute();
}

IShopGrantSink& ShopGrantSink::Get() {
    auto& s = Slot();
    // Also runs after Set was given null, which is how the default comes back. Set drops the
    // slot's share of the old sink, so call Get anew instead of keeping its reference.
    if (!s) s = std::make_shared<IShopGrantSink>();
    return *s;
}

void ShopGrantSink::Set(std::shared_ptr<IShopGrantSink> sink) {
    Slot() = std::move(sink);
}

}  // namespace rh
