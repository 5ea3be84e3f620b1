/*
 * Builds the shop's rows and the waiting cover node by node in code. BuildPackageRow picks the row
 * kind from the package's currency and then its category, and each kind goes through BuildRow: it
 * makes the shared frame on an inactive node, lets a callback add the kind's own nodes, then wakes
 * the row and hands it the package. Rows are anchored to the top centre of their parent with a
 * fixed height, and StackRows relies on both to place them.
 */
#include "liveops/shop/ShopPageRows.h"

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "liveops/ShopData.h"
#include "liveops/shop/IapLoadingPanel.h"
#include "liveops/shop/PackageRewardItem.h"
#include "liveops/shop/PurchaseRows.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PopupBuilder.h"

namespace rh {

namespace {

// Layer order of the waiting cover. It must stay higher than the order of the pop-ups, or one of
// them would lie over the cover.
constexpr int LOADING_ORDER = 60;
using namespace popup_ui::palette;
const Color BUY{0.25f, 0.7f, 0.3f, 1};

// Gap and height together make a step of 165 per plain row. CurrencyShopPanel::Build in
// ShopScreens.cpp repeats that 165 as a literal to find where the gold rows begin, so change them
// together.
constexpr float ROW_GAP = 15;
constexpr float ROW_HEIGHT = 150;
constexpr float BUNDLE_HEIGHT = 270;
// Step from one reward preview to the next; the box itself is 10 narrower, which leaves the gap
// between two.
constexpr float PREVIEW_WIDTH = 290;
const Color PREVIEW{0.15f, 0.17f, 0.24f, 1};
const Color TAG{0.9f, 0.3f, 0.25f, 1};
const Color SALE{0.95f, 0.75f, 0.2f, 1};
const Color WEEKLY{0.3f, 0.8f, 0.4f, 1};

using namespace main_screen;

Text* PlacedText(const std::string& name, RectTransform* parent, const std::string& text, float fontSize,
                 Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivot = {0.5f, 0.5f}) {
    Text* t = TextNode(name, parent, text, fontSize);
    t->rectTransform()->Place(anchor, size, position, pivot);
    // The label takes no taps, so a tap on it reaches what lies beneath.
    t->raycastTarget = false;
    return t;
}

// A row's frame: the card, its title and its buy button holding the price and the free and advertisement badges.
// `decorate` fills the fields of the row's kind before the row wakes.
template <class Row, class Decorate>
Row* BuildRow(RectTransform* parent, const ShopPackageData& package, float height, GameObject* loading,
              Decorate&& decorate) {
    RectTransform* node = Node(package.PackageId, parent, {0.5f, 1}, {940, height}, {0, 0}, {0.5f, 1});
    Image* back = node->gameObject()->AddComponent<Image>();
    back->color = CARD;
    back->raycastTarget = false;
    Text* title = PlacedText("Title", node, "", 38, {0, 0.5f}, {560, 70}, {24, 0}, {0, 0.5f});
    Button* buy = ButtonNode("BuyButton", node, BUY, {1, 0.5f}, {300, 110}, {-20, 0}, {1, 0.5f});
    RectTransform* b = buy->GetComponent<RectTransform>();
    Text* price = TextNode("Price", b, "", 34);
    RectTransform* free = Node("Free", b, {0.5f, 0.5f}, {300, 110});
    TextNode("Label", free, "Free", 34);
    RectTransform* ads = Node("Ads", b, {0.5f, 0.5f}, {300, 110});
    TextNode("Label", ads, "Watch ad", 34);
    // Wired before the first SetInfo, while the object is inactive: Awake connects the button.
    node->gameObject()->SetActive(false);
    Row* row = node->gameObject()->AddComponent<Row>();
    row->titleTxt = title;
    row->priceTxt = price;
    row->priceGo = price->gameObject();
    row->freeGo = free->gameObject();
    row->adsGo = ads->gameObject();
    row->purchaseBut = buy;
    // Tested at compile time because rows sold for diamonds have no loadingPanel field; for them
    // the cover passed in goes unused.
    if constexpr (std::is_base_of_v<IapPackageItem, Row>) row->loadingPanel = loading;
    decorate(node, row, title, b);
    node->gameObject()->SetActive(true);
    // Comes last because it fills in the labels and badges wired above and those the callback has
    // added.
    row->SetInfo(package);
    return row;
}

// The first reward's picture at the left and its amount below the title.
template <class Row>
void AmountAtLeft(RectTransform* node, Row* row, Text* title) {
    row->gemIcon = ImageNode("Icon", node, Color::white(), {0, 0.5f}, {100, 100}, {74, 0});
    row->gemIcon->raycastTarget = false;
    // Places the title a second time: BuildRow put it at x 24 on the middle line, and here it
    // moves right to clear the picture and up by 30, which leaves room for the amount 35 below the
    // middle.
    title->rectTransform()->Place({0, 0.5f}, {480, 60}, {140, 30}, {0, 0.5f});
    row->valueTxt = PlacedText("Value", node, "", 34, {0, 0.5f}, {300, 50}, {140, -35}, {0, 0.5f});
}

PackageRewardItem* BuildPreview(RectTransform* parent, int index) {
    // The index alone sets the place: previews 0, 1 and 2 start at x 0, 290 and 580, and the third
    // ends at 860, inside the 900 of the bundle's item strip. A fourth would start at 870 and run
    // past it.
    RectTransform* node = Node("Item" + std::to_string(index), parent, {0, 0.5f}, {PREVIEW_WIDTH - 10, 100},
                               {PREVIEW_WIDTH * static_cast<float>(index), 0}, {0, 0.5f});
    Image* back = node->gameObject()->AddComponent<Image>();
    back->color = PREVIEW;
    back->raycastTarget = false;
    auto* item = node->gameObject()->AddComponent<PackageRewardItem>();
    item->icon = ImageNode("Icon", node, Color::white(), {0, 0.5f}, {64, 64}, {42, 0});
    item->icon->raycastTarget = false;
    item->rewardQuantityTxt = PlacedText("Quantity", node, "", 24, {0, 0.5f}, {196, 90}, {80, 0}, {0, 0.5f});
    return item;
}

void DecorateBundle(RectTransform* node, PackageBundle* row, Text* title, RectTransform* buy) {
    // The bundle card is 270 high, so title and button move from the middle to the top half to
    // free the bottom for the previews. Measured from the bottom edge, the previews take 15 to
    // 125, the button 140 to 250 and the tags 148 to 192, so nothing overlaps.
    title->rectTransform()->Place({0, 1}, {560, 60}, {24, -40}, {0, 0.5f});
    buy->Place({1, 1}, {300, 110}, {-20, -75}, {1, 0.5f});
    Image* tags = ImageNode("Tags", node, TAG, {0, 1}, {330, 44}, {24, -100}, {0, 0.5f});
    tags->raycastTarget = false;
    row->tagBg = tags;
    // Three tag places at x 5, 115 and 225, each 105 wide; the last ends at 330, the full width of
    // the tag strip.
    for (int i = 0; i < 3; ++i)
        row->tagTxts.emplace_back(PlacedText("Tag" + std::to_string(i), tags->rectTransform(), "", 26, {0, 0.5f},
                                             {105, 44}, {110.0f * static_cast<float>(i) + 5, 0}, {0, 0.5f}));
    RectTransform* sale = Node("Sale", node, {0, 1}, {160, 44}, {370, -100}, {0, 0.5f});
    ImageNode("Back", sale, SALE, {0.5f, 0.5f}, {160, 44})->raycastTarget = false;
    row->saleTxt = PlacedText("Label", sale, "", 26, {0.5f, 0.5f}, {160, 44}, {});
    row->saleGo = sale->gameObject();
    RectTransform* items = Node("Items", node, {0, 0}, {900, 110}, {20, 70}, {0, 0.5f});
    row->itemParent = items;
    // The bundle starts with no preview rows, so there is no first row to copy and it needs this
    // function to make them.
    row->makeItem = BuildPreview;
}

BasePurchasePackageItem* BuildBundle(RectTransform* parent, const ShopPackageData& package, GameObject* loading) {
    return BuildRow<PackageBundle>(parent, package, BUNDLE_HEIGHT, loading,
                                   [](RectTransform* node, PackageBundle* row, Text* title, RectTransform* buy) {
                                       DecorateBundle(node, row, title, buy);
                                   });
}

BasePurchasePackageItem* BuildGemBundle(RectTransform* parent, const ShopPackageData& package, GameObject* loading) {
    return BuildRow<GemBundleItem>(
        parent, package, ROW_HEIGHT, loading, [](RectTransform* node, GemBundleItem* row, Text* title, RectTransform*) {
            AmountAtLeft(node, row, title);
            RectTransform* weekly = Node("WeeklyBonus", node, {0, 0.5f}, {160, 50}, {400, -35}, {0, 0.5f});
            ImageNode("Back", weekly, WEEKLY, {0.5f, 0.5f}, {160, 50})->raycastTarget = false;
            row->weeklyBonusValueTxt = PlacedText("Value", weekly, "", 30, {0.5f, 0.5f}, {160, 50}, {});
            row->weeklyBonusTxt = weekly->gameObject();
            // Starts hidden so that a pack shows no bonus until the badge is turned on. BuildRow
            // calls SetInfo after this, so whatever SetInfo decides about the badge stands.
            weekly->gameObject()->SetActive(false);
        });
}

BasePurchasePackageItem* BuildGoldBundle(RectTransform* parent, const ShopPackageData& package, GameObject* loading) {
    return BuildRow<GoldBundleItem>(
        parent, package, ROW_HEIGHT, loading,
        [](RectTransform* node, GoldBundleItem* row, Text* title, RectTransform*) { AmountAtLeft(node, row, title); });
}

template <class Row>
BasePurchasePackageItem* BuildPlain(RectTransform* parent, const ShopPackageData& package, GameObject* loading) {
    return BuildRow<Row>(parent, package, ROW_HEIGHT, loading, [](RectTransform*, Row*, Text*, RectTransform*) {});
}

GameObject* BuildLoadingCover(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("IapLoadingPanel", canvas, false);
    root->Stretch();
    Image* dim = root->gameObject()->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.5f);
    // The full-screen dim takes the taps, so nothing beneath it can be pressed while the cover is
    // shown.
    dim->raycastTarget = true;
    Canvas::AddLayer(root, LOADING_ORDER);
    auto* panel = root->gameObject()->AddComponent<IapLoadingPanel>();
    Image* icon = ImageNode("LoadingIcon", root, Color(1, 1, 1, 0.9f), {0.5f, 0.5f}, {140, 140});
    icon->raycastTarget = false;
    ImageNode("Mark", icon->rectTransform(), BUY, {0.5f, 1}, {30, 50}, {0, -25})->raycastTarget = false;
    panel->loadingIcon = icon->rectTransform();
    return root->gameObject();
}

}  // namespace

