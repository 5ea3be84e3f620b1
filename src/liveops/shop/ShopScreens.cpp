/*
 * Runs the shop window with its four tabs, and builds it under the scene's existing shop page.
 * BuildShopScreens finds the canvas and page, BuildWindow makes the pages and fills their rows
 * from the shop table through ShopRowList, and ShopPanel sets up the tab strip on its first Update
 * or on an earlier request for a category. Later purchases and the removal of advertisements
 * arrive as events, on which the pages refresh, reorder or rebuild their rows. The order of the
 * tabs is shared knowledge between GetIndex and BuildWindow.
 */
#include "liveops/shop/ShopScreens.h"

#include <algorithm>

#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/UIPanel.h"
#include "liveops/ShopData.h"
#include "liveops/ShopEvents.h"
#include "liveops/ShopProfile.h"
#include "liveops/shop/OfferPanels.h"
#include "liveops/shop/PurchaseRows.h"
#include "liveops/shop/ShopGrantSink.h"
#include "liveops/shop/ShopPageRows.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadManager.h"
#include "shell/CurencyPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MainBottomTab.h"
#include "shell/MainScreen.h"
#include "shell/MainTabs.h"
#include "shell/ServiceManager.h"
#include "shell/TrainHeadData.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// Step from tab to tab; four of them take 1000 of the strip's 1040.
constexpr float TAB_WIDTH = 250;
constexpr float TAB_STRIP_TOP = -60;
constexpr float PAGE_TOP = -120;
constexpr float SECTION_GAP = 30;
const Color TAB_ON{0.35f, 0.6f, 0.95f, 1};
const Color TAB_OFF{0.22f, 0.26f, 0.38f, 1};
const Color TEXT_ON = Color::white();
const Color TEXT_OFF{0.7f, 0.72f, 0.8f, 1};

