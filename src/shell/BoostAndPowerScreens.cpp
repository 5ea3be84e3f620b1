/*
 * Builds the booster, double-speed, level-up and total-power pop-ups in code on the scene's root
 * canvas, and hooks up what opens and closes them. Each builder makes a root, adds the panel
 * component, creates the child nodes while storing them in the panel's fields, and activates the
 * root last. The booster and double-speed panels are built first because their pointers are then
 * captured by callbacks on the right column, the mission panel and the main manager. The level-up
 * pop-up also needs a choice object found among the scene's roots.
 */
#include "shell/BoostAndPowerScreens.h"

#include <string>
#include <string_view>

#include "battle/BoosterItem.h"
#include "battle/BoosterManager.h"
#include "battle/BoosterPanel.h"
#include "battle/GameSpeedPanel.h"
#include "battle/LevelMissionPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "progression/LevelUpBonusChoice.h"
#include "progression/LevelUpBonusPanel.h"
#include "progression/TotalPowerPanel.h"
#include "shell/PopupBuilder.h"
#include "shell/RightPanel.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

using popup_ui::AddBar;
using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;

// The booster screens fade a little slower than the other pop-ups.
RectTransform* PopupRoot(std::string name, RectTransform* canvas, int order, bool dims = true) {
    // The qualified call matters: inside this wrapper the plain name would find the wrapper
    // itself.
    return popup_ui::PopupRoot(std::move(name), canvas, order, {dims, 0.25f, 0.2f});
}

// Drawing orders of the layers, above the battle view's panels.
constexpr int POPUP_ORDER = 20;
// Level-up sits above the booster and double-speed pop-ups, which share order 20, and the power
// notice sits above them all at 40.
constexpr int LEVEL_UP_ORDER = 30;
constexpr int POWER_ORDER = 40;

using namespace popup_ui::palette;

// AddButton returns the Button, so this gets the rect needed to parent further texts to it.
RectTransform* RectOf(Component* c) {
    return c->GetComponent<RectTransform>();
}

// Builds one booster's row and gives the item its type, its owning panel and references to the
// parts that change. Texts created with {} as their key have no fixed wording; those with a key,
// such as the level caption, are not stored because they stay as built.
BoosterItem* BuildBoosterRow(RectTransform* parent, BoosterType type, Vector2 position, BoosterPanel* panel) {
    RectTransform* row = Node(EnumToString(type), parent, {0.5f, 0.5f}, {860, 400}, position);
    AddImage(row, CARD);
    auto* item = row->gameObject()->AddComponent<BoosterItem>();
    item->type = type;
    item->panel = panel;
    item->boosterTitle = AddText(row, "Title", {0.5f, 1}, {800, 70}, {0, -50}, {}, 46);
    item->boosterValue = AddText(row, "Value", {0, 1}, {260, 70}, {150, -130}, {}, 52);
    item->boosterValue->color = GOLD;
    item->boosterLevel = AddText(row, "Level", {1, 1}, {200, 70}, {-130, -130});
    AddText(row, "LevelCaption", {1, 1}, {200, 50}, {-320, -130}, "Text_Level", 32);
    item->upgradeProgressSlider = AddBar(row, "UpgradeProgress", {0.5f, 0.5f}, {560, 36}, {-80, -20});
    item->boosterUpgradeProgress = AddText(row, "UpgradeProgressText", {0.5f, 0.5f}, {160, 50}, {290, -20}, {}, 34);
    item->boosterDurationTotal = AddText(row, "DurationTotal", {0, 0}, {300, 60}, {170, 70});
    Button* activate = AddButton(row, "ActivateButton", {1, 0}, {360, 110}, {-200, 75}, GREEN);
    item->boosterDurationOffer = AddText(RectOf(activate), "DurationOffer", {0.5f, 0.5f}, {340, 100}, {});
    item->activateBtn = activate;
    // Has the same anchor, size and position as the activate button, so the two are alternatives
    // for one spot and should not be shown together.
    Button* active = AddButton(row, "AlreadyActiveMark", {1, 0}, {360, 110}, {-200, 75}, GREY, "Text_Active");
    // It is a button only in looks; it serves as a label and must not react to touches.
    active->SetInteractable(false);
    item->alreadyActivateBtn = active;
    Button* free = AddButton(row, "FreeButton", {0.5f, 0}, {240, 110}, {0, 75}, ORANGE);
    item->boosterDurationOfferNoAds = AddText(RectOf(free), "DurationOffer", {0.5f, 0.5f}, {220, 100}, {});
    item->noAsdActivateBtn = free;
    // The row starts with just the activate button showing; the active mark and the free button
    // stay hidden until something switches them on.
    active->gameObject()->SetActive(false);
    free->gameObject()->SetActive(false);
    return item;
}

