/*
 * Builds the main screen's node tree in code under the scene's existing canvas and wires the nodes
 * into the components that run it. Small helpers make images, texts, buttons and fading panels;
 * the builders above them assemble the top bar, side columns, tab bar with its pages, and the
 * overlay layers. BuildMainScreen calls them in order: the manager comes first because the tab bar
 * registers with it, and the home page precedes the tab bar that takes it as a tab's content. The
 * battle's own panels must already be in the scene, since they are looked up and not created.
 */
#include "shell/MainScreen.h"

#include "battle/InBattlePanel.h"
#include "battle/WagonLimitPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/LoadingUI.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "shell/BottomPanel.h"
#include "shell/CurencyPanel.h"
#include "shell/HomePanel.h"
#include "shell/LeftPanel.h"
#include "shell/MainBottomTab.h"
#include "shell/MainTabs.h"
#include "shell/ParticleAttractor.h"
#include "shell/RightPanel.h"
#include "shell/ScreenHooks.h"
#include "shell/ShineEffect.h"
#include "shell/ToopTipPanel.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace main_screen {

// The anchor is a point of the parent as fractions, the pivot a point of the node itself, and the
// position the offset between them. Anchor and pivot {1, 0.5} with position {-15, -20} put a node
// 15 in from the right edge and 20 below the middle.
RectTransform* Node(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                    Vector2 pivot) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->Place(anchor, size, position, pivot);
    return rect;
}