void Shown(const Ref<GameObject>& go, bool shown) {
    // A reference that is unset or whose object is gone is passed over, so callers need no check
    // of their own.
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

// ---- tab ----

void ShopTab::Awake() {
    TabButtonUI::Awake();
    // Remembers the label's authored size, to which SetActiveEffect returns when the tab is left.
    if (Text* t = tabTxt.Get()) originFontSize = t->fontSize;
}

void ShopTab::SetActiveEffect(bool isActive) {
    TabButtonUI::SetActiveEffect(isActive);
    Text* text = tabTxt.Get();
    if (!text) return;
    text->color = isActive ? TEXT_ON : TEXT_OFF;
    // The running tween is stopped first, or two would write the same size. The new one starts
    // from the present size, so a quick change of tabs does not make the label jump.
    fontTween_.Kill();
    Ref<Text> ref(text);
    fontTween_ = Tween::Value(text->fontSize, isActive ? chosenFontSize : originFontSize, 0.2f, [ref](float size) {
        // The tween may outlast the label, so the reference is tested on each step.
        if (ref) ref->fontSize = size;
    });
}

// ---- rows ----

int ShopRowList::Build(ShopCategory category) {
    // Rows are matched to packages by position: row i takes package i, missing rows are made and
    // surplus ones hidden, so five rows for three packages leave rows 3 and 4 inactive. A reused
    // row keeps the kind it was built as and gets a new package, so the packages at one position
    // should call for the same kind of row.
    const ShopData* shop = GameManager::Data<ShopData>();
    RectTransform* node = parent.Get();
    if (!shop || !node) {
        Log::Errorf("Shop page {}: no catalogue or no row parent", EnumToString(category));
        return 0;
    }
    const std::vector<const ShopPackageData*> packages = shop->GetPackageByCategory(category);
    for (size_t i = 0; i < packages.size(); ++i) {
        if (i < items.size() && items[i]) {
            items[i]->gameObject()->SetActive(true);
            items[i]->SetInfo(*packages[i]);
            continue;
        }
        BasePurchasePackageItem* row = BuildPackageRow(node, *packages[i], loading.Get());
        if (row) row->transform().SetAsLastSibling();
        // An empty result is stored as well, so that items keeps the same positions as the
        // packages; the next Build finds the empty place and tries again.
        if (i < items.size()) {
            items[i] = row;
        } else {
            items.emplace_back(row);
        }
    }
    for (size_t i = packages.size(); i < items.size(); ++i)
        if (items[i]) items[i]->gameObject()->SetActive(false);
    // Counts packages, not rows: a package for which no row could be made is included. Pages keep
    // this number to tell the rows in use from hidden surplus ones.
    return static_cast<int>(packages.size());
}

void ShopRowList::SetPrices(int count) {
    // The count is limited to the list's size, and empty places are skipped.
    for (int i = 0; i < count && i < static_cast<int>(items.size()); ++i)
        if (BasePurchasePackageItem* row = items[static_cast<size_t>(i)].Get()) row->SetPrice();
}

// ---- window ----

int ShopPanel::GetIndex(ShopCategory category) {
    // These numbers are the positions of the pages in BuildWindow's contents array and must change
    // with it. Gems and gold share page 2; a category without a case, such as Summon, opens page
    // 0.
    switch (category) {
        case ShopCategory::Package:
            return 1;
        case ShopCategory::Gem:
        case ShopCategory::Gold:
            return 2;
        case ShopCategory::Special:
            return 3;
        default:
            return 0;
    }
}

void ShopPanel::Awake() {
    BaseUI::Awake();
    EventManager::Instance().AddListener(this, &ShopPanel::OnIap);
}

void ShopPanel::Start() {
    BaseUI::Start();
}

void ShopPanel::Update() {
    // The flag is set before the strip is looked up, so a missing strip is logged once and not on
    // each frame.
    if (tabsReady_) return;
    // The tab strip is set up once every page has woken.
    tabsReady_ = true;
    TabsUI* tabs = shopTabs.Get();
    if (!tabs) {
        Log::Error("Shop window: no tab strip");
        return;
    }
    Ref<ShopPanel> self(this);
    // Added before SetInfo so that a tab change reported during the set-up is heard too.
    tabs->OnTabChange.AddListener([self](int previous, int current) {
        if (self) self->OnTabChanged(previous, current);
    });
    tabs->SetInfo();
    // Comes after SetInfo because the badge depends on which tab is current.
    RefreshBadge();
}

void ShopPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void ShopPanel::ShowCategory(ShopCategory category) {
    // A request can come before the first Update. The set-up is then done at once, so the choice
    // reaches a strip that already has its listener, and the later Update finds nothing left to
    // do.
    if (!tabsReady_) Update();
    if (TabsUI* tabs = shopTabs.Get()) tabs->OnTabButtonClicked(GetIndex(category));
}

int ShopPanel::FirstPurchaseHeadId() {
    const TrainHeadData* heads = GameManager::Data<TrainHeadData>();
    // Without the table the answer is -1; callers take an id of 0 or more as found.
    return heads ? heads->GetTrainHeadIdByUnlockType(PriceCurrencyType::FirstPurchaseReward) : -1;
}

bool ShopPanel::ShouldShowFirstPurchaseBadge() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    ServiceManager* services = ServiceManager::ExistingInstance();
    const TrainHeadManager* heads = services ? services->TrainHeadManager.get() : nullptr;
    const int id = FirstPurchaseHeadId();
    // Anything missing counts as no: without the settings, the profile, the head service or a head
    // to give, the badge stays hidden. It also goes once a purchase was made or the head is
    // unlocked by other means.
    return config && config->enable1stTimeIAPReward && shop && shop->HasNotPurchasedBefore && id >= 0 && heads &&
           !heads->IsTrainHeadUnlocked(id);
}

void ShopPanel::RefreshBadge() {
    const TabsUI* tabs = shopTabs.Get();
    // Tab 0, the summon page, does not show the badge.
    Shown(firstTimeIAPReward, ShouldShowFirstPurchaseBadge() && tabs && tabs->CurrentTabIndex() != 0);
}

