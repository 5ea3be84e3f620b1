#pragma once
// Where shop purchases credit what the features of the station, the seasonal events and the idle reward
// own. The default sink credits the train cores' EXP and bonus level to their saved inventory; a feature that
// needs more installs its own sink (ShopGrantSink::Set). What cannot be credited is logged and credits nothing,
// and the purchase shows nothing it did not give.
#include <memory>

#include "engine/core/BigInteger.h"

namespace rh {

class IShopGrantSink {
public:
    virtual ~IShopGrantSink() = default;
    // Each returns whether it credited.
    virtual bool AddDiceRoll(int amount);            // Christmas dice rolls
    virtual bool AddSock(int amount);                // Christmas socks
    virtual bool AddExpTrainCore(int amount);        // train-core experience (energy cubes), saved at once
    virtual bool SetTrainCoreBonusLevel(int level);  // bought core bonus level, saved at once
    // The raid screen redraws its pass after the premium pass was bought; nothing to do without it.
    virtual void ReloadPassProcessInfos() {}
    // The new-train pop-up for a head unlocked by a purchase, or shown as the first-purchase reward
    // (`isReward`). `enqueue` asks for the head to wait behind a pop-up on screen; the default sink always
    // lets it wait, so that no head is replaced before it was seen.
    virtual void ShowNewTrainUnlock(int trainHeadId, bool isReward, bool enqueue);
    // The gold one idle minute earns at the player's stage, as the idle reward works it out.
    virtual BigInteger GetGoldPerIdleMinute() const;
};

class ShopGrantSink {
public:
    static IShopGrantSink& Get();
    // Null restores the default sink.
    static void Set(std::shared_ptr<IShopGrantSink> sink);
};

}  // namespace rh