// Builds the window with one row per countdown booster and returns the panel for the callbacks
// that open and close it.
BoosterPanel* BuildBoosterPanel(RectTransform* canvas) {
    RectTransform* root = PopupRoot("BoosterPanel", canvas, POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<BoosterPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {940, 1120});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 100}, {0, -70}, "Booster_Title", 56);
    panel->closeBtn = AddButton(window, "CloseButton", {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");
    RectTransform* rows = Node("Rows", window, {0.5f, 0.5f}, {880, 900}, {0, -50});
    for (int i = 0; i < static_cast<int>(BoosterManager::COUNTDOWN_BOOSTERS.size()); ++i) {
        // Rows are 400 high and 440 apart, which leaves a gap of 40. Row 0 is centred at 220 and
        // row 1 at -220, so together they span 420 to -420 inside the 900-high container; a third
        // row at -660 would fall outside it, so a longer booster list needs a new layout.
        const float y = 220.0f - 440.0f * static_cast<float>(i);
        panel->boosterItems.push_back(BuildBoosterRow(rows, BoosterManager::COUNTDOWN_BOOSTERS[i], {0, y}, panel));
    }
    // Activation comes after the fields and rows are filled, so whatever the panel does on
    // becoming active finds them set. The other builders keep the same order.
    root->gameObject()->SetActive(true);
    return panel;
}

// Same frame as the booster pop-up but with a single text and button. The remaining-time text has
// no key, since its content changes, while the button's caption is fixed.
GameSpeedPanel* BuildGameSpeedPanel(RectTransform* canvas) {
    RectTransform* root = PopupRoot("GameSpeedPanel", canvas, POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<GameSpeedPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {860, 640});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 100}, {0, -70}, "GameSpeed_Title", 56);
    panel->closeBtn = AddButton(window, "CloseButton", {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");
    panel->affectiveTimeTxt = AddText(window, "AffectiveTime", {0.5f, 0.5f}, {760, 80}, {0, 40}, {}, 44);
    panel->activateBtn = AddButton(window, "ActivateButton", {0.5f, 0}, {420, 130}, {0, 120}, GREEN, "GameSpeed_Watch");
    root->gameObject()->SetActive(true);
    return panel;
}

// One pick's icon, name and value on a card.
void BuildPick(RectTransform* card, const std::string& prefix, Vector2 position, Ref<Image>& icon, Ref<Text>& detail,
               Ref<Text>& value) {
    // The offsets are relative to the pick's position. With {0, 50}, as on the two single cards,
    // the icon is centred at 130, the detail at 30 and the value at -30, which keeps them clear of
    // the claim button at the card's bottom edge.
    RectTransform* iconNode = Node(prefix + "Icon", card, {0.5f, 0.5f}, {140, 140}, position + Vector2{0, 80});
    icon = AddImage(iconNode, Color::white());
    detail = AddText(card, prefix + "Detail", {0.5f, 0.5f}, {260, 60}, position + Vector2{0, -20}, {}, 32);
    value = AddText(card, prefix + "Value", {0.5f, 0.5f}, {260, 60}, position + Vector2{0, -80}, {}, 44);
    value->color = GOLD;
}

// Builds the level-up pop-up around the given choice, which the panel keeps a reference to. The
// two picks are laid out twice: once each on a card with its own claim button, and once side by
// side with the third pick on the claim-all card.
LevelUpBonusPanel* BuildLevelUpBonusPanel(RectTransform* canvas, LevelUpBonusChoice* choice) {
    RectTransform* root = PopupRoot("LevelUpBonusPanel", canvas, LEVEL_UP_ORDER);
    auto* panel = root->gameObject()->AddComponent<LevelUpBonusPanel>();
    panel->choice = choice;
    RectTransform* backlight = Node("Backlight", root, {0.5f, 0.5f}, {1000, 1000}, {0, 520});
    AddImage(backlight, Color(1, 0.9f, 0.5f, 0.25f));
    panel->backlight = backlight;
    for (int i = 0; i < 3; ++i) {
        // The three bursts stand at x = -320, 0 and 320, in a row above the centre.
        RectTransform* burst = Node("Firework" + std::to_string(i + 1), root, {0.5f, 0.5f}, {260, 260},
                                    {-320.0f + 320.0f * static_cast<float>(i), 700});
        auto* firework = burst->gameObject()->AddComponent<LevelUpFirework>();
        // Alpha 0 makes the burst invisible at first; the firework component holds the image so it
        // can change that.
        firework->image = AddImage(burst, Color(1, 0.8f, 0.3f, 0));
        panel->particleList.push_back(firework);
    }
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {960, 1380});
    AddImage(window, WINDOW, true);
    panel->thisPanelAnimator = window;
    AddText(window, "Title", {0.5f, 1}, {800, 100}, {0, -70}, "LevelUp_Title", 60);
    AddText(window, "LevelCaption", {0.5f, 1}, {300, 70}, {-60, -170}, "Text_Level", 44);
    panel->levelTxt = AddText(window, "LevelText", {0.5f, 1}, {160, 70}, {110, -170}, {}, 52);

    // The cards are 430 wide and centred at -230 and 230, which leaves 30 between them and keeps
    // both within the 960-wide window.
    RectTransform* card1 = Node("Card1", window, {0.5f, 1}, {430, 480}, {-230, -490});
    AddImage(card1, CARD);
    BuildPick(card1, "Item1", {0, 50}, panel->item1Icon, panel->item1DetailText, panel->item1ValueText);
    panel->claimBonus1Btn = AddButton(card1, "ClaimButton", {0.5f, 0}, {300, 100}, {0, 70}, GREEN, "Text_Claim");
    RectTransform* card2 = Node("Card2", window, {0.5f, 1}, {430, 480}, {230, -490});
    AddImage(card2, CARD);
    BuildPick(card2, "Item2", {0, 50}, panel->item2Icon, panel->item2DetailText, panel->item2ValueText);
    panel->claimBonus2Btn = AddButton(card2, "ClaimButton", {0.5f, 0}, {300, 100}, {0, 70}, GREEN, "Text_Claim");

    RectTransform* all = Node("CardAll", window, {0.5f, 0}, {890, 520}, {0, 300});
    AddImage(all, CARD);
    // These go to the second set of fields (item1Icon2 and so on), so a change to how a pick is
    // shown must reach both sets. Columns are 290 apart for texts 260 wide.
    BuildPick(all, "Item1", {-290, 60}, panel->item1Icon2, panel->item1DetailText2, panel->item1ValueText2);
    BuildPick(all, "Item2", {0, 60}, panel->item2Icon2, panel->item2DetailText2, panel->item2ValueText2);
    BuildPick(all, "ItemAds", {290, 60}, panel->itemAdsIcon, panel->itemAdsDetailText, panel->itemAdsValueText);
    panel->claimBonusAdsBtn = AddButton(all, "ClaimAllButton", {0.5f, 0}, {420, 110}, {0, 75}, ORANGE, "Text_ClaimAll");
    root->gameObject()->SetActive(true);
    return panel;
}