void ShopPanel::ShowDetailFirstTimeIAPReward() {
    const int id = FirstPurchaseHeadId();
    // The head is shown as a reward. The default sink ignores the last argument and lets the head
    // wait its turn either way.
    if (id >= 0) ShopGrantSink::Get().ShowNewTrainUnlock(id, true, false);
}

void ShopPanel::OnIap(IAPEvent& e) {
    if (e.purchaseStatus == IAPOperationStatus::Success) RefreshBadge();
}

void ShopPanel::OnTabChanged(int /*previous*/, int current) {
    TabsUI* tabs = shopTabs.Get();
    RectTransform* highlight = tabChosenBgTrans.Get();
    // The index is checked against the strip's own list before use; out of range, the highlight
    // stays where it is.
    if (tabs && highlight && current >= 0 && current < static_cast<int>(tabs->Tabs().size())) {
        if (TabButtonUI* button = tabs->Tabs()[static_cast<size_t>(current)].Get()) {
            // The button's x can be used for the highlight as it stands, because both are children
            // of the strip with the same centre anchor.
            const float target = button->GetComponent<RectTransform>()->anchoredPosition.x;
            highlightTween_.Kill();
            Ref<RectTransform> ref(highlight);
            // Starts from wherever the highlight is now, so a tab chosen during the slide turns it
            // around without a jump.
            highlightTween_ = Tween::Value(highlight->anchoredPosition.x, target, tabChangedDuration, [ref](float x) {
                if (ref) ref->anchoredPosition.x = x;
            });
        }
    }
    // Same rule as RefreshBadge, but with the index the event brings, so it does not depend on
    // when the strip updates its own.
    Shown(firstTimeIAPReward, ShouldShowFirstPurchaseBadge() && current != 0);
}

void ShopPanel::OnInAnimationStart() {
    // The camera stops rendering when the window starts to open, and OnOutAnimationStart turns it
    // on again. The two must stay a pair, or the scene would remain undrawn after the shop closes.
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(false);
    // The page on show was shown before the window opened: it refreshes as if it had just been opened.
    if (const TabsUI* tabs = shopTabs.Get(); tabs && tabsReady_) {
        const int current = tabs->CurrentTabIndex();
        if (current >= 0 && current < static_cast<int>(tabs->Contents().size()))
            if (BaseUI* page = tabs->Contents()[static_cast<size_t>(current)].Get()) page->OnInAnimationStart();
    }
}

void ShopPanel::OnOutAnimationStart() {
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(true);
}

// ---- pages ----

void CurrencyShopPanel::Build() {
    // The count is kept for OnInAnimationStart, which redraws that many prices.
    gemCount_ = gemItems.Build(ShopCategory::Gem);
    goldItems.Build(ShopCategory::Gold);
    if (RectTransform* gems = gemItems.parent.Get()) StackRows(gems);
    if (RectTransform* gold = goldPanel.Get()) {
        int shownGems = 0;
        // Counts visible rows rather than packages, since StackRows gives hidden ones no room.
        // Each takes 165: a height of 150 and a gap of 15.
        for (const auto& row : gemItems.items)
            if (row && row->gameObject()->activeSelf()) ++shownGems;
        gold->anchoredPosition.y = PAGE_TOP - 20 - shownGems * 165.0f - SECTION_GAP;
    }
    if (RectTransform* gold = goldItems.parent.Get()) StackRows(gold);
}

void CurrencyShopPanel::OnInAnimationStart() {
    // Store prices may have arrived since the rows were made.
    gemItems.SetPrices(gemCount_);
}

void PackageShopPanel::Build() {
    showingPackageCount = packageItems.Build(ShopCategory::Package);
    MoveOwnedRowsLast();
    // Removing first keeps one registration however often Build runs; otherwise a single purchase
    // would be handled several times.
    EventManager::Instance().RemoveAllListeners(this);
    EventManager::Instance().AddListener(this, &PackageShopPanel::OnIap);
}

