/*
 * Builds the side modes' controllers and their three screens in code: the mode list, the level
 * dialog and the battle display. BuildExtraModeScreens makes the controllers first, since the list
 * is handed the Boss Hunt one, and needs a root canvas for the rest. Each builder creates its
 * nodes, adds the panel component and stores the nodes in the panel's fields; the panel later
 * fills and switches them through those fields. Several nodes share one place on purpose and rely
 * on the panel to show one at a time.
 */
#include "modes/common/ExtraModeScreens.h"

#include <string>

#include "battle/BattlePanels.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "modes/bosshunt/BossHuntController.h"
#include "modes/rescue/RescueCitizenController.h"
#include "modes/common/BossRaidPanel.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ExtraModeInfoPanel.h"
#include "shell/MainBottomTab.h"
#include "shell/MainScreen.h"
#include "shell/UIMainManager.h"
#include "shell/PopupBuilder.h"

namespace rh {

using namespace main_screen;

namespace {

constexpr int DIALOG_ORDER = 20;
const Color DIM{0, 0, 0, 0.65f};
using namespace popup_ui::palette;
const Color RED{0.85f, 0.25f, 0.2f, 1};

RectTransform* Rect(Component* c) {
    return c->GetComponent<RectTransform>();
}

// Looks at root objects alone and needs both the name and the Canvas component, so a canvas of
// another name or one nested deeper is not found. Null when there is none.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

// The first root object that carries the component wins; children are not searched. The result may
// be null, and the caller goes on building the screens in that case.
GameController* FindBattle(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (auto* battle = go->GetComponent<GameController>()) return battle;
    }
    return nullptr;
}

// A button with a label in the player's language (`label` is its word id).
Button* LabelledButton(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                       Vector2 position, const std::string& label, float fontSize = 40) {
    Button* button = ButtonNode(name, parent, color, anchor, size, position);
    Text* text = TextNode("Label", Rect(button), "", fontSize);
    text->SetWordId(label);
    // The label takes no pointer hits, so a press on the word reaches the button beneath it.
    text->raycastTarget = false;
    return button;
}

// A text node; `wordId` (when given) is a word in the player's language, else the owner writes the text.
Text* PlacedText(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                 const std::string& wordId, float fontSize, Color color = Color::white()) {
    // The outer node carries the name and the place, the text itself is its child "Text". The
    // returned pointer is the text, so hiding its own object leaves the outer node active.
    RectTransform* node = Node(name, parent, anchor, size, position);
    Text* t = TextNode("Text", node, "", fontSize, color);
    if (!wordId.empty()) t->SetWordId(wordId);
    t->raycastTarget = false;
    return t;
}

// ---- the list on the modes page ----

struct RowEntry {
    // One line of the mode list: `node` names the row's object, `title` is a word id and not
    // finished text, `color` tints the badge.
    GameMode mode;
    const char* node;
    const char* title;
    Color color;
};

// `y` is the card's offset from the top edge of the content, negative downwards. The returned item
// still has to be put into the panel's list by the caller.
ExtraModeUiItem* BuildRow(RectTransform* content, const RowEntry& entry, float y) {
    Image* card = ImageNode(entry.node, content, CARD, {0.5f, 1}, {900, 260}, {0, y}, {0.5f, 1});
    RectTransform* row = card->rectTransform();
    auto* item = row->gameObject()->AddComponent<ExtraModeUiItem>();
    item->gameMode = entry.mode;
    Image* badge = ImageNode("Icon", row, entry.color, {0, 0.5f}, {180, 180}, {120, 0});
    badge->raycastTarget = false;
    PlacedText("Title", row, {0, 1}, {500, 80}, {470, -60}, entry.title, 46);

    RectTransform* keys = Node("KeyGroup", row, {0, 0}, {400, 80}, {420, 60});
    Image* keyIcon = ImageNode("KeyIcon", keys, GOLD, {0, 0.5f}, {56, 56}, {30, 0});
    keyIcon->raycastTarget = false;
    item->keyTxt = TextNode("Keys", Node("KeysValue", keys, {0, 0.5f}, {300, 70}, {210, 0}), "", 40);
    item->keyGroup = keys->gameObject();

    // The lock group stands on the same strip of the row as the key group, at height 60 from the
    // lower left, so the two would overlap if both were shown.
    RectTransform* lock = Node("LockGroup", row, {0, 0}, {500, 80}, {470, 60});
    item->descriptionTxt = TextNode("Description", lock, "", 36, Color(0.8f, 0.8f, 0.85f, 1));
    item->lockGroup = lock->gameObject();

    Button* enter = LabelledButton("EnterButton", row, GREEN, {1, 0.5f}, {220, 120}, {-140, 0}, "ExtraMode_Go");
    item->enterButton = enter;
    // The click holds a Ref and tests it, so a press after the item is gone does nothing. The
    // other click handlers built here follow the same pattern.
    Ref<ExtraModeUiItem> ref(item);
    enter->onClick.AddListener([ref] {
        if (ref) ref->EnterExtraMode();
    });

    // The two dots sit in opposite upper corners of the enter button, so both can be seen at once.
    // The right one gets a component of its own, while the left one is a plain object that starts
    // hidden and has to be switched on by the item.
    Image* dot = ImageNode("KeyNoti", Rect(enter), RED, {1, 1}, {36, 36}, {-6, -6}, {1, 1});
    dot->raycastTarget = false;
    item->notiHasKey = dot->gameObject()->AddComponent<NotiNeuralPoint>();
    Image* adsDot = ImageNode("AdsNoti", Rect(enter), ORANGE, {0, 1}, {36, 36}, {6, -6}, {0, 1});
    adsDot->raycastTarget = false;
    adsDot->gameObject()->SetActive(false);
    item->notiHasKeyAds = adsDot->gameObject();
    return item;
}

// Puts the list on a page that already exists on the canvas and does not create one. Returns null,
// after logging, when the page is not there; a missing UIMainManager merely leaves the tab bar as
// it was.
BossRaidPanel* BuildModeList(RectTransform* canvas, BossHuntController* bossHunt) {
    GameObject* pageObject = nullptr;
    // Direct children alone are looked at, and the loop does not stop at a match, so of two pages
    // with this name the last would be used.
    for (Transform* child : canvas->transform().children()) {
        if (child->gameObject()->name() == "RaidPage") pageObject = child->gameObject();
    }
    if (!pageObject) {
        Log::Error("Side modes: the canvas has no side-mode page; the mode list is not built");
        return nullptr;
    }
    RectTransform* page = pageObject->GetComponent<RectTransform>();
    UIMainManager* manager = canvas->GetComponent<UIMainManager>();
    // The page's stand-in gives its place in the tab bar to the list.
    auto* standIn = pageObject->GetComponent<MainTabPage>();
    if (standIn) {
        standIn->connectAnimationHooks = false;
        standIn->screenName.clear();
        standIn->SetEnabled(false);
    }
    auto* panel = pageObject->AddComponent<BossRaidPanel>();
    panel->bossHuntController = bossHunt;
    if (TabsUI* tabs = manager ? manager->mainTabs.Get() : nullptr) {
        // The slot is overwritten in place through the reference, which keeps the number and the
        // order of the tabs.
        for (Ref<BaseUI>& content : tabs->tabContents) {
            if (content.Get() == standIn) content = panel;
        }
    }

    RectTransform* time = Node("TimeGroup", page, {0.5f, 1}, {900, 70}, {0, -150}, {0.5f, 1});
    PlacedText("Caption", time, {0, 0.5f}, {500, 60}, {250, 0}, "ExtraMode_KeysRefillIn", 34,
               Color(0.8f, 0.8f, 0.85f, 1));
    panel->countDownTxt = PlacedText("CountDown", time, {1, 0.5f}, {360, 60}, {-180, 0}, "", 38, GOLD);
    // Caption and countdown hang under one node, so that the panel can hide or show the whole line
    // with a single object.
    panel->timeGroup = time->gameObject();

    RectTransform* list = Node("List", page, {0.5f, 1}, {940, 1150}, {0, -240}, {0.5f, 1});
    auto* scroll = list->gameObject()->AddComponent<ScrollView>();
    // The height has to hold all rows: they start at -10, -300 and -590 and are 260 high, so the
    // last one ends at 850 of 900. A fourth would start at -880 and end at 1140, which needs a
    // taller content.
    RectTransform* content = Node("Content", list, {0.5f, 1}, {940, 900}, {0, 0}, {0.5f, 1});
    scroll->content = content;
    panel->scrollRect = scroll;

    const RowEntry rows[] = {
        {GameMode::BossHunt, "BossHunt", "BossHunt_Title", Color(0.85f, 0.3f, 0.25f, 1)},
        {GameMode::RescueCitizen, "RescueCitizen", "RescueCitizen_Title", Color(0.3f, 0.75f, 0.35f, 1)},
        {GameMode::Expedition, "Expedition", "Expedition_Title", Color(0.35f, 0.55f, 0.95f, 1)},
    };
    float y = -10;
    for (const RowEntry& entry : rows) {
        panel->extraModeItems.push_back(BuildRow(content, entry, y));
        // The card's 260 plus a gap of 30.
        y -= 290;
    }
    return panel;
}

// ---- the level dialog ----

ExtraModeInfoPanel* BuildInfoPanel(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("ExtraModeInfoPanel", canvas);
    root->Stretch();
    // Created with no size and then stretched, so that it covers the whole root behind the window.
    ImageNode("Dim", root, DIM, {0.5f, 0.5f}, {0, 0})->rectTransform()->Stretch();
    Canvas::AddLayer(root, DIALOG_ORDER);
    MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<ExtraModeInfoPanel>();

    RectTransform* window = ImageNode("Window", root, WINDOW, {0.5f, 0.5f}, {900, 1100})->rectTransform();
    // The window takes pointer hits itself, so a press between its buttons stops there.
    window->GetComponent<Image>()->raycastTarget = true;
    panel->titleTxt = PlacedText("Title", window, {0.5f, 1}, {700, 100}, {0, -70}, "", 56);
    Button* close = LabelledButton("CloseButton", window, GREY, {1, 1}, {110, 110}, {-70, -70}, "ExtraMode_Close");
    panel->closeBut = close->gameObject();

    // Both hint groups have the same place under the title. SetInfo shows at most one of them, so
    // a new group for another mode can go here as well if SetInfo switches it too.
    RectTransform* bossHuntGroup = Node("GroupBossHunt", window, {0.5f, 1}, {800, 60}, {0, -150});
    PlacedText("Hint", bossHuntGroup, {0.5f, 0.5f}, {800, 60}, {}, "BossHunt_Hint", 32, Color(0.8f, 0.8f, 0.85f, 1));
    panel->groupBossHunt = bossHuntGroup->gameObject();
    RectTransform* rescueGroup = Node("GroupRescue", window, {0.5f, 1}, {800, 60}, {0, -150});
    PlacedText("Hint", rescueGroup, {0.5f, 0.5f}, {800, 60}, {}, "RescueCitizen_Hint", 32, Color(0.8f, 0.8f, 0.85f, 1));
    panel->groupRescue = rescueGroup->gameObject();

    PlacedText("LevelCaption", window, {0.5f, 1}, {300, 60}, {0, -240}, "Text_Level", 36);
    panel->levelTxt = PlacedText("Level", window, {0.5f, 1}, {300, 110}, {0, -320}, "", 80, GOLD);
    Button* previous =
        LabelledButton("PreviousLevelButton", window, CARD, {0.5f, 1}, {120, 120}, {-260, -320}, "ExtraMode_Previous");
    Button* next =
        LabelledButton("NextLevelButton", window, CARD, {0.5f, 1}, {120, 120}, {260, -320}, "ExtraMode_Next");
    panel->previousLevelButGo = previous;
    panel->nextLevelButGo = next;

    RectTransform* reward = Node("RewardGroup", window, {0.5f, 1}, {700, 120}, {0, -480});
    PlacedText("Caption", reward, {0, 0.5f}, {260, 60}, {130, 0}, "ExtraMode_Reward", 36);
    panel->rewardIcon = ImageNode("RewardIcon", reward, Color(0.35f, 0.85f, 1, 1), {0.5f, 0.5f}, {90, 90}, {40, 0});
    panel->rewardIcon->raycastTarget = false;
    panel->rewardTxt = PlacedText("Reward", reward, {1, 0.5f}, {240, 80}, {-120, 0}, "", 46);
    panel->levelTxt2 =
        PlacedText("LevelSmall", window, {0.5f, 1}, {300, 50}, {0, -570}, "", 30, Color(0.7f, 0.7f, 0.75f, 1));

    // The key group and the advertisement group below share one place, and SetInfo shows exactly
    // one of them: the keys while the player has any, the advertisements left otherwise.
    RectTransform* keys = Node("KeyGroup", window, {0.5f, 0}, {500, 80}, {0, 330});
    panel->keyIcon = ImageNode("KeyIcon", keys, GOLD, {0, 0.5f}, {60, 60}, {40, 0});
    panel->keyIcon->raycastTarget = false;
    panel->keyTxt = PlacedText("Keys", keys, {0.5f, 0.5f}, {300, 70}, {40, 0}, "", 42);
    panel->keyGroup = keys->gameObject();
    RectTransform* ads = Node("AdsGroup", window, {0.5f, 0}, {500, 80}, {0, 330});
    PlacedText("Caption", ads, {0, 0.5f}, {260, 60}, {130, 0}, "ExtraMode_AdsLeft", 34);
    panel->adsTxt = PlacedText("Ads", ads, {1, 0.5f}, {200, 70}, {-100, 0}, "", 42);
    panel->adsGroup = ads->gameObject();

    // Enter and watch have the same size and place, and SetInfo leaves one of them shown. If one
    // is moved the other should follow, or the button will jump when the last key is spent.
    Button* enter = LabelledButton("EnterButton", window, GREEN, {0.5f, 0}, {420, 140}, {-220, 150}, "ExtraMode_Start");
    Button* watch =
        LabelledButton("WatchAdsButton", window, ORANGE, {0.5f, 0}, {420, 140}, {-220, 150}, "ExtraMode_WatchAd");
    Button* sweep = LabelledButton("SweepButton", window, CARD, {0.5f, 0}, {340, 140}, {230, 150}, "ExtraMode_Sweep");
    panel->enterBut = enter;
    panel->watchAdsBut = watch;
    panel->sweepBut = sweep;

    Ref<ExtraModeInfoPanel> ref(panel);
    // Turns a panel method into a click handler. It takes methods without arguments and without a
    // result, which is why the panel keeps the level and the mode in its fields.
    const auto bind = [ref](Button* button, void (ExtraModeInfoPanel::*method)()) {
        button->onClick.AddListener([ref, method] {
            if (ref) (ref.Get()->*method)();
        });
    };
    bind(close, &ExtraModeInfoPanel::CloseThisPanel);
    bind(previous, &ExtraModeInfoPanel::OnPreviousLevelClick);
    bind(next, &ExtraModeInfoPanel::OnNextLevelClick);
    bind(enter, &ExtraModeInfoPanel::StartExtraMode);
    bind(watch, &ExtraModeInfoPanel::OnWatchAds);
    bind(sweep, &ExtraModeInfoPanel::OnSweepClick);
    return panel;
}

// ---- the battle display ----

ExtraModeInBattlePanel* BuildInBattlePanel(RectTransform* canvas) {
    // The root is a band of 1080 by 420 hung 200 below the top centre of the canvas. The children
    // with a top anchor are placed from the edge of this band, so moving the root moves the whole
    // display.
    RectTransform* root = RectTransform::Create("ExtraModeInBattlePanel", canvas);
    root->Place({0.5f, 1}, {1080, 420}, {0, -200}, {0.5f, 1});
    Canvas::AddLayer(root, BattlePanels::HUD_ORDER);
    MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<ExtraModeInBattlePanel>();

    panel->levelTxt = PlacedText("Level", root, {0.5f, 1}, {700, 70}, {0, -40}, "", 44);
    panel->timeTxt = PlacedText("Time", root, {0.5f, 1}, {300, 70}, {0, -110}, "", 48, GOLD);

    RectTransform* bar = Node("Progress", root, {0.5f, 1}, {700, 56}, {0, -190});
    ImageNode("Background", bar, GREY, {0.5f, 0.5f}, {700, 56})->raycastTarget = false;
    RectTransform* fill = RectTransform::Create("Fill", bar);
    fill->Stretch();
    // The colour is a starting value; ExtraModeInBattlePanel::SetInfo replaces it with the one for
    // the mode.
    Image* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = RED;
    fillImage->raycastTarget = false;
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    // The bar is a display and not a control: it takes no input, and with no transition the
    // disabled state does not change its look.
    slider->transition = SelectableTransition::None;
    // The slider sizes this node to show its value, so the fill must be a node apart from the
    // background, which keeps its full width.
    slider->fillRect = fill;
    slider->SetInteractable(false);
    panel->progressSlider = slider;
    panel->progressFillerImg = fillImage;
    Image* icon = ImageNode("Icon", bar, Color::white(), {0, 0.5f}, {80, 80}, {-10, 0});
    icon->raycastTarget = false;
    panel->progressIcon = icon;
    panel->progressTxt = PlacedText("ProgressText", bar, {0.5f, 0.5f}, {600, 56}, {}, "", 34);

    // Counter and icon share one node because SetInfo shows them for the Raid alone.
    RectTransform* loot = Node("ImageLoot", root, {1, 1}, {200, 90}, {-150, -110});
    ImageNode("Icon", loot, GOLD, {0, 0.5f}, {70, 70}, {40, 0})->raycastTarget = false;
    panel->textLootCount = PlacedText("LootCount", loot, {1, 0.5f}, {110, 80}, {-55, 0}, "0", 42);
    panel->imageLoot = loot->gameObject();

    Button* giveUp = LabelledButton("GiveUpButton", root, GREY, {1, 1}, {200, 90}, {-130, -40}, "ExtraMode_GiveUp", 34);
    panel->giveUpBtn = giveUp->gameObject();
    Ref<ExtraModeInBattlePanel> ref(panel);
    giveUp->onClick.AddListener([ref] {
        if (ref) ref->OnGiveUpClick();
    });
    return panel;
}

}  // namespace