// Returns nothing because no callback here needs the panel.
void BuildTotalPowerPanel(RectTransform* canvas) {
    // A small notice that leaves the screen usable: nothing in it takes touches.
    RectTransform* root = PopupRoot("TotalPowerPanel", canvas, POWER_ORDER, false);
    // Gives the root its own small area in place of the usual pop-up placement: with anchor and
    // pivot both at the top centre, its upper edge lies 330 below the top of the canvas.
    root->Place({0.5f, 1}, {560, 190}, {0, -330}, {0.5f, 1});
    auto* panel = root->gameObject()->AddComponent<TotalPowerPanel>();
    AddImage(root, Color(0, 0, 0, 0.6f));
    panel->oldPowerTxt = AddText(root, "TotalPower", {0.5f, 1}, {540, 80}, {0, -50}, {}, 48);
    RectTransform* group = Node("NewPowerGroup", root, {0.5f, 0}, {540, 80}, {0, 50});
    panel->newPowerGroup = group;
    panel->newPowerTxt = AddText(group, "NewPower", {0.5f, 0.5f}, {540, 80}, {}, {}, 44);
    // Stretching ties the text to its group, so it follows the group's size instead of the fixed
    // size passed above.
    panel->newPowerTxt->rectTransform()->Stretch();
    root->gameObject()->SetActive(true);
}

