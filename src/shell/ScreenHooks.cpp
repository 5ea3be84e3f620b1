/*
 * Forwards each request to an installable function. The hooks start empty, and calling an empty
 * std::function throws, so each wrapper tests its hook first. Without a hook, requests to show or
 * start something and tutorial triggers are logged, while hiding, closing and abandoning do
 * nothing.
 */
#include "shell/ScreenHooks.h"

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"

namespace rh {

std::function<void(const std::string&)> ScreenHooks::showTooltip;
std::function<void()> ScreenHooks::showLevelUpBonus;
std::function<void()> ScreenHooks::hideLevelUpBonus;
std::function<void()> ScreenHooks::showOfferNoAds;
std::function<void(const std::string&)> ScreenHooks::startTutorial;
std::function<std::string()> ScreenHooks::runningTutorial;
std::function<void(const std::string&)> ScreenHooks::abandonTutorial;
std::function<void(const std::string&)> ScreenHooks::tutorialTrigger;
std::function<void()> ScreenHooks::closeOtherPopups;
std::function<void()> ScreenHooks::hideMainTabs;

void ScreenHooks::ShowTooltip(const std::string& text) {
    if (showTooltip) {
        showTooltip(text);
    } else {
        Log::Infof("Tooltip: {}", text);
    }
}

// Shares ShowTooltip's fallback: with no tooltip installed, the localised text is what goes to the
// log.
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

// Not logged without a hook: with no pop-up installed there is nothing to hide.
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

void ScreenHooks::StartTutorial(const std::string& name) {
    if (startTutorial) {
        startTutorial(name);
    } else {
        Log::Infof("Tutorial due: {}", name);
    }
}

// An empty name stands both for no running tutorial and for no tutorial engine installed.
std::string ScreenHooks::RunningTutorial() {
    return runningTutorial ? runningTutorial() : std::string();
}

void ScreenHooks::AbandonTutorial(const std::string& name) {
    if (abandonTutorial) abandonTutorial(name);
}

void ScreenHooks::ReportTutorialTrigger(const std::string& trigger) {
    if (tutorialTrigger) {
        tutorialTrigger(trigger);
    } else {
        Log::Infof("Tutorial trigger: {}", trigger);
    }
}

void ScreenHooks::CloseOtherPopups() {
    if (closeOtherPopups) closeOtherPopups();
}

void ScreenHooks::HideMainTabs() {
    if (hideMainTabs) hideMainTabs();
}

// Has to clear each hook defined above; one left out would keep calling into whatever installed it
// after a reset.
void ScreenHooks::Reset() {
    startTutorial = nullptr;
    runningTutorial = nullptr;
    abandonTutorial = nullptr;
    tutorialTrigger = nullptr;
    closeOtherPopups = nullptr;
    hideMainTabs = nullptr;
    showTooltip = nullptr;
    showLevelUpBonus = nullptr;
    hideLevelUpBonus = nullptr;
    showOfferNoAds = nullptr;
}

}  // namespace rh
