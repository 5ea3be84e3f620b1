/*
 * Assembles two pop-ups node by node under the root canvas, the login calendar first and then the
 * idle reward window. Small helpers make the labels, buttons and marks; the builders store the
 * parts that change in fields of the panel, page or row components, so the screens' behaviour
 * lives in those components. Each root stays inactive while its tree is built and is switched on
 * once the tree is complete. The calendar is then reached through callbacks placed in the left
 * column and the main manager.
 */
#include "liveops/IdleAndLoginScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/ui/UIPanel.h"
#include "liveops/idle/IdleRewardPanel.h"
#include "liveops/login/MonthlyLoginPanel.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "shell/GameManager.h"
#include "shell/LeftPanel.h"
#include "shell/MainScreen.h"
#include "shell/UIMainManager.h"
#include "shell/PopupBuilder.h"

namespace rh {

namespace {

using main_screen::ButtonNode;
using main_screen::ImageNode;
using main_screen::Node;

constexpr int CALENDAR_ORDER = 22;
constexpr int IDLE_ORDER = 26;

using namespace popup_ui::palette;

// The text ignores taps, so a label lying over a button does not take the tap. Without a word id
// it stays unset until the caller or the owning component fills it.
Text* Label(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
            float fontSize, const std::string& wordId = {}) {
    RectTransform* node = Node(name, parent, anchor, size, position);
    auto* text = node->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->raycastTarget = false;
    if (!wordId.empty()) text->SetWordId(wordId);
    return text;
}

// The label is filled from one source: the word id when there is one, otherwise the literal text.
// A text passed together with a word id is ignored.
Button* LabelledButton(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                       Color color, const std::string& wordId, const std::string& text = {}) {
    Button* button = ButtonNode(name, parent, color, anchor, size, position);
    Text* label = Label("Label", button->GetComponent<RectTransform>(), {0.5f, 0.5f}, size, {}, 38, wordId);
    if (wordId.empty()) label->SetText(text);
    return button;
}

// A full-screen pop-up root, inactive until its parts are wired; it fades in and out over 0.2 s.
RectTransform* PopupRoot(const std::string& name, RectTransform* canvas, int order) {
    return popup_ui::PopupRoot(name, canvas, order, {true, 0.2f, 0.2f});
}

// The mark is left active. NextDayMark and ClaimedMark land on the same spot of a row, so the row
// has to hide the one that does not apply.
GameObject* Mark(const std::string& name, RectTransform* parent, Color color, const std::string& text) {
    Image* image = ImageNode(name, parent, color, {0.5f, 0.5f}, {150, 60}, {0, -115});
    image->raycastTarget = false;
    Label("Label", image->rectTransform(), {0.5f, 0.5f}, {150, 60}, {}, 28)->SetText(text);
    return image->gameObject();
}

// ---- idle reward pop-up ----

void BuildIdleRewardPanel(RectTransform* canvas) {
    RectTransform* root = PopupRoot("IdleRewardPanel", canvas, IDLE_ORDER);
    auto* panel = root->gameObject()->AddComponent<IdleRewardPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {960, 1200});
    window->gameObject()->AddComponent<Image>()->color = WINDOW;
    Label("Title", window, {0.5f, 1}, {800, 100}, {0, -70}, 60, "IdleReward_Title");
    panel->timeCollectText = Label("TimeCollect", window, {0.5f, 1}, {900, 80}, {0, -180}, 36);
    panel->speedGetRewardText = Label("Speed", window, {0.5f, 1}, {600, 60}, {0, -260}, 36);
    Image* tag = ImageNode("PackageBonusTag", window, ORANGE, {1, 1}, {160, 70}, {-110, -260});
    tag->raycastTarget = false;
    panel->packageBonusTag = tag->gameObject();
    panel->packageBonusValue = Label("Value", tag->rectTransform(), {0.5f, 0.5f}, {160, 70}, {}, 34);
    // Built without cells: whatever is later put under contentTf is lined up by the layout group,
    // centred and 20 apart, so cells need no positions of their own.
    RectTransform* cells = Node("Cells", window, {0.5f, 0.5f}, {900, 240}, {0, 120});
    auto* row = cells->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childAlignment = TextAnchor::MiddleCenter;
    row->spacing = 20;
    panel->contentTf = cells;

