#pragma once
// Where game rules ask screens to appear before those screens exist or while they are not built (headless
// tools, tests). The main screen's tooltip and the level-up bonus pop-up install themselves here; until
// then a request is written to the log at info level.
#include <functional>
#include <string>
#include <string_view>

namespace rh {

class ScreenHooks {
public:
    // The floating tooltip: a short message that floats up from the bottom of the screen and fades.
    static std::function<void(const std::string& text)> showTooltip;
    // The level-up bonus pop-up: shows the choice that LevelUpBonusChoice has drawn, and hides when it is claimed.
    static std::function<void()> showLevelUpBonus;
    static std::function<void()> hideLevelUpBonus;
    // The no-advertising offer pop-up.
    static std::function<void()> showOfferNoAds;
    // The tutorial engine: starts a named tutorial (ignored while another runs) and names the running one.
    static std::function<void(const std::string& name)> startTutorial;
    static std::function<std::string()> runningTutorial;
    // Ends the named tutorial, when it runs, without remembering it: it comes again later.
    static std::function<void(const std::string& name)> abandonTutorial;
    // The tutorial engine: a player action a tutorial step may wait for ("ClickFightBoss").
    static std::function<void(const std::string& trigger)> tutorialTrigger;
    // The panel framework: closes the open pop-ups; the main tab bar hides its current tab.
    static std::function<void()> closeOtherPopups;
    static std::function<void()> hideMainTabs;

    static void ShowTooltip(const std::string& text);
    // The tooltip with the localised text of a word identifier.
    static void ShowTooltipWord(std::string_view wordId);
    static void ShowLevelUpBonus();
    static void HideLevelUpBonus();
    static void ShowOfferNoAds();
    static void StartTutorial(const std::string& name);
    // Empty when no tutorial runs.
    static std::string RunningTutorial();
    static void AbandonTutorial(const std::string& name);
    static void ReportTutorialTrigger(const std::string& trigger);
    static void CloseOtherPopups();
    static void HideMainTabs();

    // Back to the logging defaults.
    static void Reset();
};

}  // namespace rh
