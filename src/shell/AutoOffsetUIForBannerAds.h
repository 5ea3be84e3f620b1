#pragma once
// Keeps an interface rectangle clear of the banner advertisement: its bottom inset is BANNER_HEIGHT while the
// configuration record shows banners and 0 otherwise, set when it starts and on every banner change.
#include "engine/core/Component.h"

namespace rh {

class BannerAdsChangeEvent;

class AutoOffsetUIForBannerAds : public Component {
public:
    static constexpr float BANNER_HEIGHT = 180.0f;
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnBannerAdsChange(BannerAdsChangeEvent& e);
};

}  // namespace rh
