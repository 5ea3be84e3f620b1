#pragma once
// The train heads: unlocking (free, by diamonds, by watched advertisements, or through the offers that sell
// them), upgrading with train tickets, choosing the one in use, and the bonus sums over every owned head.
// Created and set up by the service manager; the heads themselves live in TrainHeadProfile.
//
// A head bought in the store whose answer came before the service manager existed waits in a queue that
// Init applies.
#include <vector>

#include "engine/core/BigInteger.h"
#include "progression/BonusStatsType.h"
#include "progression/TrainHeadEvents.h"
#include "progression/TrainHeadInfo.h"
#include "shell/PriceCurrencyType.h"

namespace rh {

class TrainHeadProfile;

// One row of the head list.
class TrainHeadItemData {
public:
    int mIndex = 0;
    int mParentIndex = -1;
    TrainHeadInfo* info = nullptr;
    bool isUsing = false;
    bool isAvaialable = true;  // false when the head's main unlock way is "coming soon"

    void Init(int index) { mIndex = index; }
    void Init(int index, int parentIndex) {
        mIndex = index;
        mParentIndex = parentIndex;
    }
    void OnIndexChanged(int index) { mIndex = index; }
};

class TrainHeadManager {
public:
    // The heads the purchase offers sell, by head id.
    static constexpr int SANTA_PACK_TRAIN_HEAD = 2;
    static constexpr int BIG_BOY_PACKAGE_TRAIN_HEAD = 5;
    static constexpr int NEW_YEAR_PACK_TRAIN_HEAD = 6;

    std::vector<TrainHeadItemData> trainHeadItemData;
    UseTrainHeadEvent useTrainHeadEvent;

    void Init();

    int GetTotalTrainCount() const;
    int GetTotalUnlockedTrainCount() const;
    // The row at index modulo the number of rows; null when there are none.
    TrainHeadItemData* GetTrainDataByIndex(int index);
    TrainHeadInfo* GetTrainHeadInfoById(int id) const;
    // False for an id without info, after the error log.
    bool IsTrainHeadUnlocked(int id) const;
    bool IsFeatureUnlock() const;
    // Puts the head in use; false when it already is.
    bool CheckUseTrainHead(int id);
    // Shows the head on the train even while locked; nothing the player owns changes.
    void TryTrainHead(int id);

    // Unlocks a head for free (packages, login rewards, the in-battle offer, restored purchases). A head
    // already owned is left as it is.
    void UnlockTrainHead(TrainHeadInfo& info);
    void UnlockTrainHead(int id);
    // Unlocks by one of the head's paid ways, from the head screen.
    void UnlockTrainHead(TrainHeadInfo& info, PriceCurrencyType unlockType);
    // Spends the upgrade price in train tickets; false (with the tickets' tooltip) when short.
    bool UpgradeTrainHead(TrainHeadInfo& info);

    // Main bonuses of every owned head of that stat, whichever is in use.
    BigInteger GetTrainBonus(BonusStatsType stat) const;
    // Unlocked extra bonuses of every owned head, of that stat.
    BigInteger GetTrainExtraBonus(BonusStatsType stat) const;

    bool IsAlreadyOfferedFreeIngameTrainHead(int id) const;
    void SetAlreadyOfferedFreeIngameTrainHead(int id);
    // The skill power of the head in use; 0 when it has no info.
    BigInteger GetCurrentTrainHeadPower() const;

    // A head bought in the store whose answer came before the service manager existed.
    static void QueueRestoredTrainHead(int id) { pendingRestores_.push_back(id); }
    static const std::vector<int>& PendingRestores() { return pendingRestores_; }

private:
    TrainHeadProfile* Profile() const;

    BuyTrainHeadEvent buyTrainHeadEvent_;
    UpgradeTrainHeadEvent upgradeTrainHeadEvent_;
    static inline std::vector<int> pendingRestores_;
};

}  // namespace rh