// The main screen's right column opens the two pop-ups; the main manager's pop-up sweep closes the booster
// pop-up the way its close button does.
void ConnectRightColumn(RectTransform* canvas, BoosterPanel* boosterPanel, GameSpeedPanel* gameSpeedPanel) {
    // The callbacks hold a Ref and test it on each call, because they are stored in other objects,
    // one of them in a static member, and may be called after the panel is gone.
    Ref<BoosterPanel> booster(boosterPanel);
    Ref<GameSpeedPanel> speed(gameSpeedPanel);
    if (RightPanel* column = canvas->gameObject()->GetComponentInChildren<RightPanel>(true)) {
        column->showBoosterPanel = [booster] {
            if (booster) booster->SetInfosAndShow();
        };
        column->showGameSpeedPanel = [speed] {
            if (speed) speed->SetInfo();
        };
    } else {
        // A missing column is only logged; the mission offer and the closer below are still
        // connected.
        Log::Error("Boost screens: the canvas has no right column; nothing opens the booster and double-speed pop-ups");
    }
    // The end-of-battle offer is the booster pop-up too, opened as the level's mission pop-up goes.
    LevelMissionPanel::showBoosterOffer = [booster] {
        if (booster) booster->SetInfosAndShow();
    };
    if (auto* manager = canvas->GetComponent<UIMainManager>()) {
        manager->popupClosers.booster = [booster] {
            // Only a shown pop-up closes: its close gives back the game speed a hold took.
            if (booster && booster->IsVisible()) booster->OnCloseClicked();
        };
    } else {
        Log::Error("Boost screens: the canvas has no main manager; closing the pop-ups skips the booster pop-up");
    }
}

// Looks only at components on the root objects themselves, so a choice placed deeper in the
// hierarchy is not found. The first match wins.
LevelUpBonusChoice* FindChoice(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (auto* choice = go->GetComponent<LevelUpBonusChoice>()) return choice;
    }
    return nullptr;
}

}  // namespace

// Call once the main screen and the level-up choice are in the scene: the right column, the main
// manager and the choice are each looked up a single time here, and one added later stays
// unconnected.
void BuildBoostAndPowerScreens(Scene& scene) {
    RectTransform* canvas = popup_ui::RootCanvas(scene, "Boost screens");
    BoosterPanel* boosterPanel = BuildBoosterPanel(canvas);
    GameSpeedPanel* gameSpeedPanel = BuildGameSpeedPanel(canvas);
    ConnectRightColumn(canvas, boosterPanel, gameSpeedPanel);
    if (LevelUpBonusChoice* choice = FindChoice(scene)) {
        BuildLevelUpBonusPanel(canvas, choice);
    } else {
        // Without a choice just this pop-up is dropped; the power notice below is still built.
        Log::Error("Boost screens: the scene has no level-up choice; the level-up pop-up is not built");
    }
    BuildTotalPowerPanel(canvas);
}

}  // namespace rh
