/*
 * Builds the summon UI in code: a pet card and a weapon card inside the shop page, then two ads
 * pop-ups, a rates pop-up, the result panel and the new item pop-up on the root canvas. The Build
 * helpers create nodes and fill component fields; BuildSummonScreens calls them, links the panels
 * to each other and then wakes the two panels that need those links first. It ends by installing
 * two callbacks, one that opens the shop tab and one that closes the result panel. Pop-up roots
 * stay inactive while they are filled, because their components bind buttons on waking.
 */
#include "progression/SummonScreens.h"

#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/NewItemUnlockedPanel.h"
#include "progression/SummonInfoPanels.h"
#include "progression/SummonResultPanel.h"
#include "progression/SummonShopPanel.h"
#include "shell/ItemTier.h"
#include "shell/MainTabs.h"
#include "shell/UIMainManager.h"
#include "shell/PopupBuilder.h"

namespace rh {

namespace {

using popup_ui::AddBar;
using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;
using popup_ui::PopupRoot;

// The ads and rates pop-ups share the lowest order, the result panel has a higher one and the new
// item pop-up the highest. Keep that ranking if the values change.
constexpr int ADS_INFO_ORDER = 22;
constexpr int RESULT_ORDER = 24;
constexpr int NEW_ITEM_ORDER = 26;

using namespace popup_ui::palette;
const Color BLUE{0.3f, 0.5f, 0.9f, 1};
const Color RED{0.95f, 0.2f, 0.2f, 1};

// The dot starts hidden; GroupSummonBase::CheckSumAble switches it on once the option can be paid
// for.
GameObject* Dot(RectTransform* parent) {
    RectTransform* node = Node("Noti", parent, {1, 1}, {36, 36}, {-8, -8});
    AddImage(node, RED);
    node->gameObject()->SetActive(false);
    return node->gameObject();
}

// One diamond option: its price and count texts and its red dot.
Button* OptionButton(RectTransform* card, const std::string& name, Vector2 position, Color color, Ref<Text>& price,
                     Ref<Text>& count, Ref<GameObject>* dot) {
    // `price` and `count` are outputs: the new texts are stored straight into the caller's fields,
    // so the component that owns them must exist before this call. A null `dot` makes a button
    // without a red dot.
    Button* button = AddButton(card, name, {0.5f, 0}, {300, 170}, position, color);
    RectTransform* rect = button->GetComponent<RectTransform>();
    count = AddText(rect, "Count", {0.5f, 1}, {290, 60}, {0, -40}, {}, 36);
    price = AddText(rect, "Price", {0.5f, 0}, {290, 60}, {0, 45}, {}, 40);
    if (dot) *dot = Dot(rect);
    return button;
}

// Fills a group whose component is already on the card. The group binds its buttons in Start, not
// on waking, so this relies on Start running only after the fields below are set.
void BuildGroup(GroupSummonBase* group, RectTransform* card, std::string_view titleWord) {
    AddImage(card, CARD, true);
    AddText(card, "Title", {0.5f, 1}, {600, 80}, {0, -50}, titleWord, 52);
    AddText(card, "LevelCaption", {0, 1}, {200, 60}, {130, -130}, "Text_Level", 36);
    group->levelSummon = AddText(card, "Level", {0, 1}, {100, 60}, {270, -130}, {}, 44);
    group->levelSummon->color = GOLD;
    group->levelSummonProcess = AddBar(card, "LevelProgress", {0.5f, 1}, {520, 34}, {60, -130});
    group->levelSummonProcessTxt = AddText(card, "LevelProgressText", {0.5f, 1}, {300, 50}, {60, -180}, {}, 32);
    group->levelInfosBtn = AddButton(card, "LevelInfoButton", {1, 1}, {90, 90}, {-70, -130}, BLUE, {}, "i");
    group->summonOs1Btn = OptionButton(card, "Option1Button", {-330, 130}, GREEN, group->priceSummonOs1Txt,
                                       group->numberSummonOs1Txt, &group->notiSummonOs1);
    group->summonOs2Btn = OptionButton(card, "Option2Button", {0, 130}, GREEN, group->priceSummonOs2Txt,
                                       group->numberSummonOs2Txt, &group->notiSummonOs2);
    // The ads button reuses the option layout with other contents: the price slot shows the ads
    // summons left today against the daily limit, and the count slot shows how many items one of
    // them gives.
    Button* ads = OptionButton(card, "AdsButton", {330, 130}, ORANGE, group->timeSummonAdsTodayTxt,
                               group->numberSummonAdsTxt, nullptr);
    group->summonAdsBtn = ads;
    // Same anchor, size and position as the ads button, so it covers exactly that button.
    // LoadAndShow shows it when no ads summons remain today, and the two must be moved together.
    RectTransform* cover = Node("AdsDisable", card, {0.5f, 0}, {300, 170}, {330, 130});
    AddImage(cover, Color(0.1f, 0.1f, 0.12f, 0.6f));
    cover->gameObject()->SetActive(false);
    group->summonAdsDisable = cover->gameObject();
}

// The UIPanel belongs to the shop page, not to the SummonShop node made here, so `shopPage` must
// already carry one for `uiPanel` to be set. The top offset leaves 120 units of the page free
// above the cards.
SummonShopPanel* BuildShopPage(RectTransform* shopPage) {
    RectTransform* root = RectTransform::Create("SummonShop", shopPage);
    root->Stretch();
    root->SetOffsetMax({0, -120});
    auto* shop = root->gameObject()->AddComponent<SummonShopPanel>();
    shop->uiPanel = shopPage->GetComponent<UIPanel>();

    RectTransform* petCard = Node("PetGroup", root, {0.5f, 1}, {1040, 560}, {0, -300});
    auto* pets = petCard->gameObject()->AddComponent<GroupSummonPet>();
    BuildGroup(pets, petCard, "Summon_Pets");
    // The cards are 560 high and their positions 600 apart (-300 and -900), which leaves a gap of
    // 40 between them.
    RectTransform* weaponCard = Node("WeaponGroup", root, {0.5f, 1}, {1040, 560}, {0, -900});
    auto* weapons = weaponCard->gameObject()->AddComponent<GroupSummonWeapon>();
    BuildGroup(weapons, weaponCard, "Summon_Weapons");
    // Added after BuildGroup so that it is the last child of the card, and given the card's full
    // size so that it covers all the options. GroupSummonWeapon::CheckUnlockThisGroup shows or
    // hides it.
    RectTransform* lock = Node("LockStage", weaponCard, {0.5f, 0.5f}, {1040, 560});
    AddImage(lock, Color(0.05f, 0.05f, 0.08f, 0.85f), true);
    weapons->unlockStageTxt = AddText(lock, "UnlockText", {0.5f, 0.5f}, {900, 80}, {}, {}, 44);
    lock->gameObject()->SetActive(false);
    weapons->lockStage = lock->gameObject();
    shop->groupSummonPet = pets;
    shop->groupSummonWeapon = weapons;
    return shop;
}

// Serves both the pet and the weapon pop-up, so `Panel` must have the fields assigned below. The
// root is activated at the end, when the buttons to bind are in place.
template <class Panel>
Panel* BuildAdsInfos(RectTransform* canvas, const std::string& name, std::string_view titleWord) {
    RectTransform* root = PopupRoot(name, canvas, ADS_INFO_ORDER);
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {860, 760});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 90}, {0, -60}, titleWord, 50);
    // The pop-up's fields and buttons exist before it wakes, so it binds them then.
    Text* current = AddText(window, "Current", {0.5f, 1}, {300, 80}, {-160, -200}, {}, 56);
    Text* max = AddText(window, "Max", {0.5f, 1}, {400, 60}, {-160, -270}, {}, 34);
    // The panel keeps this title as a GameObject, so the node is made by hand and the Text added
    // to it.
    RectTransform* nextTitle = Node("NextTitle", window, {0.5f, 1}, {300, 60}, {200, -170});
    Text* nextTitleText = nextTitle->gameObject()->AddComponent<Text>();
    nextTitleText->SetWordId("Summon_NextTime");
    nextTitleText->fontSize = 34;
    nextTitleText->raycastTarget = false;
    Text* next = AddText(window, "Next", {0.5f, 1}, {300, 80}, {200, -240}, {}, 56);
    Button* watch = AddButton(window, "WatchButton", {0.5f, 0}, {420, 130}, {0, 120}, ORANGE, "Summon_Watch");
    Button* close = AddButton(window, "CloseButton", {1, 1}, {100, 100}, {-60, -60}, GREY, {}, "X");
    auto* panel = root->gameObject()->AddComponent<Panel>();
    panel->adSumInfosPreviousSummonNumberTxt = current;
    panel->adSumMaxSummonNumberTxt = max;
    panel->adSumInfosNextSummonNumberTitle = nextTitle->gameObject();
    panel->adSumInfosNextSummonNumberTxt = next;
    panel->watchBtn = watch;
    panel->closeBtn = close;
    root->gameObject()->SetActive(true);
    return panel;
}

