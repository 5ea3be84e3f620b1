/*
 * Builds the Christmas event's hub as a tree of UI nodes under the scene's root canvas and
 * connects it to the shell. The helpers each create one page or shop cell, add its component and
 * fill the references that component later draws into; the closing function assembles them into
 * one window. No event state is kept here: clicks go straight to methods of the panels. The window
 * and its close button must exist before the pages, which hang under the one and borrow the other.
 * Callbacks set last on the shell's own objects let it open, reload and close the hub.
 */
#include "liveops/events/ChristmasEventScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "liveops/events/ChristmasEventPanels.h"
#include "liveops/events/EventChristmasShopData.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PopupBuilder.h"
#include "shell/RightPanel.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;

constexpr int HUB_ORDER = 21;
// Floor 0 is the start and floor n draws board entry n - 1, so sixteen floors show entries 0 to
// 14. FloorPosition covers floors 0 to 15, so this count cannot grow alone.
constexpr int FLOOR_COUNT = 16;

const Color WINDOW{0.1f, 0.14f, 0.2f, 1};
const Color RED{0.85f, 0.2f, 0.25f, 1};
const Color GREEN{0.25f, 0.7f, 0.3f, 1};
const Color ORANGE{0.95f, 0.6f, 0.15f, 1};
const Color GREY{0.45f, 0.45f, 0.5f, 1};
const Color CELL{0.2f, 0.24f, 0.33f, 1};
const Color SNOW{0.92f, 0.95f, 1.0f, 1};

RectTransform* RectOf(Component* c) {
    return c->GetComponent<RectTransform>();
}

// Looks at root objects only and needs both the name and a Canvas component, so a root canvas
// under another name is passed over. The first match wins; null means none was found.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

// A notification dot in the top right corner of `parent`.
GameObject* Dot(RectTransform* parent) {
    Image* dot = AddImage(Node("Noti", parent, {1, 1}, {34, 34}, {-14, -14}), RED);
    return dot->gameObject();
}

// A tab page under the window: shown and hidden by the hub.
RectTransform* Page(const std::string& name, RectTransform* window) {
    RectTransform* page = Node(name, window, {0.5f, 0.5f}, {1000, 1400}, {0, -170});
    // The page builders read the page's UIPanel as soon as Page returns, so it must be on the node
    // by then.
    main_screen::MakePanelElement(page, true, 0.15f);
    return page;
}