void PackageShopPanel::MoveOwnedRowsLast() {
    auto& rows = packageItems.items;
    // The range covers the rows in use; hidden surplus rows behind it keep their places.
    const auto end = rows.begin() + std::min<std::ptrdiff_t>(showingPackageCount, std::ssize(rows));
    // Rows that can be bought move to the front and both groups keep their order: with A and C no
    // longer for sale, A B C D becomes B D A C. Empty places go to the back group.
    std::stable_partition(rows.begin(), end,
                          [](const Ref<BasePurchasePackageItem>& row) { return row && row->canPurchase; });
    // The list order alone does not move anything on screen. Sending the rows that cannot be
    // bought to the end one after the other gives the siblings the same order, which StackRows
    // then follows.
    for (auto it = rows.begin(); it != end; ++it)
        if (*it && !(*it)->canPurchase) (*it)->transform().SetAsLastSibling();
    if (RectTransform* parent = packageItems.parent.Get()) StackRows(parent);
}

void PackageShopPanel::OnIap(IAPEvent&) {
    // Runs for any purchase event, whatever its status. The rows are refreshed before the sorting
    // because that reads their canPurchase.
    for (int i = 0; i < showingPackageCount && i < static_cast<int>(packageItems.items.size()); ++i)
        if (BasePurchasePackageItem* row = packageItems.items[static_cast<size_t>(i)].Get()) row->RefreshInfo();
    MoveOwnedRowsLast();
}

void PackageShopPanel::OnInAnimationStart() {
    // Redraws the prices each time the page opens, since the store may have delivered them after
    // the rows were built.
    packageItems.SetPrices(showingPackageCount);
}

void PackageShopPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void SpecialShopPanel::Build() {
    count_ = items.Build(ShopCategory::Special);
    const ShopProfile* shop = GameManager::Profile<ShopProfile>();
    const bool noAds = shop && shop->isNoAds;
    RectTransform* parent = items.parent.Get();
    RectTransform* parking = hidePos.Get();
    for (const auto& row : items.items) {
        if (!row || row->data.PackageId != AUTO_BOOSTER_PACKAGE) continue;
        // The auto booster is sold only to players who bought the removal of advertisements.
        if (noAds && parent) {
            // The row is moved when it is not in the list already, so a repeated Build leaves its
            // place among its siblings alone.
            if (row->transform().parent() != &parent->transform())
                row->transform().SetParent(&parent->transform(), false);
        } else if (parking) {
            // The parking node is inactive, so the row is not drawn, and being out of the list it
            // leaves no gap there. The items list still holds it, which is how a later Build finds
            // it and brings it back.
            row->transform().SetParent(&parking->transform(), false);
            row->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
        }
    }
    if (parent) StackRows(parent);
    // OnNoAds calls Build again, so without this the listener would be added a second time.
    EventManager::Instance().RemoveAllListeners(this);
    EventManager::Instance().AddListener(this, &SpecialShopPanel::OnNoAds);
}

void SpecialShopPanel::OnNoAds(NoAdsEvent& e) {
    // Build reads the flag from the profile, not from the event, so the profile must already hold
    // it when the event is sent.
    if (e.isNoAds) Build();
}

void SpecialShopPanel::OnInAnimationStart() {
    items.SetPrices(count_);
}

void SpecialShopPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

// ---- builder ----