// One rates pop-up serves both groups: each passes its kind when it opens the panel. The title and
// the rates are therefore created empty.
InfosLevelSummonInShopPanel* BuildRates(RectTransform* canvas) {
    RectTransform* root = PopupRoot("SummonRatesPanel", canvas, ADS_INFO_ORDER);
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {860, 980});
    AddImage(window, WINDOW, true);
    Text* title = AddText(window, "Title", {0.5f, 1}, {500, 90}, {0, -60}, {}, 52);
    std::vector<Ref<GroupRarityRateSummonInShop>> rows;
    const ItemTier tiers[] = {ItemTier::Common, ItemTier::Uncommon, ItemTier::Rare, ItemTier::Epic,
                              ItemTier::Legendary};
    for (size_t i = 0; i < std::size(tiers); ++i) {
        // The enum name is both the node name and the text the player reads, so renaming a tier
        // changes the screen. Rows enter the list in the order of `tiers`, Common first.
        const std::string name(EnumName(tiers[i]));
        RectTransform* row = Node(name, window, {0.5f, 1}, {700, 110}, {0, -190.0f - 120.0f * static_cast<float>(i)});
        AddImage(row, CARD);
        AddText(row, "Name", {0, 0.5f}, {360, 80}, {200, 0}, {}, 40)->SetText(name);
        auto* cell = row->gameObject()->AddComponent<GroupRarityRateSummonInShop>();
        cell->summonRateText = AddText(row, "Rate", {1, 0.5f}, {200, 80}, {-120, 0}, {}, 44);
        rows.push_back(cell);
    }
    Button* previous = AddButton(window, "PreviousButton", {0, 0}, {150, 110}, {130, 110}, BLUE, {}, "<");
    Button* next = AddButton(window, "NextButton", {1, 0}, {150, 110}, {-130, 110}, BLUE, {}, ">");
    Button* close = AddButton(window, "CloseButton", {1, 1}, {100, 100}, {-60, -60}, GREY, {}, "X");
    auto* panel = root->gameObject()->AddComponent<InfosLevelSummonInShopPanel>();
    panel->levelOfRarityRateTxt = title;
    panel->listGroupRarityRateSummon = rows;
    panel->previousBtn = previous;
    panel->nextBtn = next;
    panel->closeBtn = close;
    root->gameObject()->SetActive(true);
    return panel;
}