// The close button belongs to the hub; it is handed in so that the spin panel can lock it while
// Santa moves.
ChristmasEventSpinPanel* BuildSpinPage(RectTransform* window, Button* closeButton) {
    RectTransform* page = Page("SpinPanel", window);
    auto* panel = page->gameObject()->AddComponent<ChristmasEventSpinPanel>();
    panel->uiPanel = page->GetComponent<UIPanel>();
    panel->closeBtn = closeButton;

    RectTransform* board = Node("Board", page, {0.5f, 1}, {920, 920}, {0, -480});
    for (int i = 0; i < FLOOR_COUNT; ++i) {
        // A floor is 165 wide and the step between floors is 180, which leaves a gap of 15. Five
        // cells a side span 4 * 180 + 165 = 885, inside the board's 920; a larger BOARD_UNIT needs
        // a larger board.
        RectTransform* node = Node("Floor" + std::to_string(i), board, {0.5f, 0.5f}, {165, 165},
                                   ChristmasEventSpinPanel::FloorPosition(i));
        auto* floor = node->gameObject()->AddComponent<JumpFloorLuckySpin>();
        floor->idSlot = i;
        floor->borderSlot = AddImage(node, i == 0 ? GREEN : CELL);
        floor->iconSlot = AddImage(Node("Icon", node, {0.5f, 0.5f}, {100, 100}, {0, 14}), SNOW);
        floor->itemNumber = AddText(node, "Count", {0.5f, 0}, {160, 44}, {0, 28}, {}, 30);
        if (i == 0) AddText(node, "Start", {0.5f, 0.5f}, {160, 60}, {}, "ChristmasEvent_Start", 30);
        // Floors are added in rising order, so a floor's index in the list equals its idSlot.
        panel->jumpFloorLuckySpins.emplace_back(floor);
    }
    // Placed by the panel as Santa moves; drawn above the floors.
    RectTransform* santa = Node("Santa", board, {0.5f, 0.5f}, {90, 120}, {0, 0});
    // The picture is a child of its own beside the label, so mirroring it when Santa turns leaves
    // the label readable. The parent node is what moves.
    panel->santaRenderer = AddImage(Node("Sprite", santa, {0.5f, 0.5f}, {90, 120}), RED);
    AddText(santa, "Label", {0.5f, 0.5f}, {90, 120}, {}, {}, 26)->SetText("Santa");
    panel->santaTransform = santa;
    RectTransform* die = Node("Dice", board, {0.5f, 0.5f}, {180, 180});
    AddImage(die, SNOW);
    panel->diceFaceTxt = AddText(die, "Face", {0.5f, 0.5f}, {180, 180}, {}, {}, 90);
    panel->diceFaceTxt->color = Color(0.1f, 0.1f, 0.15f, 1);
    // Gives the die a face to show before the first roll.
    panel->diceFaceTxt->SetText("1");

    RectTransform* reward = Node("RewardLabel", board, {0.5f, 0.5f}, {320, 110}, {0, 150});
    AddImage(reward, Color(0, 0, 0, 0.6f));
    panel->rewardIcon = AddImage(Node("Icon", reward, {0, 0.5f}, {80, 80}, {60, 0}), SNOW);
    panel->rewardValueTxt = AddText(reward, "Value", {0.5f, 0.5f}, {200, 100}, {40, 0}, {}, 48);
    panel->groupRewardInfos = reward->gameObject();
    // The label starts hidden, as there is no reward to show until Santa has landed.
    reward->gameObject()->SetActive(false);

    panel->diceRollRemainTxt = AddText(page, "DiceCount", {0.5f, 0}, {500, 60}, {0, 400}, {}, 44);
    panel->timeRechargeNextDiceRollTxt = AddText(page, "RechargeText", {0.5f, 0}, {600, 50}, {0, 340}, {}, 34);
    Button* roll = AddButton(page, "RollButton", {0.5f, 0}, {420, 140}, {0, 200}, GREEN, "ChristmasEvent_Roll");
    panel->diceRollBtn = roll;
    // Shares the roll button's place and size, so only one of the two may be shown at a time. The
    // roll button is the one visible at first.
    Button* ads = AddButton(page, "AdsButton", {0.5f, 0}, {420, 140}, {0, 200}, ORANGE, "ChristmasEvent_AdsDice");
    panel->adsGetDiceRollBtn = ads;
    panel->watchAdsGetDiceRollRemainTxt = AddText(RectOf(ads), "Remain", {0.5f, 0}, {400, 36}, {0, 22}, {}, 26);
    ads->gameObject()->SetActive(false);
    // The handlers hold a Ref and test it before the call, so a click with no panel behind it does
    // nothing. The other click handlers and shell callbacks here follow the same pattern.
    Ref<ChristmasEventSpinPanel> ref(panel);
    roll->onClick.AddListener([ref] {
        if (ref) ref->OnDiceRollClick();
    });
    ads->onClick.AddListener([ref] {
        if (ref) ref->OnWatchAdsGetDiceRollClick();
    });
    return panel;
}