Image* ImageNode(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                 Vector2 position, Vector2 pivot) {
    auto* image = Node(name, parent, anchor, size, position, pivot)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* TextNode(const std::string& name, RectTransform* parent, const std::string& value, float fontSize, Color color) {
    RectTransform* rect = RectTransform::Create(name, parent);
    // The text fills its parent at first; callers that want it elsewhere call Place on it
    // afterwards, as the column buttons do for their labels.
    rect->Stretch();
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->SetText(value);
    text->fontSize = fontSize;
    text->color = color;
    // Texts lie over buttons, so they must not catch the tap meant for the button beneath.
    text->raycastTarget = false;
    return text;
}

Button* ButtonNode(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                   Vector2 position, Vector2 pivot) {
    Image* image = ImageNode(name, parent, color, anchor, size, position, pivot);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

// Gives a node the panel component with the same linear fade for appearing and disappearing. The
// builders here call it before they add the node's own screen component.
void MakePanelElement(RectTransform* node, bool startHidden, float seconds) {
    auto* panel = node->gameObject()->AddComponent<UIPanel>();
    for (Anim* anim : {&panel->inAnimations, &panel->outAnimations}) {
        anim->fade.enabled = true;
        anim->fade.duration = seconds;
        anim->fade.alpha = 0.0f;
        anim->fade.ease = Ease::Linear;
    }
    panel->startHidden = startHidden;
}

// Marks a button as locked without disabling it, so a tap can still be answered. The former colour
// is not kept, so this is a one-way change.
void ShowLocked(Button* button) {
    if (!button) return;
    if (Image* image = button->GetComponent<Image>()) image->color = Color(0.4f, 0.4f, 0.45f, 1);
    for (Transform* child : button->transform().children()) {
        // Found by name: ColumnButton creates a hidden child called "Lock". A button without such
        // a child only turns grey.
        if (child->gameObject()->name() == "Lock") child->gameObject()->SetActive(true);
    }
}

// The given name goes to the log only; the player gets the general coming-soon tooltip.
void ReportLocked(const std::string& what) {
    Log::Infof("Main screen: {} would open here (not built yet)", what);
    ScreenHooks::ShowTooltipWord("Text_ComingSoon");
}

void SetShown(Button* button, bool shown) {
    // Switches the whole object, so the button's label, marks and notices go with it. A null
    // button is accepted.
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace main_screen

using namespace main_screen;

namespace {

const Color BAR_COLOR(0.08f, 0.1f, 0.16f, 0.85f);
const Color SLOT_COLOR(0.16f, 0.2f, 0.3f, 1.0f);
const Color GOLD_COLOR(1.0f, 0.82f, 0.2f, 1.0f);
const Color DIAMOND_COLOR(0.35f, 0.85f, 1.0f, 1.0f);
const Color LEVEL_COLOR(0.45f, 0.3f, 0.85f, 1.0f);
const Color EXP_COLOR(0.4f, 0.9f, 0.4f, 1.0f);

RectTransform* FindCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        // Both the component and the name must match, as other root objects may carry a canvas of
        // their own. The first match wins; children of root objects are not searched.
        if (go->GetComponent<Canvas>() && go->name() == "Canvas") return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

// A wallet slot of the top bar: a button with the currency's icon and its figure.
Button* WalletSlot(RectTransform* bar, const std::string& name, Color iconColor, float x, RectTransform*& icon,
                   Text*& value) {
    // The slot's icon and figure are handed back through the reference parameters, while the
    // button itself is the return value.
    Button* button = ButtonNode(name + "Button", bar, SLOT_COLOR, {0, 0.5f}, {240, 80}, {x, -20}, {0, 0.5f});
    RectTransform* slot = button->GetComponent<RectTransform>();
    Image* iconImage = ImageNode(name + "Icon", slot, iconColor, {0, 0.5f}, {64, 64}, {8, 0}, {0, 0.5f});
    iconImage->raycastTarget = false;
    icon = iconImage->rectTransform();
    // Inside the slot of 240 the icon spans 8 to 72 and the figure 76 to 236, so a change to one
    // width must respect the other.
    RectTransform* valueRect = Node(name + "Value", slot, {0, 0.5f}, {160, 70}, {76, 0}, {0, 0.5f});
    value = valueRect->gameObject()->AddComponent<Text>();
    value->fontSize = 40;
    value->raycastTarget = false;
    value->alignment = TextAnchor::MiddleLeft;
    return button;
}

// The bar hangs from the top centre of the canvas and its contents are laid out by fixed offsets,
// without a layout group. Moving or widening one item means checking its neighbours.
CurencyPanel* BuildTopBar(RectTransform* canvas) {
    Image* back = ImageNode("CurencyPanel", canvas, BAR_COLOR, {0.5f, 1}, {1080, 200}, {0, 0}, {0.5f, 1});
    RectTransform* bar = back->rectTransform();
    MakePanelElement(bar, false);
    auto* panel = bar->gameObject()->AddComponent<CurencyPanel>();

    Button* profile = ButtonNode("ProfileButton", bar, LEVEL_COLOR, {0, 0.5f}, {150, 150}, {20, -10}, {0, 0.5f});
    panel->profileButton = profile;
    panel->levelIconTf = profile->GetComponent<RectTransform>();
    // The level text is a child of the profile button, so it moves with levelIconTf.
    panel->levelText = TextNode("LevelText", panel->levelIconTf.Get(), "1", 56);

    RectTransform* power = Node("PowerText", bar, {0, 0.5f}, {260, 60}, {185, 25}, {0, 0.5f});
    panel->powerTxt = power->gameObject()->AddComponent<Text>();
    panel->powerTxt->fontSize = 40;
    panel->powerTxt->color = Color(1.0f, 0.55f, 0.35f, 1);
    panel->powerTxt->alignment = TextAnchor::MiddleLeft;
    panel->powerTxt->raycastTarget = false;
    panel->powerTxt->SetText("0");

    Image* track = ImageNode("LevelSlider", bar, SLOT_COLOR, {0, 0.5f}, {260, 40}, {185, -45}, {0, 0.5f});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->targetGraphic = track;
    // The slider only displays progress; the player must not be able to drag it.
    slider->SetInteractable(false);
    Image* fill = ImageNode("Fill", track->rectTransform(), EXP_COLOR, {0, 0}, {0, 0});
    fill->raycastTarget = false;
    // The fill starts stretched over the track and is then handed to the slider as the part it
    // controls.
    fill->rectTransform()->Stretch();
    slider->fillRect = fill->rectTransform();
    panel->levelSlider = slider;
    panel->levelProgressText = TextNode("LevelProgressText", track->rectTransform(), "0/0", 28);

    RectTransform* goldIcon = nullptr;
    RectTransform* gemIcon = nullptr;
    Text* gold = nullptr;
    Text* gem = nullptr;
    // The slots are 240 wide: gold covers 470 to 710 and diamonds 725 to 965. The settings button
    // begins at 975 on the bar of 1080, so little room is left.
    panel->goldButton = WalletSlot(bar, "Gold", GOLD_COLOR, 470, goldIcon, gold);
    panel->gemButton = WalletSlot(bar, "Diamond", DIAMOND_COLOR, 725, gemIcon, gem);
    panel->goldIconTf = goldIcon;
    panel->diamondIconTf = gemIcon;
    panel->goldValue = gold;
    panel->diamondValue = gem;

    Button* settings = ButtonNode("SettingButton", bar, SLOT_COLOR, {1, 0.5f}, {90, 90}, {-15, -20}, {1, 0.5f});
    TextNode("Label", settings->GetComponent<RectTransform>(), "=", 56);
    panel->settingButton = settings;
    return panel;
}

ToopTipPanel* BuildTooltips(RectTransform* canvas) {
    RectTransform* node = RectTransform::Create("ToopTipPanel", canvas);
    node->Stretch();
    // The layer numbers keep the overlays apart: 800 for particles, 900 for tooltips and 950 for
    // the loading cover, which therefore hides both of the others.
    Canvas::AddLayer(node, 900);
    MakePanelElement(node, false);
    auto* panel = node->gameObject()->AddComponent<ToopTipPanel>();
    // The authored place of the floating text: where a tooltip starts.
    RectTransform* place =
        Node("FloatTextFullWagon", node, {0.5f, 0.5f}, {900, 110}, {0, FloatTextTooltip::START_HEIGHT});
    // The node only marks a position, so it is switched off and never seen itself.
    place->gameObject()->SetActive(false);
    panel->floatTextFullWagon = place;
    return panel;
}

ParticleAttractor* BuildParticleLayer(RectTransform* canvas) {
    RectTransform* node = RectTransform::Create("ParticleAttractor", canvas);
    node->Stretch();
    // Below the tooltips' 900, so flying particles don't cover a message.
    Canvas::AddLayer(node, 800);
    MakePanelElement(node, false);
    return node->gameObject()->AddComponent<ParticleAttractor>();
}

// The bar heights are shared by the bars' neighbours: pages and side columns are offset by them.
// Change the top bar's own size in BuildTopBar together with TOP_BAR_HEIGHT, because it is written
// there as a plain number.
constexpr float TOP_BAR_HEIGHT = 200.0f;
constexpr float BOTTOM_BAR_HEIGHT = 200.0f;
constexpr float TAB_WIDTH = 196.0f;
constexpr float TAB_HEIGHT = 150.0f;

// One row of the tab bar. The label serves as both the tab's text and the page's title; a null
// page means that the tab uses the home page instead of getting a new one.
struct TabEntry {
    const char* node;
    const char* label;
    const char* page;
    const char* screen;
    Color color;
};

// The bottom bar sits above the banner advertisement's place.
float BannerLift() {
    // Converts the banner's height from screen pixels to canvas units: a banner of a tenth of the
    // screen's height gives a tenth of CANVAS_HEIGHT. The cast comes first so that the division is
    // not done in integers.
    return static_cast<float>(UIMainManager::CalculateAdsBannerHeight()) * CANVAS_HEIGHT /
           static_cast<float>(Screen::Height());
}

// The pages of the main tabs fill the screen between the top and the bottom bar.
RectTransform* PageNode(const std::string& name, RectTransform* canvas) {
    RectTransform* page = RectTransform::Create(name, canvas);
    page->Stretch();
    // Uses the same lift as the bottom bar, so the page's lower edge meets the bar's upper edge.
    // With a lift of 50 the bar spans 50 to 250 and the page begins at 250.
    page->SetOffsetMin({0, BOTTOM_BAR_HEIGHT + BannerLift()});
    page->SetOffsetMax({0, -TOP_BAR_HEIGHT});
    return page;
}

// Needs an entry whose page and screen are both set, because they become strings here. The home
// entry has null for both and must not be passed in.
BaseUI* BuildPage(RectTransform* canvas, const TabEntry& entry) {
    RectTransform* page = PageNode(entry.page, canvas);
    page->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.12f, 0.2f, 0.97f);
    Text* title = TextNode("Title", page, entry.label, 64);
    title->alignment = TextAnchor::UpperCenter;
    // Pages start hidden; a page becomes visible when its tab is opened.
    MakePanelElement(page, true);
    auto* content = page->gameObject()->AddComponent<MainTabPage>();
    content->screenName = entry.screen;
    return content;
}

// Builds the bar, its five tabs and the pages behind them, and registers the tab group with the
// manager. The manager and the home page must exist before the call.
BottomPanel* BuildBottomBar(RectTransform* canvas, UIMainManager* manager, BaseUI* homePage) {
    Image* back =
        ImageNode("BottomPanel", canvas, BAR_COLOR, {0.5f, 0}, {1080, BOTTOM_BAR_HEIGHT}, {0, BannerLift()}, {0.5f, 0});
    RectTransform* bar = back->rectTransform();
    MakePanelElement(bar, false);
    auto* panel = bar->gameObject()->AddComponent<BottomPanel>();

    RectTransform* row = RectTransform::Create("Tabs", bar);
    row->Stretch();
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::LowerCenter;
    // The layout group sizes the tabs from their preferred sizes, which is what lets the selected
    // tab grow and push its neighbours aside.
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    layout->padding.bottom = 10;
    auto* tabs = bar->gameObject()->AddComponent<TabsUI>();
    tabs->tabName = main_tabs::BAR_NAME;
    tabs->defaultTabIndex = main_tabs::BATTLE;
    manager->mainTabs = tabs;

    // The order is the tab's place in the bar and must agree with the cases in
    // MainBottomTab::GetUnlockStage: 0 weapons, 1 modes, 3 raid, 4 shop. Place 2, the home tab,
    // takes the default there and unlocks at stage 1.
    const TabEntry entries[] = {
        {"TabWeapon", "Equipment", "WeaponPage", "equipment", Color(0.85f, 0.45f, 0.3f, 1)},
        {"TabModes", "Station", "StationPage", "station", Color(0.45f, 0.75f, 0.4f, 1)},
        {"TabHome", "Battle", nullptr, nullptr, Color(0.95f, 0.75f, 0.25f, 1)},
        {"TabRaid", "Raid", "RaidPage", "boss raid", Color(0.8f, 0.35f, 0.55f, 1)},
        {"TabShop", "Shop", "ShopPage", "shop", Color(0.35f, 0.6f, 0.95f, 1)},
    };
    for (const TabEntry& entry : entries) {
        Button* button = ButtonNode(entry.node, row, Color::white(), {0, 0}, {TAB_WIDTH, TAB_HEIGHT});
        GameObject* go = button->gameObject();
        auto* element = go->AddComponent<LayoutElement>();
        // Set before MainBottomTab is added, because its Awake reads these as the tab's normal
        // size. One selected tab of 294 and four of 196 take 1078 of the bar's 1080, and a
        // selected height of 180 plus the padding of 10 fits into 200.
        element->preferredWidth = TAB_WIDTH;
        element->preferredHeight = TAB_HEIGHT;
        auto* tab = go->AddComponent<MainBottomTab>();
        tab->m_Colors.normalColor = Color(0.3f, 0.36f, 0.52f, 1);
        tab->m_Colors.disabledColor = Color(0.22f, 0.26f, 0.38f, 1);
        RectTransform* rect = button->GetComponent<RectTransform>();
        Image* icon = ImageNode("Icon", rect, entry.color, {0.5f, 0.62f}, {72, 72});
        icon->raycastTarget = false;
        tab->icon = icon;
        tab->iconTrans = icon->rectTransform();
        RectTransform* label = Node("Label", rect, {0.5f, 0}, {TAB_WIDTH, 44}, {0, 8}, {0.5f, 0});
        tab->tabTxt = label->gameObject()->AddComponent<Text>();
        tab->tabTxt->SetText(entry.label);
        tab->tabTxt->fontSize = 30;
        tab->tabTxt->raycastTarget = false;
        Image* lock = ImageNode("Lock", rect, Color(0.6f, 0.6f, 0.65f, 1), {1, 1}, {44, 44}, {-10, -10}, {1, 1});
        lock->raycastTarget = false;
        TextNode("Mark", lock->rectTransform(), "x", 30, Color(0.15f, 0.15f, 0.2f, 1));
        // Hidden until SetLockState decides; the tab switches this object by reference, not by
        // name.
        lock->gameObject()->SetActive(false);
        tab->lockIcon = lock->gameObject();
        // Buttons and contents are parallel lists, so both get exactly one element per entry and
        // share the index.
        tabs->tabBtns.push_back(tab);
        tabs->tabContents.push_back(entry.page ? BuildPage(canvas, entry) : homePage);
    }
    // The side-mode tab's notice (the tab of the key modes): a key can be had by watching an advertisement.
    RectTransform* modes = tabs->tabBtns[3]->GetComponent<RectTransform>();
    Image* noti = ImageNode("KeyNoti", modes, Color(0.95f, 0.2f, 0.2f, 1), {0, 1}, {36, 36}, {10, -10}, {0, 1});
    noti->raycastTarget = false;
    panel->notiHasAdsGetKey = noti->gameObject();
    return panel;
}

constexpr float COLUMN_BUTTON = 120.0f;

// A round button of a side column with a short label, and the lock mark it shows while its screen is missing.
Button* ColumnButton(const std::string& name, RectTransform* column, Color color, const std::string& label) {
    Button* button = ButtonNode(name, column, color, {0, 1}, {COLUMN_BUTTON, COLUMN_BUTTON});
    RectTransform* rect = button->GetComponent<RectTransform>();
    Text* text = TextNode("Label", rect, label, 26);
    // The label starts 30 below the button's lower edge and is 36 high, so it overlaps the button
    // by 6. The column's spacing of 50 leaves room for it before the next button.
    text->rectTransform()->Place({0.5f, 0}, {COLUMN_BUTTON + 20, 36}, {0, -30}, {0.5f, 0});
    // Keep the name "Lock": ShowLocked searches for it among the button's children.
    Image* lock = ImageNode("Lock", rect, Color(0.6f, 0.6f, 0.65f, 1), {1, 1}, {40, 40}, {4, 4}, {1, 1});
    lock->raycastTarget = false;
    TextNode("Mark", lock->rectTransform(), "x", 28, Color(0.15f, 0.15f, 0.2f, 1));
    lock->gameObject()->SetActive(false);
    return button;
}

// A red dot at the upper left corner, pushed out a little by its offset. It starts hidden, so
// whoever holds the returned object must switch it on.
GameObject* Notice(RectTransform* parent, const std::string& name = "Noti") {
    Image* dot = ImageNode(name, parent, Color(0.95f, 0.2f, 0.2f, 1), {0, 1}, {32, 32}, {-4, 4}, {0, 1});
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

ShineEffect* Shine(RectTransform* parent, const std::string& name = "Shine") {
    // Starts fully transparent and is 16 larger than the button, so the glow reaches 8 beyond it
    // on each side.
    Image* glow = ImageNode(name, parent, Color(1, 1, 0.7f, 0), {0.5f, 0.5f}, {COLUMN_BUTTON + 16, COLUMN_BUTTON + 16});
    glow->raycastTarget = false;
    return glow->gameObject()->AddComponent<ShineEffect>();
}

RectTransform* Column(const std::string& name, RectTransform* canvas, bool left) {
    // The flag mirrors the column: anchor, pivot and the sign of the side margin change together.
    // The top edge lies 240 below the canvas top, which is the top bar's 200 plus a gap of 40.
    RectTransform* column = Node(name, canvas, {left ? 0.0f : 1.0f, 1}, {COLUMN_BUTTON + 20, 1300},
                                 {left ? 15.0f : -15.0f, -TOP_BAR_HEIGHT - 40}, {left ? 0.0f : 1.0f, 1});
    auto* layout = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 50;
    layout->childAlignment = TextAnchor::UpperCenter;
    MakePanelElement(column, false);
    return column;
}

// Builds the buttons from top to bottom in the order of creation and stores them in the panel's
// fields. Which of them show, and with which notices, is left to the panel.
LeftPanel* BuildLeftColumn(RectTransform* canvas) {
    RectTransform* column = Column("LeftPanel", canvas, true);
    auto* panel = column->gameObject()->AddComponent<LeftPanel>();
    Button* wagon = ColumnButton("WagonButton", column, Color(0.55f, 0.4f, 0.25f, 1), "Wagons");
    RectTransform* wagonRect = wagon->GetComponent<RectTransform>();
    panel->wagonShiny = Shine(wagonRect);
    panel->wagonCountTxt = TextNode("WagonCount", wagonRect, "0/0", 40);
    // The wagon button and the add-wagon button are the same node: it carries the count, the glow
    // and the notice.
    panel->addWagonBtn = wagonRect;
    panel->addWagonNoti = Notice(wagonRect, "AddWagonNoti");

    Button* leaderboard = ColumnButton("LeaderboardButton", column, Color(0.9f, 0.7f, 0.2f, 1), "Ranking");
    panel->buttonLeaderboard = leaderboard;
    panel->imageIconNotifyLeaderboard = Notice(leaderboard->GetComponent<RectTransform>());
    Button* invite = ColumnButton("InviteFriendButton", column, Color(0.3f, 0.7f, 0.9f, 1), "Invite");
    panel->buttonInviteFriend = invite;
    panel->imageIconNotifyInviteFriend = Notice(invite->GetComponent<RectTransform>());
    panel->monthlyLoginIcon = ColumnButton("MonthlyLoginButton", column, Color(0.7f, 0.4f, 0.8f, 1), "Login");
    Button* membership = ColumnButton("MembershipButton", column, Color(0.85f, 0.3f, 0.4f, 1), "Member");
    RectTransform* memberRect = membership->GetComponent<RectTransform>();
    panel->buttonMembership = membership;
    panel->vfxMembershipShiny = Shine(memberRect);
    Image* sparkle = ImageNode("Sparkle", memberRect, Color(1, 1, 1, 0.8f), {1, 0}, {28, 28}, {0, 0}, {1, 0});
    sparkle->raycastTarget = false;
    panel->vfxMembershipSparkle = sparkle->gameObject();
    panel->notifyMembershipClaimableReward = Notice(memberRect);
    return panel;
}

// Works like the left column, but the speed button gets a group node of its own, and three buttons
// are marked as locked at once.
RightPanel* BuildRightColumn(RectTransform* canvas) {
    RectTransform* column = Column("RightPanel", canvas, false);
    auto* panel = column->gameObject()->AddComponent<RightPanel>();
    Button* booster = ColumnButton("BoosterButton", column, Color(0.9f, 0.45f, 0.2f, 1), "Booster");
    RectTransform* boosterRect = booster->GetComponent<RectTransform>();
    panel->boosterButton = booster;
    panel->boosterShiny = Shine(boosterRect);
    Image* running = ImageNode("BoosterRunning", boosterRect, Color(1, 0.9f, 0.4f, 0.6f), {0.5f, 0.5f}, {100, 100});
    running->raycastTarget = false;
    panel->boosterRunningImg = running;

    // The group, not the button, is the column's direct child, so the panel can show or hide the
    // button with its countdown as one unit.
    RectTransform* group = Node("X2SpeedGroup", column, {0, 1}, {COLUMN_BUTTON, COLUMN_BUTTON});
    panel->x2SpeedGroup = group->gameObject();
    Button* x2 = ColumnButton("X2SpeedButton", group, Color(0.3f, 0.8f, 0.5f, 1), "x2 Speed");
    // The layout places the group only, so the button is stretched to fill it; both are 120
    // square.
    x2->GetComponent<RectTransform>()->Stretch();
    RectTransform* x2Rect = x2->GetComponent<RectTransform>();
    panel->x2SpeedButton = x2;
    panel->x2SpeedShiny = Shine(x2Rect);
    Image* x2Running = ImageNode("X2Running", x2Rect, Color(1, 1, 1, 0.5f), {0.5f, 0.5f}, {100, 100});
    x2Running->raycastTarget = false;
    panel->x2RunningImg = x2Running;
    Text* countDown = TextNode("X2CountDown", x2Rect, "", 30);
    // Hung from the button's top edge and raised by 30: of its height of 40, 30 stands above the
    // button and 10 overlaps it.
    countDown->rectTransform()->Place({0.5f, 1}, {160, 40}, {0, 30}, {0.5f, 1});
    panel->x2SpeedCountDownText = countDown;

    panel->buttonEventChristmas = ColumnButton("ChristmasButton", column, Color(0.8f, 0.2f, 0.25f, 1), "Event");
    Button* raidPass = ColumnButton("RaidPassButton", column, Color(0.5f, 0.35f, 0.8f, 1), "Raid Pass");
    panel->buttonRaidPass = raidPass;
    Image* passIcon =
        ImageNode("Icon", raidPass->GetComponent<RectTransform>(), Color(1, 1, 1, 0.9f), {0.5f, 0.5f}, {64, 64});
    passIcon->raycastTarget = false;
    panel->iconRaidPass = passIcon;
    panel->dailyMissionIcon = ColumnButton("DailyMissionButton", column, Color(0.25f, 0.6f, 0.85f, 1), "Missions");
    // Each button is stored with its id, so the panel can tell which offer a button stands for
    // although they share one label.
    for (const char* id : {"SantaBadass", "BigBoy", "DragonTrain"}) {
        Button* offer = ColumnButton(std::string("Offer") + id, column, Color(0.95f, 0.6f, 0.2f, 1), "Offer");
        panel->trainIapOfferButtons.emplace_back(id, offer);
    }
    // Runs after the buttons are complete, since ShowLocked needs their lock child. The booster,
    // speed and offer buttons are left as they are.
    for (Button* b : {panel->buttonEventChristmas.Get(), raidPass, panel->dailyMissionIcon.Get()})
        ShowLocked(b);
    return panel;
}

LoadingUI* BuildLoadingCover(RectTransform* canvas) {
    RectTransform* node = RectTransform::Create("LoadingUI", canvas);
    node->Stretch();
    Canvas::AddLayer(node, 950);
    // Starts hidden and fades in just 0.05 seconds, which leaves the visible movement to the
    // clouds.
    MakePanelElement(node, true, 0.05f);
    auto* loading = node->gameObject()->AddComponent<LoadingUI>();
    const Color cloud(0.93f, 0.95f, 1.0f, 1.0f);
    // Each cloud covers its half of the screen and a little more when closed.
    loading->leftCloud = ImageNode("LeftCloud", node, cloud, {0.25f, 0.5f}, {620, 1920})->rectTransform();
    // On a width of 1080 the closed clouds are centred at 270 and 810 and span -40 to 580 and 500
    // to 1120. They overlap by 80 in the middle, so no gap shows.
    loading->rightCloud = ImageNode("RightCloud", node, cloud, {0.75f, 0.5f}, {620, 1920})->rectTransform();
    // An offset of 0 is the closed position; both clouds start moved outwards by cloudStartX, the
    // left one to the left and the right one to the right.
    loading->leftCloud->anchoredPosition.x = -loading->cloudStartX;
    loading->rightCloud->anchoredPosition.x = loading->cloudStartX;
    return loading;
}

}  // namespace

// Returns the manager, which sits on the canvas object itself, or null when there is no canvas; a
// caller has to handle the null. In that case nothing has been created yet.
UIMainManager* BuildMainScreen(Scene& scene) {
    RectTransform* canvas = FindCanvas(scene);
    if (!canvas) {
        Log::Error("Main screen: the gameplay scene has no canvas; the main screen is not built");
        return nullptr;
    }
    auto* manager = canvas->gameObject()->AddComponent<UIMainManager>();
    manager->background = UIBackground::Create(&canvas->transform(), Color(0, 0, 0, 0.7f));

    // The home page: transparent over the battle view.
    RectTransform* home = PageNode("HomePanel", canvas);
    MakePanelElement(home, true);
    // Kept for BuildBottomBar, which uses it as the content of the tab whose entry has no page.
    auto* homePage = home->gameObject()->AddComponent<HomePanel>();
    // The upgrade buttons attach here.
    RectTransform::Create("UpgradeButtons", home)->Stretch();

    // The battle's level panel, built with the battle before the main screen: hidden while a full-screen page
    // is open, shown again with the battle view.
    for (InBattlePanel* hud : SceneManager::FindObjectsOfType<InBattlePanel>(true))
        manager->inBattlePanel = hud;
    LeftPanel* left = BuildLeftColumn(canvas);
    manager->leftColumn = left;
    // The wagon limit pop-up, built with the battle too: the wagon button opens it, and it closes with the
    // other pop-ups.
    Ref<WagonLimitPanel> wagonLimit(SceneManager::FindObjectOfType<WagonLimitPanel>(true));
    // The search includes inactive objects, because the pop-up is normally closed at this point.
    // If it is missing, the rest of the screen is still built.
    if (wagonLimit) {
        // The callback keeps a reference and tests it again on each call, as the pop-up may have
        // been destroyed since the screen was built.
        left->showWagonLimit = [wagonLimit] {
            if (wagonLimit) wagonLimit->SetInfo();
        };
        manager->popupClosers.wagonLimit = [wagonLimit] {
            if (wagonLimit) wagonLimit->Hide();
        };
    } else {
        Log::Error("Main screen: the scene has no wagon limit pop-up; the wagon button opens nothing");
    }
    manager->rightColumn = BuildRightColumn(canvas);
    // The returned panel is not needed here: the bar is attached to the canvas and stays there.
    // The same holds for the calls that follow.
    BuildTopBar(canvas);
    BuildBottomBar(canvas, manager, homePage);
    BuildLoadingCover(canvas);
    BuildParticleLayer(canvas);
    BuildTooltips(canvas);
    return manager;
}

}  // namespace rh