Button* RepeatButton(RectTransform* window, const std::string& name, Vector2 position, Ref<Text>& price,
                     Ref<Text>& count) {
    return OptionButton(window, name, position, GREEN, price, count, nullptr);
}

// Returns the panel still inactive, unlike the ads and rates builders, because it also needs the
// two summon groups, which BuildSummonScreens links before waking it.
SummonResultPanel* BuildResult(RectTransform* canvas) {
    RectTransform* root = PopupRoot("SummonResultPanel", canvas, RESULT_ORDER);
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1040, 1500});
    AddImage(window, WINDOW, true);
    RectTransform* title = Node("Title", window, {0.5f, 1}, {700, 100}, {0, -70});
    Text* titleText = title->gameObject()->AddComponent<Text>();
    titleText->SetWordId("Summon_ResultTitle");
    titleText->fontSize = 60;
    titleText->raycastTarget = false;
    RectTransform* content = Node("Content", window, {0.5f, 1}, {960, 1060}, {0, -680});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    // Room for seven full rows above the repeat buttons.
    grid->cellSize = {140, 140};
    grid->spacing = {12, 12};
    // Five columns take 5 * 140 + 4 * 12 = 748 of the 960 width, and seven rows take 7 * 140 + 6 *
    // 12 = 1052 of the 1060 height. So 35 cells fit, and an eighth row would run out of the
    // content area.
    grid->columnCount = 5;
    grid->childAlignment = TextAnchor::UpperCenter;
    Button* close = AddButton(window, "CloseButton", {1, 1}, {100, 100}, {-60, -60}, GREY, {}, "X");
    // The component is added before the repeat buttons, because RepeatButton writes their texts
    // into its fields. The root is still inactive, so the buttons can be assigned afterwards and
    // still be there when it wakes.
    auto* panel = root->gameObject()->AddComponent<SummonResultPanel>();
    Button* option1 =
        RepeatButton(window, "SummonOption1Button", {-200, 130}, panel->priceSummonOs1Txt, panel->numberSummonOs1Txt);
    Button* option2 =
        RepeatButton(window, "SummonOption2Button", {200, 130}, panel->priceSummonOs2Txt, panel->numberSummonOs2Txt);
    panel->contentTransform = content;
    panel->thisGridLayout = grid;
    panel->titleAnimator = title;
    panel->closeBtn = close;
    panel->summonOption1Btn = option1;
    panel->summonOption2Btn = option2;
    return panel;
}