namespace {

using namespace main_screen;

RectTransform* FindChild(RectTransform* parent, const std::string& name) {
    // A null parent gives null, which lets BuildShopScreens look for the page before it has
    // checked the canvas.
    Transform* t = parent ? parent->transform().Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// A page under the shop window, below its tab strip, hidden until its tab is chosen.
RectTransform* PageNode(RectTransform* shopPage, const std::string& name) {
    RectTransform* page = RectTransform::Create(name, shopPage);
    page->Stretch();
    // Keeps the top 120 of the window free for the tab strip.
    page->SetOffsetMax({0, PAGE_TOP});
    MakePanelElement(page, true, 0.1f);
    return page;
}

RectTransform* RowParent(RectTransform* page, const std::string& name, float top) {
    return Node(name, page, {0.5f, 1}, {1000, 1400}, {0, top}, {0.5f, 1});
}

ShopTab* TabButton(RectTransform* strip, const std::string& name, std::string_view word, float x) {
    Button* button = ButtonNode(name, strip, Color::white(), {0.5f, 0.5f}, {TAB_WIDTH - 10, 90}, {x, 0});
    GameObject* go = button->gameObject();
    auto* tab = go->AddComponent<ShopTab>();
    tab->m_Colors.normalColor = TAB_ON;
    tab->m_Colors.disabledColor = TAB_OFF;
    Text* label = TextNode("Label", button->GetComponent<RectTransform>(), Localization::Get(std::string(word)), 32);
    label->raycastTarget = false;
    tab->tabTxt = label;
    // Awake may have run inside AddComponent, before the label was assigned, so the size is
    // recorded here as well.
    tab->originFontSize = label->fontSize;
    return tab;
}

ShopPanel* BuildWindow(RectTransform* canvas, RectTransform* shopPage, GameObject* loading) {
    if (auto* placeholder = shopPage->GetComponent<MainTabPage>()) placeholder->screenName.clear();
    if (RectTransform* title = FindChild(shopPage, "Title")) title->gameObject()->SetActive(false);

    RectTransform* strip = Node("Tabs", shopPage, {0.5f, 1}, {1040, 100}, {0, TAB_STRIP_TOP});
    // Starts at tab 0: -1.5 times 250 is -375, the x the loop below gives the first button. At 250
    // wide it reaches past the button's 240.
    Image* highlight =
        ImageNode("TabChosen", strip, Color(1, 0.85f, 0.3f, 1), {0.5f, 0.5f}, {TAB_WIDTH, 100}, {-1.5f * TAB_WIDTH, 0});
    highlight->raycastTarget = false;
    auto* tabs = strip->gameObject()->AddComponent<TabsUI>();
    tabs->tabName = "Shop";
    tabs->defaultTabIndex = 0;

    auto* window = shopPage->gameObject()->AddComponent<ShopPanel>();
    window->shopTabs = tabs;
    window->tabChosenBgTrans = highlight->rectTransform();

    // Tab 0: the summon page, which gets its own element so that leaving the tab does not close the window.
    RectTransform* summon = FindChild(shopPage, "SummonShop");
    BaseUI* summonPanel = summon ? summon->GetComponent<BaseUI>() : nullptr;
    if (summon && summonPanel) {
        MakePanelElement(summon, false, 0.1f);
        // Read after MakePanelElement, so that it is the panel that call leaves on the page.
        summonPanel->uiPanel = summon->GetComponent<UIPanel>();
    } else {
        Log::Error("Shop window: no summon page; its tab stays empty");
        // An empty page takes the place of the missing one, so that the other three keep the
        // positions GetIndex gives them.
        summon = PageNode(shopPage, "SummonShop");
        summonPanel = summon->gameObject()->AddComponent<BaseUI>();
    }

    RectTransform* packagePage = PageNode(shopPage, "PackageShop");
    auto* packages = packagePage->gameObject()->AddComponent<PackageShopPanel>();
    // Parent and cover are set before Build: without a parent it makes no rows, and rows receive
    // the cover when they are made.
    packages->packageItems.parent = RowParent(packagePage, "Rows", -20);
    packages->packageItems.loading = loading;
    packages->Build();

    RectTransform* currencyPage = PageNode(shopPage, "CurrencyShop");
    auto* currency = currencyPage->gameObject()->AddComponent<CurrencyShopPanel>();
    currency->gemItems.parent = RowParent(currencyPage, "GemRows", -20);
    currency->gemItems.loading = loading;
    // The -20 is a first value; Build moves this node below the gem rows. It is both the section
    // that moves and the parent of the gold rows.
    RectTransform* gold = RowParent(currencyPage, "GoldRows", -20);
    currency->goldPanel = gold;
    currency->goldItems.parent = gold;
    currency->goldItems.loading = loading;
    currency->Build();

    RectTransform* specialPage = PageNode(shopPage, "SpecialShop");
    auto* special = specialPage->gameObject()->AddComponent<SpecialShopPanel>();
    special->items.parent = RowParent(specialPage, "Rows", -20);
    special->items.loading = loading;
    RectTransform* parking = Node("Hidden", specialPage, {0.5f, 0}, {10, 10}, {0, -400});
    parking->gameObject()->SetActive(false);
    special->hidePos = parking;
    special->Build();

    const std::pair<const char*, std::string_view> names[] = {{"TabSummon", "Shop_TabSummon"},
                                                              {"TabPackages", "Shop_TabPackages"},
                                                              {"TabCurrency", "Shop_TabCurrency"},
                                                              {"TabSpecial", "Shop_TabSpecial"}};
    // Must follow the same order as the names above and as GetIndex. Both arrays hold four
    // entries, so TAB_COUNT may not exceed that.
    BaseUI* contents[] = {summonPanel, packages, currency, special};
    for (int i = 0; i < ShopPanel::TAB_COUNT; ++i) {
        // The tabs lie evenly around the strip's centre, at x -375, -125, 125 and 375. Button and
        // page are added in the same pass, so their indices match.
        tabs->tabBtns.push_back(TabButton(strip, names[i].first, names[i].second, (i - 1.5f) * TAB_WIDTH));
        tabs->tabContents.push_back(contents[i]);
    }

    // The first-purchase badge, at the bottom left of the pages, below the rows.
    Button* badge = ButtonNode("FirstTimeIAPReward", shopPage, Color(1, 0.8f, 0.3f, 1), {0, 0}, {120, 120}, {90, 50});
    Image* icon = ImageNode("Icon", badge->GetComponent<RectTransform>(), Color::white(), {0.5f, 0.5f}, {90, 90});
    icon->raycastTarget = false;
    // Hidden until RefreshBadge or a tab change finds that it should show.
    badge->gameObject()->SetActive(false);
    window->firstTimeIAPReward = badge->gameObject();
    window->firstTimeIAPRewardIcon = icon;
    Ref<ShopPanel> ref(window);
    badge->onClick.AddListener([ref] {
        if (ref) ref->ShowDetailFirstTimeIAPReward();
    });
    (void)canvas;
    return window;
}

void OpenShopWindow(const Ref<ShopPanel>& window, ShopCategory category) {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    // The main screen moves to the shop tab first, then the shop to its page. Without the main
    // screen the shop's own page is still chosen.
    if (TabsUI* mainTabs = ui ? ui->mainTabs.Get() : nullptr) mainTabs->OnTabButtonClicked(main_tabs::SHOP);
    if (window) window->ShowCategory(category);
}

}  // namespace

void BuildShopScreens(Scene& scene) {
    RectTransform* canvas = nullptr;
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) canvas = go->GetComponent<RectTransform>();
    }
    RectTransform* shopPage = FindChild(canvas, "ShopPage");
    // Nothing is built if one of the three is missing, the offer screens included.
    if (!canvas || !shopPage || !GameManager::Data<ShopData>()) {
        Log::Error("Shop screens: no canvas, shop page or shop table; the shop shows no packages");
        return;
    }
    // One cover serves the window's store rows and the offer screens alike.
    GameObject* loading = BuildIapLoadingPanel(canvas);
    Ref<ShopPanel> window(BuildWindow(canvas, shopPage, loading));

    if (auto* top = canvas->gameObject()->GetComponentInChildren<CurencyPanel>(true))
        top->showShopCategory = [window](ShopCategory category) { OpenShopWindow(window, category); };
    else
        Log::Warning("Shop screens: no top bar; its counters do not open the shop");
    // The hook is static and can outlast the window; OpenShopWindow tests the reference before
    // using it. The kind of summon is ignored, so each one opens the same page.
    EquipmentScreenHooks::showSummonShop = [window](SummonKind) { OpenShopWindow(window, ShopCategory::Summon); };

    BuildOfferScreens(canvas, loading);
}

}  // namespace rh
