/*
 * Looks up offer thresholds by how often an offer has already fallen due. The getters differ only
 * in the list they pass to Entry, which holds the rules for indexes outside it.
 */
#include "liveops/OfferIAPBaseData.h"

#include "engine/core/Log.h"

namespace rh {

int OfferIAPBaseData::Entry(const std::vector<int>& list, int index, std::string_view listName) {
    if (list.empty()) {
        Log::Errorf("OfferIAPBaseData.{} is empty; the offer never falls due", listName);
        return NEVER;
    }
    // A negative index reads the first entry and one past the end the last: {3, 5, 8} gives 3 at
    // -1, 8 at 2 and 8 at 7.
    if (index < 0) index = 0;
    const size_t i = static_cast<size_t>(index);
    return i < list.size() ? list[i] : list.back();
}

int OfferIAPBaseData::GetOfferNoAdsRewardWatchedCount(int session, int stage) const {
    // Only session 1 takes the first-run list; 0 or a negative number falls through to the later
    // one.
    if (session == 1) return Entry(offerNoAdsRewardWatchedCount_ss1, stage, "offerNoAdsRewardWatchedCount_ss1");
    return Entry(offerNoAdsRewardWatchedCount_ss2, stage, "offerNoAdsRewardWatchedCount_ss2");
}

int OfferIAPBaseData::GetOfferPetPackageSummonCount(int stage) const {
    return Entry(offerPetPackageSummonCount, stage, "offerPetPackageSummonCount");
}

int OfferIAPBaseData::GetOfferWeaponPackageSummonCount(int stage) const {
    return Entry(offerWeaponPackageSummonCount, stage, "offerWeaponPackageSummonCount");
}

int OfferIAPBaseData::GetOfferZombieCapturePackageEnergySpendCount(int stage) const {
    return Entry(offerZombieCapturePackageEnergySpendCount, stage, "offerZombieCapturePackageEnergySpendCount");
}

int OfferIAPBaseData::GetOfferBoosterLoseTimeCount(int stage) const {
    return Entry(offerBoosterLoseTimeCount, stage, "offerBoosterLoseTimeCount");
}

}  // namespace rh