// Also returned inactive: the caller sets `resultPanel` before waking it. Texts are created empty,
// except for the captions of the two claim buttons.
NewItemUnlockedPanel* BuildNewItem(RectTransform* canvas) {
    RectTransform* root = PopupRoot("NewItemUnlockedPanel", canvas, NEW_ITEM_ORDER);
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {900, 1300});
    AddImage(window, WINDOW, true);
    Text* type = AddText(window, "TypeText", {0.5f, 1}, {800, 90}, {0, -70}, {}, 56);
    RectTransform* bg = Node("RarityBG", window, {0.5f, 1}, {340, 340}, {0, -310});
    Image* bgImage = AddImage(bg, CARD);
    // Created before the icon, so the icon is the later sibling under the same background. It
    // starts hidden.
    RectTransform* shine = Node("Shine", bg, {0.5f, 0.5f}, {380, 380});
    AddImage(shine, Color(1, 0.95f, 0.6f, 0.35f));
    shine->gameObject()->SetActive(false);
    RectTransform* icon = Node("Icon", bg, {0.5f, 0.5f}, {260, 260});
    Image* iconImage = AddImage(icon, Color::white());
    Text* rarity = AddText(window, "RarityText", {0.5f, 1}, {600, 70}, {0, -520}, {}, 44);
    RectTransform* stars = Node("Stars", window, {0.5f, 1}, {500, 60}, {0, -590});
    std::vector<Ref<GameObject>> starList;
    for (int i = 0; i < 5; ++i) {
        // Offsets run -140, -70, 0, 70, 140, so the five stars are centred and enter the list from
        // left to right.
        RectTransform* star = Node("Star" + std::to_string(i + 1), stars, {0.5f, 0.5f}, {56, 56},
                                   {-140.0f + 70.0f * static_cast<float>(i), 0});
        AddImage(star, GOLD);
        starList.push_back(star->gameObject());
    }
    Text* ownedTitle = AddText(window, "OwnedTitle", {0.5f, 1}, {800, 60}, {0, -670}, {}, 36);
    Text* ownedDetails = AddText(window, "OwnedDetails", {0.5f, 1}, {800, 60}, {0, -730}, {}, 36);
    Text* secondTitle = AddText(window, "SecondTitle", {0.5f, 1}, {800, 60}, {0, -800}, {}, 36);
    Text* secondDetails = AddText(window, "SecondDetails", {0.5f, 1}, {800, 60}, {0, -860}, {}, 36);
    RectTransform* rewards = Node("Rewards", window, {0.5f, 0}, {800, 180}, {0, 330});
    auto* layout = rewards->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->spacing = 20;
    Button* x1 = AddButton(window, "ClaimX1Button", {0.5f, 0}, {340, 130}, {-190, 120}, GREEN, "Text_Claim");
    Button* x3 = AddButton(window, "ClaimX3Button", {0.5f, 0}, {340, 130}, {190, 120}, ORANGE, "Summon_ClaimX3");
    auto* panel = root->gameObject()->AddComponent<NewItemUnlockedPanel>();
    panel->textUnlockedItemType = type;
    panel->textItemRarity = rarity;
    panel->textOwnedEffectTitle = ownedTitle;
    panel->textOwnedEffectDetails = ownedDetails;
    panel->text2ndEffectTitle = secondTitle;
    panel->text2ndEffectDetails = secondDetails;
    panel->imageRarityBG = bgImage;
    panel->uiVFXShinyRarity = shine->gameObject();
    panel->imageItemIcon = iconImage;
    panel->rarityStars = starList;
    panel->containerItemRewards = rewards;
    panel->buttonClaimX1 = x1;
    panel->buttonClaimX3 = x3;
    return panel;
}