void BuildExtraModeScreens(Scene& scene) {
    GameController* battle = FindBattle(scene);
    // The controller goes into the slot given as a pointer to member, where GetExtraModeController
    // and the panels can reach it. Without a battle controller the result is null, and the list is
    // then built with a null Boss Hunt controller.
    BossHuntController* bossHunt = BuildModeController<BossHuntController>(
        scene, battle, &GameController::bossHuntController, "BossHuntController");
    // Made before the canvas is looked for, so a scene without one still has its modes, just no
    // screens for them.
    if (battle) BuildRescueCitizenMode(scene, battle);

    RectTransform* canvas = RootCanvas(scene);
    if (!canvas) {
        Log::Error("Side modes: the scene has no root canvas; the mode screens are not built");
        return;
    }
    BuildModeList(canvas, bossHunt);
    ExtraModeInfoPanel* dialog = BuildInfoPanel(canvas);
    BuildInBattlePanel(canvas);
    // Lets the main screen close the dialog together with its other popups. The visibility test
    // keeps a request from hiding a dialog that is not open, and the Ref covers one that no longer
    // exists.
    if (auto* manager = canvas->GetComponent<UIMainManager>()) {
        Ref<ExtraModeInfoPanel> ref(dialog);
        manager->popupClosers.extraModeInfo = [ref] {
            if (ref && ref->IsVisible()) ref->CloseThisPanel();
        };
    }
}

}  // namespace rh
