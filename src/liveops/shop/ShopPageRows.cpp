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

void BuildShopPageRows(Scene& scene) {
    RectTransform* canvas = nullptr;
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) canvas = go->GetComponent<RectTransform>();
    }
    Transform* pageNode = canvas ? canvas->transform().Find("ShopPage") : nullptr;
    RectTransform* page = pageNode ? pageNode->gameObject()->GetComponent<RectTransform>() : nullptr;
    const ShopData* shop = GameManager::Data<ShopData>();
    if (!page || !shop) {
        Log::Error("Shop rows: no shop page or no shop table; the shop shows no packages");
        return;
    }
    GameObject* loading = BuildLoadingCover(canvas);
    RectTransform* rows = main_screen::Node("Rows", page, {0.5f, 1}, {1000, 1400}, {0, -120}, {0.5f, 1});
    float y = 0;
    for (ShopCategory category : {ShopCategory::Gem, ShopCategory::Gold, ShopCategory::Special}) {
        for (const ShopPackageData* p : shop->GetPackageByCategory(category)) {
            if (p->PriceCurrency == PriceCurrencyType::Iap) {
                BuildRow<IapPackageItem>(rows, *p, y, loading);
            } else if (p->PriceCurrency == PriceCurrencyType::Diamond) {
                BuildRow<GemCurrencyPackageItem>(rows, *p, y, loading);
            } else {
                continue;
            }
            y -= 165;
        }
    }
}

}  // namespace rh