// Looks only at direct children of the canvas and returns the first one with that name, or null
// when there is none.
RectTransform* ShopPage(RectTransform* canvas) {
    for (int i = 0; i < canvas->transform().childCount(); ++i) {
        RectTransform* child = canvas->GetChild(i);
        if (child && child->gameObject()->name() == "ShopPage") return child;
    }
    return nullptr;
}

}  // namespace

void BuildSummonScreens(Scene& scene) {
    RectTransform* canvas = popup_ui::RootCanvas(scene, "Summon screens");
    RectTransform* shopPage = ShopPage(canvas);
    if (!shopPage) {
        Log::Error("Summon screens: the canvas has no shop page; a stand-alone page is made");
        shopPage = RectTransform::Create("ShopPage", canvas);
        shopPage->Stretch();
        // BuildShopPage reads a UIPanel from the page, so the substitute page needs one as well.
        shopPage->gameObject()->AddComponent<UIPanel>();
    }
    SummonShopPanel* shop = BuildShopPage(shopPage);
    auto* petAds = BuildAdsInfos<InfosSummonPetAdsPanel>(canvas, "SummonPetAdsPanel", "Summon_AdsTitle");
    auto* weaponAds = BuildAdsInfos<InfosSummonWeaponAdsPanel>(canvas, "SummonWeaponAdsPanel", "Summon_AdsTitle");
    InfosLevelSummonInShopPanel* rates = BuildRates(canvas);
    SummonResultPanel* result = BuildResult(canvas);
    NewItemUnlockedPanel* newItem = BuildNewItem(canvas);

    // The two arrays are matched by index, pets at 0 and weapons at 1; swapping one alone would
    // open the wrong ads pop-up from a card.
    GroupSummonBase* groups[] = {shop->groupSummonPet.Get(), shop->groupSummonWeapon.Get()};
    InfosSummonAdsPanelBase* ads[] = {petAds, weaponAds};
    for (int i = 0; i < 2; ++i) {
        groups[i]->shopPanel = shop;
        groups[i]->resultPanel = result;
        groups[i]->newItemUnlockedPanel = newItem;
        groups[i]->adsInfosPanel = ads[i];
        groups[i]->levelInfosPanel = rates;
        // The ads pop-ups were already woken by their builder, so these two links are not
        // available to them during waking, only later when a summon is made.
        ads[i]->resultPanel = result;
        ads[i]->newItemUnlockedPanel = newItem;
    }
    result->petGroup = shop->groupSummonPet;
    result->weaponGroup = shop->groupSummonWeapon;
    newItem->resultPanel = result;
    // Wired: now the panels may wake and bind their buttons.
    result->gameObject()->SetActive(true);
    newItem->gameObject()->SetActive(true);

    // The manager is looked up on each call instead of being captured, so the hook holds no
    // pointer to an object of this scene. `kind` only goes into the log: both kinds open the same
    // shop tab, where both cards are.
    EquipmentScreenHooks::showSummonShop = [](SummonKind kind) {
        UIMainManager* ui = UIMainManager::ExistingInstance();
        TabsUI* tabs = ui ? ui->mainTabs.Get() : nullptr;
        if (!tabs) {
            Log::Errorf("Summon shop requested (kind {}), but there is no main tab bar", static_cast<int>(kind));
            return;
        }
        tabs->OnTabButtonClicked(main_tabs::SHOP);
    };
    if (auto* manager = canvas->GetComponent<UIMainManager>()) {
        Ref<SummonResultPanel> resultRef(result);
        // Captures a Ref and tests it on each call, because the manager may call this after the
        // panel has been destroyed.
        manager->popupClosers.summonResult = [resultRef] {
            if (resultRef) resultRef->CloseThisPanel();
        };
    } else {
        Log::Error("Summon screens: the canvas has no main manager; closing the pop-ups skips the summon result");
    }
}

}  // namespace rh
