/*
 * Checks ownership at Start, and subscribes to NoAdsEvent only if the package is not yet owned.
 * Both routes end in Hide, which unsubscribes before it destroys the component.
 */
#include "shell/AutoSetAdsIconVisibility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/ui/RectangleUtils.h"
#include "liveops/ShopEvents.h"
#include "liveops/ShopProfile.h"
#include "shell/GameManager.h"

namespace rh {

void AutoSetAdsIconVisibility::Start() {
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    if (shop && shop->isNoAds) {
        Hide();
        return;
    }
    EventManager::Instance().AddListener<NoAdsEvent>(this, [this](NoAdsEvent& e) {
        if (e.isNoAds) Hide();
    });
}

void AutoSetAdsIconVisibility::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void AutoSetAdsIconVisibility::Hide() {
    EventManager::Instance().RemoveAllListeners(this);
    gameObject()->SetActive(false);
    for (RectTransform* target : repositionTargets) {
        // Null entries are skipped. A target with left 120 and right 20 gets left 20, so its
        // insets match.
        if (target) RectangleUtils::SetLeft(*target, RectangleUtils::GetRight(*target));
    }
    Destroy(this);
}

}  // namespace rh