ChristmasEventShopItem* BuildShopCell(RectTransform* grid, int index) {
    // Cells fill rows of three from the left. Index 4 gives column 1 and row 1, so x = -310 + 310
    // = 0 and y = -215 - 420 = -635. Cells of 290 by 400 at steps of 310 and 420 leave 20 between
    // neighbours; the grid's height of 1100 has room for two rows.
    const int column = index % 3;
    const int row = index / 3;
    RectTransform* node =
        Node("Item" + std::to_string(index), grid, {0.5f, 1}, {290, 400},
             {-310.0f + 310.0f * static_cast<float>(column), -215.0f - 420.0f * static_cast<float>(row)});
    auto* cell = node->gameObject()->AddComponent<ChristmasEventShopItem>();
    cell->itemMainBorder = AddImage(node, CELL);
    cell->itemIcon = AddImage(Node("Icon", node, {0.5f, 1}, {150, 150}, {0, -110}), SNOW);
    cell->numberItemTxt = AddText(node, "Quantity", {0.5f, 1}, {280, 50}, {0, -215}, {}, 34);
    RectTransform* tag = Node("Discount", node, {0, 1}, {110, 56}, {60, -32});
    AddImage(tag, RED);
    cell->discountValueTxt = AddText(tag, "Value", {0.5f, 0.5f}, {110, 56}, {}, {}, 28);
    cell->discountGroup = tag->gameObject();
    RectTransform* oldPrice = Node("OldPrice", node, {0.5f, 0}, {280, 40}, {0, 150});
    cell->discountNumberTxt = AddText(oldPrice, "Value", {0.5f, 0.5f}, {280, 40}, {}, {}, 28);
    cell->discountNumberTxt->color = GREY;
    // The group is the whole node, so the old price can be hidden together with its text when a
    // cell has no discount.
    cell->groupDiscountNumber = oldPrice->gameObject();
    Button* buy = AddButton(node, "BuyButton", {0.5f, 0}, {250, 100}, {0, 70}, GREEN);
    cell->buyBtn = buy;
    cell->priceTxt = AddText(RectOf(buy), "Price", {0.5f, 0.5f}, {240, 90}, {}, {}, 40);
    // Covers exactly the buy button's place and size, and is created after it so that it draws on
    // top. Change the two rectangles together.
    RectTransform* mark = Node("Bought", node, {0.5f, 0}, {250, 100}, {0, 70});
    AddImage(mark, GREY);
    AddText(mark, "Label", {0.5f, 0.5f}, {240, 90}, {}, "ChristmasEvent_Bought", 34);
    cell->alreadyBuyGroup = mark->gameObject();
    mark->gameObject()->SetActive(false);
    cell->notiBuyAble = Dot(node);
    Ref<ChristmasEventShopItem> ref(cell);
    buy->onClick.AddListener([ref] {
        if (ref) ref->BuyThisItem();
    });
    return cell;
}

ChristmasEventShopPanel* BuildShopPage(RectTransform* window) {
    RectTransform* page = Page("ShopPanel", window);
    auto* panel = page->gameObject()->AddComponent<ChristmasEventShopPanel>();
    panel->uiPanel = page->GetComponent<UIPanel>();
    RectTransform* grid = Node("Items", page, {0.5f, 1}, {960, 1100}, {0, -560});
    const EventChristmasShopData* data = GameManager::Data<EventChristmasShopData>();
    // Without loaded shop data the count comes from a default-constructed EventChristmasShopData,
    // so the page still gets its cells. The number is fixed here, at build time; a later change of
    // the data adds no cells.
    const int cells = data ? data->numberItemOnBoar : EventChristmasShopData().numberItemOnBoar;
    for (int i = 0; i < cells; ++i)
        panel->listItems.emplace_back(BuildShopCell(grid, i));
    Button* free =
        AddButton(page, "RefreshFreeButton", {0.5f, 0}, {420, 130}, {0, 150}, GREEN, "ChristmasEvent_RefreshFree");
    panel->btnRefreshFree = free;
    panel->notiFreeRefresh = Dot(RectOf(free));
    // Lies on the same spot as the free refresh button and starts hidden, so the two take turns.
    Button* ads =
        AddButton(page, "RefreshAdsButton", {0.5f, 0}, {420, 130}, {0, 150}, ORANGE, "ChristmasEvent_RefreshAds");
    panel->btnRefreshAds = ads;
    ads->gameObject()->SetActive(false);
    panel->txtDuration = AddText(page, "RefreshCountdown", {0.5f, 0}, {600, 50}, {0, 250}, {}, 34);
    Ref<ChristmasEventShopPanel> ref(panel);
    // Both buttons call the same method and pass nothing about which was pressed; telling a free
    // refresh from an ad one is left to the panel.
    for (Button* b : {free, ads})
        b->onClick.AddListener([ref] {
            if (ref) ref->RefreshItemInShop();
        });
    return panel;
}

}  // namespace

