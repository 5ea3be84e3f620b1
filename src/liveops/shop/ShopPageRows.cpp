#include "liveops/shop/ShopPageRows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "liveops/ShopData.h"
#include "liveops/shop/PurchaseRows.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"

namespace rh {

namespace {

constexpr int LOADING_ORDER = 60;
constexpr float ROW_STEP = 165;
const Color CARD{0.2f, 0.23f, 0.32f, 1};
const Color BUY{0.25f, 0.7f, 0.3f, 1};

template <class Row>
Row* BuildRow(RectTransform* parent, const ShopPackageData& package, float y, GameObject* loading) {
    using namespace main_screen;
    RectTransform* node = Node(package.PackageId, parent, {0.5f, 1}, {940, 150}, {0, y}, {0.5f, 1});
    Image* back = node->gameObject()->AddComponent<Image>();
    back->color = CARD;
    back->raycastTarget = false;
    Text* title = TextNode("Title", node, "", 38);
    title->rectTransform()->Place({0, 0.5f}, {560, 70}, {24, 0}, {0, 0.5f});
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
    if constexpr (std::is_same_v<Row, IapPackageItem>) row->loadingPanel = loading;
    node->gameObject()->SetActive(true);
    row->SetInfo(package);
    return row;
}

GameObject* BuildLoadingCover(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("IapLoadingPanel", canvas, false);
    root->Stretch();
    Image* dim = root->gameObject()->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.5f);
    dim->raycastTarget = true;
    Canvas::AddLayer(root, LOADING_ORDER);
    main_screen::TextNode("Label", root, "...", 60);
    return root->gameObject();
}

}  // namespace

BasePurchasePackageItem* BuildPackageRow(RectTransform* parent, const ShopPackageData& package, GameObject* loading) {
    if (package.PriceCurrency == PriceCurrencyType::Iap) return BuildRow<IapPackageItem>(parent, package, 0, loading);
    if (package.PriceCurrency == PriceCurrencyType::Diamond)
        return BuildRow<GemCurrencyPackageItem>(parent, package, 0, loading);
    Log::Warningf("Shop: package {} has no way to be sold here; no row", package.PackageId);
    return nullptr;
}

GameObject* BuildIapLoadingPanel(RectTransform* canvas) {
    return BuildLoadingCover(canvas);
}

void StackRows(RectTransform* parent, float top) {
    float y = top;
    for (int i = 0; i < parent->transform().childCount(); ++i) {
        RectTransform* child = parent->GetChild(i);
        if (!child || !child->gameObject()->activeSelf()) continue;
        child->anchoredPosition = {0, y};
        y -= ROW_STEP;
    }
}

}  // namespace rh
