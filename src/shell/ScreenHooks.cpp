#include "shell/ScreenHooks.h"

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

namespace rh {

std::function<void(const std::string&)> ScreenHooks::showTooltip;
std::function<void()> ScreenHooks::showLevelUpBonus;
std::function<void()> ScreenHooks::hideLevelUpBonus;
std::function<void()> ScreenHooks::showOfferNoAds;

void ScreenHooks::ShowTooltip(const std::string& text) {
    if (showTooltip) {
        showTooltip(text);
    } else {
        Log::Infof("Tooltip: {}", text);
    }
}

void ScreenHooks::ShowTooltipWord(std::string_view wordId) {
    ShowTooltip(Localization::Get(wordId));
}

void ScreenHooks::ShowLevelUpBonus() {
    if (showLevelUpBonus) {
        showLevelUpBonus();
    } else {
        Log::Info("Level-up bonus: choices due");
    }
}

void ScreenHooks::HideLevelUpBonus() {
    if (hideLevelUpBonus) hideLevelUpBonus();
}

void ScreenHooks::ShowOfferNoAds() {
    if (showOfferNoAds) {
        showOfferNoAds();
    } else {
        Log::Info("No-advertising offer due");
    }
}

void ScreenHooks::Reset() {
    showTooltip = nullptr;
    showLevelUpBonus = nullptr;
    hideLevelUpBonus = nullptr;
    showOfferNoAds = nullptr;
}

}  // namespace rh