BasePurchasePackageItem* BuildPackageRow(RectTransform* parent, const ShopPackageData& package, GameObject* loading) {
    if (package.PriceCurrency == PriceCurrencyType::Iap) {
        // Gem packs show their amount and weekly bonus; the membership is shown by its own pop-up; every other
        // store package previews each of its rewards.
        if (package.Category == ShopCategory::Gem) return BuildGemBundle(parent, package, loading);
        if (package.Category == ShopCategory::MembershipSubscription)
            return BuildPlain<IapPackageItem>(parent, package, loading);
        return BuildBundle(parent, package, loading);
    }
    if (package.PriceCurrency == PriceCurrencyType::Diamond) {
        if (package.Category == ShopCategory::Gold) return BuildGoldBundle(parent, package, loading);
        return BuildPlain<GemCurrencyPackageItem>(parent, package, loading);
    }
    // A package priced in anything but store money or diamonds ends here. Callers must expect
    // null, as ShopRowList::Build does.
    Log::Warningf("Shop: package {} has no way to be sold here; no row", package.PackageId);
    return nullptr;
}

GameObject* BuildIapLoadingPanel(RectTransform* canvas) {
    return BuildLoadingCover(canvas);
}

void StackRows(RectTransform* parent, float top) {
    // y runs downwards from the top: three plain rows from 0 land at 0, -165 and -330. A taller
    // row pushes the next one further, since its own height is taken from sizeDelta.
    float y = top;
    for (int i = 0; i < parent->transform().childCount(); ++i) {
        RectTransform* child = parent->GetChild(i);
        // Hidden children take no room and leave no gap, so the stacking has to be run again after
        // a row is shown, hidden or moved among its siblings.
        if (!child || !child->gameObject()->activeSelf()) continue;
        child->anchoredPosition = {0, y};
        y -= child->sizeDelta.y + ROW_GAP;
    }
}

}  // namespace rh
