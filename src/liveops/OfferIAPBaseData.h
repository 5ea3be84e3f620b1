#pragma once
// The trigger thresholds of the purchase offers. Each list is indexed by how many times the offer concerned
// has already fallen due (the caller keeps that count); an index at or past the end reads the last entry.
// The callers add up their counter and, when it reaches the threshold, subtract the threshold, count one
// more showing and raise their flag that asks for the offer.
#include <string_view>
#include <vector>

#include "shell/GameData.h"

namespace rh {

class OfferIAPBaseData : public GameData {
public:
    // Rewarded advertisements before the no-advertising offer, in the first run after installation (_ss1)
    // and in every later run (_ss2).
    std::vector<int> offerNoAdsRewardWatchedCount_ss1{3, 5, 8};
    std::vector<int> offerNoAdsRewardWatchedCount_ss2{3, 5, 8};
    std::vector<int> offerPetPackageSummonCount{10, 20, 30};
    std::vector<int> offerWeaponPackageSummonCount{10, 20, 30};
    std::vector<int> offerZombieCapturePackageEnergySpendCount{10, 20};
    // Lost battles before the booster offer.
    std::vector<int> offerBoosterLoseTimeCount{2, 3, 5};

    // Session 1 reads the first-run list, any other session the later-run list.
    int GetOfferNoAdsRewardWatchedCount(int session, int stage) const;
    int GetOfferPetPackageSummonCount(int stage) const;
    int GetOfferWeaponPackageSummonCount(int stage) const;
    int GetOfferZombieCapturePackageEnergySpendCount(int stage) const;
    int GetOfferBoosterLoseTimeCount(int stage) const;

    // What an empty list gives (logged): a threshold never reached, so the offer never falls due.
    static constexpr int NEVER = 0x7fffffff;

private:
    static int Entry(const std::vector<int>& list, int index, std::string_view listName);
};

}  // namespace rh