void BuildChristmasEventScreens(Scene& scene) {
    RectTransform* canvas = RootCanvas(scene);
    // Leaves before anything is created, so neither the hub nor its shell callbacks exist in this
    // case.
    if (!canvas) {
        Log::Error("Christmas event: the scene has no root canvas; the event's hub is not built");
        return;
    }
    RectTransform* root = popup_ui::PopupRoot("ChristmasEventMainPanel", canvas, HUB_ORDER);
    auto* hub = root->gameObject()->AddComponent<ChristmasEventMainPanel>();
    hub->uiPanel = root->GetComponent<UIPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1040, 1860});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 90}, {0, -60}, "ChristmasEvent_Title", 56);
    hub->closeBtn = AddButton(window, "CloseButton", {1, 1}, {100, 100}, {-65, -65}, GREY, {}, "X");
    hub->eventTimeRemainingTxt = AddText(window, "TimeRemaining", {0.5f, 1}, {600, 50}, {0, -130}, {}, 34);
    RectTransform* socks = Node("Socks", window, {0, 1}, {260, 70}, {170, -130});
    AddImage(Node("Icon", socks, {0, 0.5f}, {60, 60}, {35, 0}), RED);
    hub->sockCurrencyTxt = AddText(socks, "Value", {0.5f, 0.5f}, {180, 70}, {30, 0}, {}, 40);

    // The starting colours, red for the roll tab and grey for the shop tab, show the roll tab as
    // the selected one.
    Button* spinTab = AddButton(window, "SpinTab", {0.5f, 1}, {460, 110}, {-240, -230}, RED, "ChristmasEvent_TabRoll");
    Button* shopTab = AddButton(window, "ShopTab", {0.5f, 1}, {460, 110}, {240, -230}, GREY, "ChristmasEvent_TabShop");
    hub->btnTabSpin = spinTab;
    hub->btnTabShop = shopTab;
    // The images are kept apart from the buttons so that the hub can recolour the tabs when the
    // selection changes.
    hub->btnTabSpinImg = spinTab->GetComponent<Image>();
    hub->btnTabShopImg = shopTab->GetComponent<Image>();
    RectTransform* bar = Node("GrayBar", window, {0.5f, 1}, {1000, 12}, {0, -295});
    AddImage(bar, GREY);
    hub->grayBar = bar->gameObject();

    ChristmasEventSpinPanel* spin = BuildSpinPage(window, hub->closeBtn.Get());
    // The dot sits on the tab button, not on the page, so a free roll can still be signalled while
    // the shop tab is open.
    spin->notiFreeDiceRollAble = Dot(RectOf(spinTab));
    hub->spinPanel = spin;
    hub->shopPanel = BuildShopPage(window);

    Ref<ChristmasEventMainPanel> ref(hub);
    spinTab->onClick.AddListener([ref] {
        if (ref) ref->OpenSpinPanel();
    });
    shopTab->onClick.AddListener([ref] {
        if (ref) ref->OpenShopPanel();
    });
    hub->closeBtn->onClick.AddListener([ref] {
        if (ref) ref->CloseThisPanel();
    });
    // Comes after the hub's fields and click handlers are set, so whatever activation runs finds
    // them filled.
    root->gameObject()->SetActive(true);

    // A canvas without this manager only loses the closer; the wiring below still goes on. The
    // closer does nothing while the hub is not visible, and it calls CloseThisPanel directly, so
    // the lock on the close button does not hold it back. A close in mid-move is the case
    // FinishMove exists for.
    if (UIMainManager* manager = canvas->GetComponent<UIMainManager>()) {
        manager->popupClosers.christmasEvent = [ref] {
            if (ref && ref->IsVisible()) ref->CloseThisPanel();
        };
    }
    RightPanel* column = canvas->gameObject()->GetComponentInChildren<RightPanel>(true);
    // The hub stays built and its closer stays set; only the ways to open and reload it are
    // lacking.
    if (!column) {
        Log::Error("Christmas event: the canvas has no right column; nothing opens the event's hub");
        return;
    }
    column->showChristmasEventPanel = [ref] {
        if (ref) ref->OpenEventPanel();
    };
    // Each tab is tested by itself, so a missing one does not keep the other from reloading. The
    // hub's own sock counter and time left are not touched here.
    column->reloadChristmasEventTabs = [ref] {
        if (!ref) return;
        if (ChristmasEventSpinPanel* s = ref->spinPanel.Get()) s->ReloadInfos();
        if (ChristmasEventShopPanel* s = ref->shopPanel.Get()) s->ReloadInfos();
    };
    // The button no longer shows itself as coming soon.
    if (Button* button = column->buttonEventChristmas.Get()) {
        if (Image* image = button->GetComponent<Image>()) image->color = Color(0.8f, 0.2f, 0.25f, 1);
        // The lock is found by name among the button's direct children, so renaming that node or
        // nesting it deeper would leave it showing.
        for (Transform* child : button->transform().children()) {
            if (child->gameObject()->name() == "Lock") child->gameObject()->SetActive(false);
        }
    }
}

}  // namespace rh