    // GroupNormal and GroupBonus have the same size and place, so only one of them may be active
    // at a time; the bonus group therefore starts hidden. Their right-hand buttons share a
    // position too.
    RectTransform* normal = Node("GroupNormal", window, {0.5f, 0}, {900, 380}, {0, 210});
    panel->groupCollectNormal = normal->gameObject();
    panel->iconGoldTf = ImageNode("GoldIcon", normal, GOLD, {0.5f, 1}, {90, 90}, {-200, -60})->rectTransform();
    panel->goldCollectNormalText = Label("Gold", normal, {0.5f, 1}, {400, 90}, {60, -60}, 56);
    panel->claimNormal = LabelledButton("ClaimButton", normal, {0.5f, 0}, {380, 120}, {-210, 90}, GREEN, "Text_Claim");
    panel->openOfferAds =
        LabelledButton("OpenOfferAdsButton", normal, {0.5f, 0}, {380, 120}, {210, 90}, ORANGE, "IdleReward_ClaimX3");

    RectTransform* bonus = Node("GroupBonus", window, {0.5f, 0}, {900, 380}, {0, 210});
    panel->groupCollectBonus = bonus->gameObject();
    panel->iconGoldBonusTf = ImageNode("GoldIcon", bonus, GOLD, {0.5f, 1}, {90, 90}, {-300, -60})->rectTransform();
    panel->goldCollectBonusText = Label("Gold", bonus, {0.5f, 1}, {560, 90}, {60, -60}, 50);
    panel->clamAds =
        LabelledButton("ClaimAdsButton", bonus, {0.5f, 0}, {380, 120}, {-210, 90}, ORANGE, "IdleReward_WatchX3");
    panel->claimAdsBtn = panel->clamAds->gameObject();
    panel->closeOfferAds =
        LabelledButton("CloseOfferAdsButton", bonus, {0.5f, 0}, {380, 120}, {210, 90}, GREY, "Text_Back");
    bonus->gameObject()->SetActive(false);
    // Kept last so that panel code that runs on activation does not meet a field that is still
    // unset.
    root->gameObject()->SetActive(true);
}

// ---- login calendar ----

ItemRewardLoginNormal* BuildDayRow(RectTransform* parent, int index) {
    const int column = index % 3;
    const int line = index / 3;
    RectTransform* node =
        Node("Row" + std::to_string(index), parent, {0.5f, 1}, {280, 300},
             {-300.0f + 300.0f * static_cast<float>(column), -170.0f - 320.0f * static_cast<float>(line)});
    Image* bg = node->gameObject()->AddComponent<Image>();
    bg->color = CARD;
    bg->raycastTarget = false;
    auto* row = node->gameObject()->AddComponent<ItemRewardLoginNormal>();
    // One image serves as both background and border, so a colour set through either field
    // replaces what was set through the other.
    row->mainBg = bg;
    row->borderItem = bg;
    // The two day texts lie on top of each other; the missed text starts hidden, and showing it
    // means hiding dayTxt.
    row->dayTxt = Label("DayText", node, {0.5f, 1}, {260, 50}, {0, -35}, 32);
    row->dayMissedTxt = Label("DayMissedText", node, {0.5f, 1}, {260, 50}, {0, -35}, 28);
    Image* icon = ImageNode("Icon", node, Color::white(), {0.5f, 0.5f}, {120, 120}, {0, 20});
    icon->raycastTarget = false;
    row->iconItem = icon;
    row->itemQuantityTxt = Label("Quantity", node, {0.5f, 0.5f}, {200, 50}, {0, -60}, 32);
    row->isNextDay = Mark("NextDayMark", node, Color(0.3f, 0.3f, 0.35f, 0.8f), "...");
    row->isAlreadyClaim = Mark("ClaimedMark", node, GREEN, "OK");
    Button* ads = LabelledButton("AdsReclaimButton", node, {0.5f, 0}, {240, 80}, {0, 50}, ORANGE, "Login_Reclaim");
    row->adsReclaimButton = ads;
    row->adsReclaimAble = ads->gameObject();
    row->dayMissedTxt->gameObject()->SetActive(false);
    return row;
}

ItemRewardLoginBonus* BuildBonusRow(RectTransform* parent) {
    RectTransform* node = Node("Bonus", parent, {0.5f, 0}, {880, 260}, {0, 170});
    Image* bg = node->gameObject()->AddComponent<Image>();
    bg->color = Color(0.3f, 0.25f, 0.4f, 1);
    bg->raycastTarget = false;
    auto* row = node->gameObject()->AddComponent<ItemRewardLoginBonus>();
    row->dayTxt = Label("DayText", node, {0, 1}, {260, 50}, {150, -35}, 34);
    row->dayLostTxt = Label("DayLostText", node, {0, 1}, {300, 50}, {170, -80}, 28);
    row->dayLostTxt->gameObject()->SetActive(false);
    // TrainHead and Items are two layouts for the same space: one large reward with name and
    // description, or three small cells. Both are active as built, so the row has to choose one.
    RectTransform* head = Node("TrainHead", node, {0.5f, 0.5f}, {600, 260}, {80, 0});
    row->itemTrainHead = head->gameObject();
    Image* headIcon = ImageNode("Icon", head, Color::white(), {0, 0.5f}, {160, 160}, {90, 0});
    headIcon->raycastTarget = false;
    row->iconTrainHead = headIcon;
    row->trainHeadName = Label("Name", head, {0.5f, 0.5f}, {380, 60}, {80, 50}, 38);
    row->trainHeadDes = Label("Description", head, {0.5f, 0.5f}, {380, 100}, {80, -30}, 22);
    RectTransform* items = Node("Items", node, {0.5f, 0.5f}, {600, 260}, {80, 0});
    row->itemNormalBonus = items->gameObject();
    for (int i = 0; i < 3; ++i) {
        RectTransform* cellNode = Node("Item" + std::to_string(i), items, {0.5f, 0.5f}, {170, 200},
                                       {-200.0f + 200.0f * static_cast<float>(i), 0});
        Image* border = cellNode->gameObject()->AddComponent<Image>();
        border->color = CARD;
        border->raycastTarget = false;
        auto* cell = cellNode->gameObject()->AddComponent<ItemRewardLoginBonusMultiItem>();
        cell->borderItem = border;
        Image* icon = ImageNode("Icon", cellNode, Color::white(), {0.5f, 0.5f}, {110, 110}, {0, 20});
        icon->raycastTarget = false;
        cell->iconItem = icon;
        cell->itemValueText = Label("Value", cellNode, {0.5f, 0}, {170, 50}, {0, 30}, 30);
        row->listItemNormalBonus.emplace_back(cell);
    }
    row->isNextDay = Mark("NextDayMark", node, Color(0.3f, 0.3f, 0.35f, 0.8f), "...");
    row->isAlreadyClaim = Mark("ClaimedMark", node, GREEN, "OK");
    Button* ads = LabelledButton("AdsReclaimButton", node, {1, 0}, {240, 80}, {-140, 50}, ORANGE, "Login_Reclaim");
    row->adsReclaimButton = ads;
    row->adsReclaimAble = ads->gameObject();
    return row;
}

ItemCheckPointProgress* BuildCheckpoint(RectTransform* parent, int index) {
    // Checkpoints are placed from the left edge in fixed steps of 200: x is 150, 350, 550 and 750
    // for indexes 0 to 3.
    RectTransform* node = Node("Checkpoint" + std::to_string(index), parent, {0, 0.5f}, {150, 190},
                               {150.0f + 200.0f * static_cast<float>(index), 0});
    auto* point = node->gameObject()->AddComponent<ItemCheckPointProgress>();
    // Makes one state mark, hidden at first. The two Bg marks are made before the border and icon
    // so that they lie behind them, the other two afterwards so that they lie over them.
    const auto mark = [&](const std::string& name, Color color) {
        Image* image = ImageNode(name, node, color, {0.5f, 0.5f}, {150, 150}, {0, 20});
        image->raycastTarget = false;
        image->gameObject()->SetActive(false);
        return image->gameObject();
    };
    point->canCollectedBg = mark("CanCollectBg", Color(1, 0.9f, 0.3f, 0.4f));
    point->alreadyCollectedBg = mark("CollectedBg", Color(0.3f, 0.3f, 0.3f, 0.6f));
    Image* border = ImageNode("Border", node, CARD, {0.5f, 0.5f}, {130, 130}, {0, 20});
    border->raycastTarget = false;
    point->borderItem = border;
    Image* icon = ImageNode("Icon", node, Color::white(), {0.5f, 0.5f}, {100, 100}, {0, 20});
    icon->raycastTarget = false;
    point->iconItem = icon;
    point->itemQuantity = Label("Quantity", node, {0.5f, 0.5f}, {140, 40}, {0, -30}, 26);
    point->dayPointTxt = Label("Day", node, {0.5f, 0}, {140, 40}, {0, 10}, 28);
    point->canCollected = mark("CanCollect", Color(1, 0.9f, 0.3f, 0.2f));
    point->alreadyCollected = mark("Collected", Color(0.2f, 0.7f, 0.3f, 0.5f));
    Image* dot = ImageNode("Point", node, Color::white(), {0.5f, 0}, {30, 30}, {0, -15});
    dot->raycastTarget = false;
    point->pointOnProcessBar = dot;
    Image* noti = ImageNode("Noti", node, Color(0.95f, 0.2f, 0.2f, 1), {1, 1}, {36, 36}, {-10, -10});
    noti->raycastTarget = false;
    auto* redDot = noti->gameObject()->AddComponent<NotiNeuralPoint>();
    redDot->isInNetwork = false;
    redDot->thisNoti = noti->gameObject();
    noti->gameObject()->SetActive(false);
    point->thisNoty = redDot;
    // The tap that takes it; it takes nothing unless the checkpoint is open.
    Button* take = ButtonNode("TakeButton", node, Color(1, 1, 1, 0), {0.5f, 0.5f}, {150, 190});
    // The button is fully transparent and as large as the checkpoint. The images and labels around
    // it ignore taps, so a tap anywhere on the checkpoint reaches it.
    point->takeButton = take;
    return point;
}

// The column and the manager may each be null. The calendar is built all the same; a missing
// column is logged, while a missing manager only means that no closer is installed.
void BuildMonthlyLoginPanel(RectTransform* canvas, LeftPanel* column, UIMainManager* manager) {
    RectTransform* root = PopupRoot("MonthlyLoginPanel", canvas, CALENDAR_ORDER);
    auto* panel = root->gameObject()->AddComponent<MonthlyLoginPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1000, 1600});
    window->gameObject()->AddComponent<Image>()->color = WINDOW;
    Label("Title", window, {0.5f, 1}, {800, 100}, {0, -70}, 60, "Login_Title");
    panel->closeButton = LabelledButton("CloseButton", window, {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");

    RectTransform* progress = Node("Progress", window, {0.5f, 1}, {960, 220}, {0, -250});
    Slider* bar = main_screen::ImageNode("BarBack", progress, GREY, {0.5f, 0}, {900, 24}, {0, 0})
                      ->gameObject()
                      ->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", bar->GetComponent<RectTransform>());
    fill->Stretch();
    fill->gameObject()->AddComponent<Image>()->color = GOLD;
    // The bar only displays progress: it takes no input, and without a transition its disabled
    // state does not tint it. The slider sizes the fill through fillRect.
    bar->transition = SelectableTransition::None;
    bar->fillRect = fill;
    bar->SetInteractable(false);
    panel->loginProcessSlider = bar;
    for (int i = 0; i < 4; ++i)
        panel->listProcessRewardItem.emplace_back(BuildCheckpoint(progress, i));

    RectTransform* strip = Node("Tabs", window, {0.5f, 1}, {960, 110}, {0, -440});
    // Made before the tabs so that it lies under them; being 10 wider and higher than a tab, it
    // leaves a rim of 5 around the chosen one.
    RectTransform* highlight = ImageNode("Highlight", strip, GOLD, {0.5f, 0.5f}, {230, 100})->rectTransform();
    highlight->GetComponent<Image>()->raycastTarget = false;
    panel->tabChosenBgTrans = highlight;
    auto* tabs = strip->gameObject()->AddComponent<TabsUI>();
    tabs->tabName = "WeeklyLoginTabs";
    panel->weeklyLoginTabsUI = tabs;
    RectTransform* pages = Node("Pages", window, {0.5f, 0}, {960, 1030}, {0, 20}, {0.5f, 0});
    // Each pass adds one tab and one page, which keeps the same index for the same week in tabBtns
    // and tabContents. Weeks count from 1 but indexes from 0: week 3 is Tab2 at x -345 + 460 =
    // 115, and its page has weekId 3 at index 2.
    for (int week = 1; week <= 4; ++week) {
        Button* button = ButtonNode("Tab" + std::to_string(week - 1), strip, CARD, {0.5f, 0.5f}, {220, 90},
                                    {-345.0f + 230.0f * static_cast<float>(week - 1), 0});
        auto* tab = button->gameObject()->AddComponent<WeeklyTab>();
        tab->m_Colors.normalColor = Color(0.35f, 0.4f, 0.6f, 1);
        tab->m_Colors.disabledColor = Color(0.22f, 0.26f, 0.38f, 1);
        tab->tabTxt = Label("Label", button->GetComponent<RectTransform>(), {0.5f, 0.5f}, {220, 90}, {}, 36);
        tab->tabTxt->SetText("Week " + std::to_string(week));
        tabs->tabBtns.emplace_back(tab);

        // Created inactive, so that the weekly component is added and filled before its page is
        // switched on at the end of the pass.
        RectTransform* pageNode = RectTransform::Create("Week" + std::to_string(week), pages, false);
        pageNode->Stretch();
        main_screen::MakePanelElement(pageNode, true, 0.05f);
        auto* page = pageNode->gameObject()->AddComponent<WeeklyLoginPanel>();
        page->weekId = week;
        page->weeklyLoginTabsUI = tabs;
        // Six day cards and the bonus row make seven rewards a week, 28 over the four pages. A
        // seventh card would start a third line and run into the bonus row.
        for (int i = 0; i < 6; ++i)
            page->listItemRewardNormals.emplace_back(BuildDayRow(pageNode, i));
        page->itemRewardBonus = BuildBonusRow(pageNode);
        pageNode->gameObject()->SetActive(true);
        tabs->tabContents.emplace_back(page);
    }
    root->gameObject()->SetActive(true);

    // The callbacks below outlive this function and may outlive the panel, so they hold a Ref and
    // test it first; a call that comes after the panel is gone does nothing.
    Ref<MonthlyLoginPanel> calendar(panel);
    if (column) {
        column->showMonthlyLogin = [calendar](bool loadStartInfos) {
            if (!calendar) return;
            // Loading comes before showing, so the window opens with its starting data in place.
            // With false it opens on whatever state the panel already holds.
            if (loadStartInfos) calendar->LoadStartInfos();
            calendar->Show();
        };
    } else {
        Log::Error("Login screens: the canvas has no left column; its calendar button opens nothing");
    }
    if (manager) {
        // The sweep may call this while the calendar is closed, so Hide runs only when it is
        // visible.
        manager->popupClosers.monthlyLogin = [calendar] {
            if (calendar && calendar->IsVisible()) calendar->Hide();
        };
    }
}

}  // namespace

// Has to run after the left column and the main manager are on the canvas, as both are looked up
// once, here. A second call on the same scene would build another pair of pop-ups.
void BuildIdleAndLoginScreens(Scene& scene) {
    RectTransform* canvas = popup_ui::RootCanvas(scene, "Idle and login screens");
    // The search includes inactive objects, so a column that is still hidden is found as well.
    LeftPanel* column = canvas->gameObject()->GetComponentInChildren<LeftPanel>(true);
    UIMainManager* manager = canvas->GetComponent<UIMainManager>();
    BuildMonthlyLoginPanel(canvas, column, manager);
    BuildIdleRewardPanel(canvas);
}

}  // namespace rh
