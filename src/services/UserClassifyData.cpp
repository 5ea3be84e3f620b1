/*
 * Tests a player's totals against one class's requirements, and looks classes up by an index that
 * may lie outside the table.
 */
#include "services/UserClassifyData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rh {

bool UserClassData::VerifyCondition(float totalIap, int watchedAdsCount) const {
    Log::Infof("VerifyCondition total iap = {} ; watchedAdsCount={}", totalIap, watchedAdsCount);
    return totalIap >= requiredIapTotalAmount && watchedAdsCount >= requiredVideoAdsPerInterval;
}

const UserClassData& UserClassifyData::GetClassData(int classIndex) const {
    if (userClassData.empty()) {
        static const UserClassData fallback;
        static bool logged = false;
        if (!logged) {
            Log::Error("UserClassifyData: the class table is empty; the default advertising settings apply");
            logged = true;
        }
        return fallback;
    }
    // The empty table has returned above, because clamp needs an upper bound no lower than 0 and
    // would get -1. With three classes, index 7 gives entry 2.
    const int i = std::clamp(classIndex, 0, MaxClassIndex());
    return userClassData[static_cast<size_t>(i)];
}

}  // namespace rh
