/*
 * Counts rewarded videos and game time, and combines the video count with the purchase total to
 * choose the class index stored in UserClassifyProfile. Init applies the stored class and
 * subscribes to the event bus; after that, elapsed time, purchases and restores lead to
 * UpdateUserClass, which picks the class and hands its settings to UpdateAdsInfoByClass. Lower
 * indexes are tried first, so a player can drop several classes at once but climbs one at a time.
 */
#include "services/UserClassifyManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "liveops/ShopProfile.h"
#include "services/AdManager.h"
#include "services/TrackingManager.h"
#include "services/UserClassifyProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

namespace {
// Without a registered table the static empty one stands in, so callers get startStage 4,
// defaultClass 3 and GetClassData's default settings and need no null check.
const UserClassifyData& Table() {
    static const UserClassifyData empty;
    const UserClassifyData* data = GameManager::Data<UserClassifyData>();
    return data ? *data : empty;
}
UserClassifyProfile* Profile() {
    return GameManager::Profile<UserClassifyProfile>();
}
}  // namespace

void UserClassifyManager::Init() {
    timer = 0.0f;
    watchedAdsCount = 0;
    const UserClassifyProfile* profile = Profile();
    const int classIndex = profile ? profile->classIndex : Table().defaultClass;
    UpdateAdsInfoByClass(Table().GetClassData(classIndex));
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &UserClassifyManager::OnAdsClose);
    bus.AddListener(this, &UserClassifyManager::OnIap);
    bus.AddListener(this, &UserClassifyManager::OnRestore);
    TrackingManager::TrackUserProperty(USER_CLASS, std::to_string(classIndex));
}

void UserClassifyManager::CheckShowAds() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const bool show = config && config->showBannerAds;
    if (show) {
        if (AdManager* ads = AdManager::Instance()) {
            ads->InitBanner();
            ads->ShowBanner(BannerPos::Bottom);
        }
    }
    bannerAdsChangeEvent_.showBanner = show;
    bannerAdsChangeEvent_.Trigger();
}

bool UserClassifyManager::IsActive() const {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    // A missing configuration or player profile means off, while a missing shop profile counts as
    // not owning the package.
    return config && config->isUserClassified && player && player->currentGameStage >= Table().startStage &&
           !(shop && shop->isNoAds);
}

void UserClassifyManager::CheckUpdateUserClass(float dt) {
    if (!IsActive()) return;
    timer += dt;
    const UserClassifyProfile* profile = Profile();
    // Looked up on each active call, so a class change brings its own interval at once. The timer
    // restarts from 0 and drops any overshoot.
    const float interval = Table().GetClassData(profile ? profile->classIndex : 0).checkInterval;
    if (timer >= interval) {
        timer = 0.0f;
        UpdateUserClass();
    }
}

void UserClassifyManager::SetClass(int classIndex) {
    UserClassifyProfile* profile = Profile();
    // An unchanged class is neither stored nor reported again.
    if (!profile || profile->classIndex == classIndex) return;
    profile->classIndex = classIndex;
    TrackingManager::TrackUserProperty(USER_CLASS, std::to_string(classIndex));
}

// Purchases and restores come here without the IsActive check, so the class can change while the
// policy is off; UpdateAdsInfoByClass then applies nothing.
void UserClassifyManager::UpdateUserClass() {
    UserClassifyProfile* profile = Profile();
    if (!profile) {
        Log::Error("UserClassifyManager: no UserClassifyProfile registered");
        return;
    }
    const UserClassifyData& table = Table();
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    const float totalIap = shop ? shop->totalIapAmount : 0.0f;
    const int current = profile->classIndex;
    Log::Infof("Check user class : current class = {}", current);
    bool movedDown = false;
    // The second bound matters when the stored index exceeds the table: GetClassData would clamp
    // it and test the last class again. From class 3, if 0 fails and 1 passes, the player lands in
    // 1.
    for (int i = 0; i < current && i <= table.MaxClassIndex(); ++i) {
        Log::Infof("Check Verify Class {}", i);
        if (table.GetClassData(i).VerifyCondition(totalIap, watchedAdsCount)) {
            SetClass(i);
            Log::Infof("User Class Check : down to class {}", i);
            Log::Infof("User Class Check : remain class {}", i);
            movedDown = true;
            break;
        }
    }
    if (!movedDown && !table.GetClassData(current).VerifyCondition(totalIap, watchedAdsCount)) {
        // With four classes, 2 goes to 3 and 3 stays; a stored 7 comes back to min(8, 3) = 3. The
        // inner max keeps an empty table's -1 from becoming a class.
        const int next = std::min(current + 1, std::max(table.MaxClassIndex(), 0));
        // At the last class there is nowhere to go: the class stays and is not reported again.
        if (next != current) {
            SetClass(next);
            Log::Infof("User Class Check : up to class {}", next);
        }
    }
    watchedAdsCount = 0;
    UpdateAdsInfoByClass(table.GetClassData(profile->classIndex));
}

void UserClassifyManager::UpdateAdsInfoByClass(const UserClassData& classData) {
    if (!IsActive()) return;
    // Written before the event at the end is triggered, because AutoOffsetUIForBannerAds reads
    // showBannerAds from the configuration and not from the event.
    if (GameConfig* config = GameManager::Data<GameConfig>()) {
        config->showBannerAds = classData.showBanner;
        config->showInter = classData.showInterstitial;
    }
    if (AdManager* ads = AdManager::Instance()) {
        if (classData.showBanner) ads->InitBanner();
        ads->SetShouldShowBanner(classData.showBanner);
        ads->SetShouldShowInter(classData.showInterstitial);
        ads->adsConfig.interAdsIntervalTime = classData.interstitialInterval;
        ads->adsConfig.interAfterRewardTime = classData.interstitialInterval;
    }
    bannerAdsChangeEvent_.showBanner = classData.showBanner;
    bannerAdsChangeEvent_.Trigger();
}

void UserClassifyManager::OnAdsClose(AdsCloseEvent& e) {
    // Only a video that paid counts: a skipped or failed one was not watched.
    if (e.adsType == AdsType::Rewarded && e.isRewarded) ++watchedAdsCount;
}

void UserClassifyManager::OnIap(IAPEvent&) {
    UpdateUserClass();
}

void UserClassifyManager::OnRestore(RestorePurchaseSuccessEvent&) {
    UpdateUserClass();
}

}  // namespace rh
