#pragma once
// The quest screens: the chain-quest strip on the main screen (its goal, progress and claim) and the daily
// mission pop-up (one row per mission open at the player's stage, a free or advertisement claim each, and the
// time left to the daily refresh). Built in code on the root canvas; the right column's daily mission
// button opens the pop-up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "shell/MainTabs.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class Button;
class Scene;
class Text;
class QuestManager;
class RectTransform;

// The goal as the screens show it: a stage goal green once reached, else red; a count as "(c/g)", c held
// to 0..g, green once reached.
std::string QuestGoalText(QuestType type, const std::string& goal, const std::string& progress, bool completed);
// The description's word with the goal in place of {0}.
std::string QuestDescription(const std::string& wordId, const std::string& goal);

class ChainQuestPanel : public Component {
public:
    Ref<Text> descriptionTxt;
    Ref<Text> progressTxt;
    Ref<Button> claimBtn;
    // Takes the player to the Survival Camp island, from the camp's stage on.
    Ref<Button> goToIslandBtn;
    // On the island button: the camp has islands that want the player.
    Ref<GameObject> campNotice;
    Ref<GameObject> content;

    // Over the battle view: the top edge's distance under the canvas top, with no offer rows over the upgrade
    // buttons (each row shown raises it by the row's height).
    static constexpr float BATTLE_VIEW_Y = -1040.0f;
    // Over a page: the bottom edge's height over the page's bottom.
    static constexpr float PAGE_LIFT = 10.0f;
    static constexpr Vector2 ISLAND_BUTTON_SIZE{180.0f, 70.0f};

    void Refresh();
    void OnClaimClicked();
    void OnGoToIslandClicked();
    // Moves the strip for the main bottom bar's tab: over the battle view above the upgrade buttons and their
    // offer rows, over a page low on it (its tab bar and title stay in view).
    void PlaceForTab(int tabIndex);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Above the upgrade buttons and the offer rows over them (upgradeGroupHeight_).
    void PlaceOverBattle();

    bool normalMode_ = true;
    int currentTab_ = main_tabs::BATTLE;
    float upgradeGroupHeight_ = 0.0f;  // the offer rows' height, as last told
};

class ItemDailyMission : public Component {
public:
    RawDailyQuest data;
    Ref<Text> descriptionTxt;
    Ref<Text> progressTxt;
    Ref<Button> claimBtn;
    Ref<Text> claimTxt;

    void Refresh();
    void OnClaimClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class DailyMissionPanel : public BaseUI {
public:
    Ref<RectTransform> rowsParent;
    Ref<Text> countdownTxt;
    Ref<Button> closeBtn;
    std::vector<Ref<ItemDailyMission>> rows;

    void Show() override;
    // Adds rows for missions newly open at the stage (rows are never removed) and redraws them all.
    void RefreshRows();
    static std::string FormatCountdown(int seconds);

protected:
    void Awake() override;
    void OnDestroy() override;
};

void BuildQuestScreens(Scene& scene);

}  // namespace rh
