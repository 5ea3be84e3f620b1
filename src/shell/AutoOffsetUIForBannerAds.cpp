/*
 * Sets the rectangle's bottom inset from the configuration at Start and again on each
 * BannerAdsChangeEvent until OnDestroy unsubscribes. The event is only a signal: its showBanner
 * value is not read, so the configuration must be updated before it is triggered.
 */
#include "shell/AutoOffsetUIForBannerAds.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/ui/RectangleUtils.h"
#include "liveops/ShopEvents.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {

void AutoOffsetUIForBannerAds::Start() {
    Refresh();
    EventManager::Instance().AddListener(this, &AutoOffsetUIForBannerAds::OnBannerAdsChange);
}

void AutoOffsetUIForBannerAds::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void AutoOffsetUIForBannerAds::OnBannerAdsChange(BannerAdsChangeEvent&) {
    Refresh();
}

void AutoOffsetUIForBannerAds::Refresh() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const GameConfig* config = GameManager::Data<GameConfig>();
    // No configuration counts as no banner, giving an inset of 0.
    RectangleUtils::SetBottom(*rect, config && config->showBannerAds ? BANNER_HEIGHT : 0.0f);
}

}  // namespace rh
