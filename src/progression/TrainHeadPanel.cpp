/*
 * Shows the train heads as a recycled list of cards and passes button presses on to
 * TrainHeadManager. TrainHeadPanel binds list rows, each bind copies a row into a TrainHeadItemUI,
 * and RefreshInfo redraws that card from the head it points to. After that, events for tickets,
 * purchases and the head in use update only the parts they affect. Small pooled components draw
 * the extra bonuses and unlock buttons, and the free functions in train_head_screen decide texts
 * and filtering without touching any component. Cards report the index of the head in use to the
 * panel, which needs it to scroll there when it opens.
 */
#include "progression/TrainHeadPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "framework/utils/EnumNames.h"
#include "framework/utils/GameExtension.h"
#include "framework/utils/NumberConverter.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadEvents.h"
#include "progression/TrainHeadProfile.h"
#include "shell/GameManager.h"
#include "shell/MainTabs.h"
#include "shell/PanelNodes.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

constexpr int TICKET_SHORT_FORM_FROM = 9999;
constexpr const char* UPGRADE_TUTORIAL_TRIGGER = "UpgradeTrainHead";

const Color CARD_COLOR(0.17f, 0.2f, 0.3f, 1);
const Color GREEN(0.25f, 0.7f, 0.3f, 1);
const Color ORANGE(0.95f, 0.6f, 0.15f, 1);
const Color BLUE(0.3f, 0.5f, 0.9f, 1);

// Null when there is no service manager, so each caller tests the result before using it.
TrainHeadManager* Heads() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->TrainHeadManager.get() : nullptr;
}

const SpriteCollection* Sprites() {
    return GameManager::Data<SpriteCollection>();
}

// Without a player profile this gives a default-constructed BigInteger, so callers need no null
// check.
BigInteger Tickets() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->trainTicket : BigInteger();
}

std::string Short(const BigInteger& value) {
    return NumberConverter::ToStringN0(value, NumberLengthType::Short);
}

// A null sprite clears the image's sprite name instead of keeping it. Cards are reused for
// different heads, so a head without a picture must not show the previous one's.
void SetSprite(Image* image, const std::string* sprite) {
    if (image) image->sprite = sprite ? *sprite : std::string();
}

// Compares with the object's own flag, so SetActive runs only on a real change, and repeated
// refreshes do not switch objects again.
void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

template <class T>
void SetShown(const Ref<T>& c, bool shown) {
    if (c) SetShown(c->gameObject(), shown);
}

// As a non-template exact match this is chosen over the template above, which would call
// gameObject() on the GameObject itself.
void SetShown(const Ref<GameObject>& go, bool shown) {
    SetShown(go.Get(), shown);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

namespace train_head_screen {

// Filters first and then decides whether one button is enough, keeping the order of the input. For
// check-in, diamond, ads the result is check-in alone while the event runs, and diamond, ads while
// it does not.
std::vector<TrainUnlockInfo> VisibleUnlockWays(const std::vector<TrainUnlockInfo>& ways, bool checkInEventRunning,
                                               bool alreadyOfferedInBattle) {
    std::vector<TrainUnlockInfo> shown;
    for (const TrainUnlockInfo& way : ways) {
        if (!checkInEventRunning && way.UnlockType == PriceCurrencyType::NewYearCheckIn) continue;
        if (alreadyOfferedInBattle && way.UnlockType == PriceCurrencyType::IngameFreeOffer) continue;
        shown.push_back(way);
    }
    // The rule looks at the first way that survived the filter, not the first in the table. The
    // empty test must come first because front() on an empty vector is undefined.
    if (!shown.empty()) {
        const PriceCurrencyType first = shown.front().UnlockType;
        if (first == PriceCurrencyType::FirstPurchaseReward || first == PriceCurrencyType::NewYearCheckIn ||
            first == PriceCurrencyType::Iap) {
            shown.resize(1);
        }
    }
    return shown;
}

std::string TicketText(const BigInteger& tickets) {
    // The limit itself already takes the short form: 9998 is written in plain digits, 9999 goes
    // through Short.
    if (tickets < BigInteger(TICKET_SHORT_FORM_FROM)) return tickets.ToString();
    return Short(tickets);
}

bool CanAffordUpgrade(const BigInteger& tickets, const TrainHeadInfo& info) {
    // A locked head is never affordable here, whatever the tickets. Having exactly the cost is
    // enough.
    return info.IsUnlock() && tickets >= info.upgradeCost;
}

std::string BonusText(const TrainHeadInfo& info) {
    if (info.IsUnlock()) {
        return fmt::format("+{0}%<sprite=3><color=green>+{1}%</color>", info.currentBonus, info.nextBonus);
    }
    return fmt::format("+{0}%", info.currentBonus);
}

std::string ColouredPrice(const BigInteger& price, bool affordable) {
    return std::string(affordable ? "<color=white>" : "<color=red>") + Short(price) + "</color>";
}

std::string DiamondPriceText(int price, const BigInteger& diamonds) {
    // Holding exactly the price counts as enough: price 100 with 100 diamonds gives
    // "<color=white>100</color>". The price is written in full, not in the short form.
    return fmt::format("<color={0}>{1}</color>", diamonds >= BigInteger(price) ? "white" : "red", price);
}

std::string AdsPriceText(int price, int watched) {
    // Only the watched count is coloured: 3 watched of 5 gives "<color=red>3</color>/5".
    return fmt::format("<color={0}>{1}</color>/{2}", watched >= price ? "white" : "red", watched, price);
}

std::string AdsPriceTextOnCountChange(int price, int watched) {
    // Here the closing tag comes after the price, so 3 of 5 gives "<color=red>3/5</color>".
    return fmt::format("<color={0}>{1}/{2}</color>", watched >= price ? "white" : "red", watched, price);
}

std::string UnlockMethodText(PriceCurrencyType type) {
    switch (type) {
        case PriceCurrencyType::Iap:
            return "by IAP";
        case PriceCurrencyType::NewYearCheckIn:
            return "Checkin";
        case PriceCurrencyType::FirstPurchaseReward:
            return "1st Purchase";
        case PriceCurrencyType::IngameFreeOffer:
            return "Free Offer";
        default:
            return {};
    }
}

}  // namespace train_head_screen

using namespace train_head_screen;

// ---------------------------------------------------------------------------------------------------------------
// Tooltip

void TrainInfoTooltip::SetInfo(const std::string& message, RectTransform* follow) {
    // Text and position are set at once, but Show waits for the end of the frame. A null follow
    // leaves the tooltip where it stands, since Follow returns without a target.
    SetText(tooltipTxt, message);
    parent = follow;
    Follow();
    // Shown once the frame has laid everything out, from where it now stands.
    Ref<TrainInfoTooltip> self(this);
    // The Ref is passed as a parameter, not captured: a coroutine copies its parameters into its
    // own frame, while captures live in the lambda object, which may be gone when the coroutine
    // resumes.
    StartCoroutine([](Ref<TrainInfoTooltip> me) -> Coroutine {
        co_await WaitForEndOfFrame{};
        // The tooltip can be destroyed during the wait, so the Ref is tested again before it is
        // used.
        if (!me) co_return;
        if (UIPanel* element = me->UiElement()) {
            element->SetStartAnchoredPosition(element->rectTransform()->anchoredPosition3D());
        }
        me->Show();
    }(self));
}

// Placing it again on each LateUpdate keeps the tooltip over a target that moves, such as an icon
// on a card being scrolled. OnOutAnimationStart clears parent, which ends the following.
void TrainInfoTooltip::LateUpdate() {
    if (parent) Follow();
}

void TrainInfoTooltip::Follow() {
    RectTransform* target = parent.Get();
    RectTransform* rect = GetComponent<RectTransform>();
    RectTransform* holder = rect ? rect->Parent() : nullptr;
    if (!target || !rect || !holder) return;
    // The tooltip hangs above what it explains.
    const Vector2 local = holder->CanvasToLocal(target->CanvasCenter());
    // The vector from the holder's pivot to its centre. It is subtracted below because the tooltip
    // is anchored to the centre: with a holder 1000 wide and pivot x 0 the centre lies at 500, so
    // a local x of 700 becomes 200.
    const Vector2 pivotOffset = {(0.5f - holder->pivot.x) * holder->Width(),
                                 (0.5f - holder->pivot.y) * holder->Height()};
    // Anchors and pivot are forced to the centre before positioning, because the formula below
    // measures from centre to centre.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    // Half of each height is added so that the tooltip's lower edge meets the target's upper edge:
    // a target 90 high and a tooltip 120 high give 45 + 60 = 105 upwards.
    rect->anchoredPosition = local - pivotOffset + Vector2{0, target->Height() * 0.5f + rect->Height() * 0.5f};
}

// ---------------------------------------------------------------------------------------------------------------
// Extra bonus item

StatBonusItemUI* StatBonusItemUI::Create(RectTransform* parent, TrainHeadPanel* panel) {
    // The number of children already in the parent serves as this item's index, for its name and
    // its place: offsets run 10, 120, 230. The parent should therefore hold nothing but these
    // items, or gaps appear.
    const int n = static_cast<int>(parent->transform().childCount());
    Image* back = PanelNodes::Picture("StatBonus" + std::to_string(n), parent, {0, 0.5f}, {96, 96},
                                      {10.0f + 110.0f * static_cast<float>(n), 0}, Color(0.3f, 0.34f, 0.46f, 1));
    auto* item = back->gameObject()->AddComponent<StatBonusItemUI>();
    auto* button = back->gameObject()->AddComponent<Button>();
    button->targetGraphic = back;
    // The click handler holds a Ref and tests it, so a press arriving after the item is gone does
    // nothing.
    Ref<StatBonusItemUI> self(item);
    button->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
    item->panel = panel;
    item->bgEffect = back;
    RectTransform* rect = back->rectTransform();
    item->icon = PanelNodes::Picture("Icon", rect, {0.5f, 0.5f}, {72, 72}, {}, Color::white());
    // Ray casts are turned off on the icon, and on the lock below, so that presses reach the
    // button on the background they cover.
    item->icon->raycastTarget = false;
    item->iconEffect = item->icon;
    Image* lock = PanelNodes::Picture("Lock", rect, {0.5f, 0.5f}, {96, 96}, {}, Color(0, 0, 0, 0.55f));
    lock->raycastTarget = false;
    item->lockGo = lock->gameObject();
    item->unlockTxt = PanelNodes::Label("UnlockText", lock->rectTransform(), {0.5f, 0.5f}, {96, 40}, {}, 26);
    return item;
}

// Can be called again with another bonus when the card is reused. The bonus is stored because
// OnClick builds its message from it later.
void StatBonusItemUI::SetInfo(const TrainExtraBonus& bonus, bool unlocked) {
    extraBonus = bonus;
    isUnlock = unlocked;
    SetShown(lockGo, !unlocked);
    // Written even when unlocked; the label is a child of the lock object, so it is hidden
    // together with it.
    SetText(unlockTxt, fmt::format("lv {0}", bonus.unlockLevel));
    // Greyed while locked.
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    if (bgEffect) bgEffect->tint = unlocked ? Color::white() : grey;
    if (iconEffect) iconEffect->tint = unlocked ? Color::white() : grey;
    if (const SpriteCollection* sprites = Sprites()) {
        SetSprite(icon.Get(), sprites->GetLevelUpBonusIconSprite(static_cast<int>(bonus.bonusType)));
    }
}

// Passes its own rect as the target the tooltip follows. An item created without a panel ignores
// the press.
void StatBonusItemUI::OnClick() {
    if (!panel) return;
    panel->ShowExtraBonusInfo(fmt::format("{0}\n <color=green>+{1}%</color>",
                                          GameExtension::ToName(extraBonus.bonusType, true), extraBonus.bonusValue),
                              GetComponent<RectTransform>());
}

// ---------------------------------------------------------------------------------------------------------------
// Buy button

TrainHeadBuyButton* TrainHeadBuyButton::Create(RectTransform* parent) {
    // As with the bonus items, the child count gives the place: buttons 250 wide every 270 units,
    // leaving a gap of 20.
    const int n = static_cast<int>(parent->transform().childCount());
    Image* back = PanelNodes::Picture("BuyButton" + std::to_string(n), parent, {0, 0.5f}, {250, 100},
                                      {270.0f * static_cast<float>(n), 0}, GREEN);
    auto* buy = back->gameObject()->AddComponent<TrainHeadBuyButton>();
    auto* button = back->gameObject()->AddComponent<Button>();
    button->targetGraphic = back;
    buy->unlockBtn = button;
    RectTransform* rect = back->rectTransform();
    RectTransform* price = PanelNodes::Node("Price", rect, {0.5f, 0.5f}, {250, 100});
    buy->priceGo = price->gameObject();
    buy->currencyIcon = PanelNodes::Picture("CurrencyIcon", price, {0, 0.5f}, {60, 60}, {10, 0}, Color::white());
    buy->currencyIcon->raycastTarget = false;
    buy->priceTxt = PanelNodes::Label("PriceText", price, {0.5f, 0.5f}, {170, 80}, {30, 0}, 36);
    buy->unlockMethodTxt = PanelNodes::Label("MethodText", rect, {0.5f, 0.5f}, {240, 80}, {}, 34);
    return buy;
}

// Called on every refresh of a card, often on a button that showed another way before, so it
// replaces the icon, the texts and the click handler.
void TrainHeadBuyButton::SetInfo(const TrainUnlockInfo& info, std::function<void(PriceCurrencyType)> callback) {
    unlockInfo = info;
    if (const SpriteCollection* sprites = Sprites()) {
        SetSprite(currencyIcon.Get(), sprites->GetCurrencyIconSprite(info.UnlockType));
    }
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Diamonds and ads show a price in the price group; the offers show a short phrase from
    // UnlockMethodText in the method label.
    switch (info.UnlockType) {
        case PriceCurrencyType::Diamond:
            SetShown(priceGo, true);
            SetShown(unlockMethodTxt, false);
            SetText(priceTxt, DiamondPriceText(info.price, player ? player->currentDiamond : BigInteger()));
            break;
        case PriceCurrencyType::Ads:
            SetShown(priceGo, true);
            SetShown(unlockMethodTxt, false);
            SetText(priceTxt, AdsPriceText(info.price, player ? player->watchedAdsCount : 0));
            break;
        case PriceCurrencyType::Iap:
        case PriceCurrencyType::NewYearCheckIn:
        case PriceCurrencyType::FirstPurchaseReward:
        case PriceCurrencyType::IngameFreeOffer:
            if (info.UnlockType == PriceCurrencyType::Iap) SetShown(priceGo, false);
            SetShown(unlockMethodTxt, true);
            SetText(unlockMethodTxt, UnlockMethodText(info.UnlockType));
            break;
        case PriceCurrencyType::None:
        case PriceCurrencyType::ComingSoon:
            break;
    }
    if (Button* button = unlockBtn.Get()) {
        // The old handler must go first. Buttons are reused, and without this a single press would
        // run the callback once for each earlier SetInfo.
        button->onClick.RemoveAllListeners();
        // Copied to a local so that the handler does not hold the info reference, which points
        // into a vector that RefreshUnlockButtons destroys when it returns.
        const PriceCurrencyType type = info.UnlockType;
        button->onClick.AddListener([callback = std::move(callback), type] {
            if (callback) callback(type);
        });
    }
}

// Subscribed only while enabled, so a hidden button misses count changes. It catches up when
// SetInfo next reads the count from the profile.
void TrainHeadBuyButton::OnEnable() {
    EventManager::Instance().AddListener(this, &TrainHeadBuyButton::OnAdsCountChanged);
}

void TrainHeadBuyButton::OnDisable() {
    EventManager::Instance().RemoveListener(this, &TrainHeadBuyButton::OnAdsCountChanged);
}

void TrainHeadBuyButton::OnAdsCountChanged(AdsCountChangeEvent& e) {
    // Buttons of other kinds hear the event too and must keep their own text. The count comes from
    // the event, not from the profile.
    if (unlockInfo.UnlockType != PriceCurrencyType::Ads) return;
    SetText(priceTxt, AdsPriceTextOnCountChange(unlockInfo.price, e.adsCount));
}

// ---------------------------------------------------------------------------------------------------------------
// Card

void TrainHeadItemUI::OnEnable() {
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &TrainHeadItemUI::OnUseTrainHead);
    bus.AddListener(this, &TrainHeadItemUI::OnBuyTrainHead);
    bus.AddListener(this, &TrainHeadItemUI::OnTicketChanged);
    languageRevision_ = Localization::Revision();
}

// Removes the three subscriptions of OnEnable in one call. While disabled the card hears nothing,
// and its next SetItemData redraws it from the head's current state.
void TrainHeadItemUI::OnDisable() {
    EventManager::Instance().RemoveAllListeners(this);
}

void TrainHeadItemUI::OnDestroy() {
    pulse_.Kill();
}

// The revision is compared on each update in place of an event. A card with no head yet just
// records the new number, since SetItemData will draw it with the current words anyway.
void TrainHeadItemUI::Update() {
    // The word tables or the language changed.
    if (Localization::Revision() == languageRevision_) return;
    languageRevision_ = Localization::Revision();
    if (Info()) RefreshInfo();
}

// Binds the card to a row. The row is copied, so isUsing is this card's own copy and
// OnUseTrainHead has to keep it current, while info still points to the shared head.
void TrainHeadItemUI::SetItemData(const TrainHeadItemData& data, int itemIndex) {
    itemData = data;
    mItemDataIndex = itemIndex;
    // The dot gets its new id before RefreshInfo, which ends up in ChangeThisStatusNoti. In the
    // other order the new status would be reported under the previous row's id.
    if (NotiNeuralPoint* dot = thisNoti.Get()) dot->idThisPoint = itemIndex;
    if (data.isUsing && panel) panel->usingTrainIndex = data.mIndex;
    RefreshInfo();
}

// Redraws the whole card and can be repeated at will. Each part is set for both outcomes, shown or
// hidden, because the view may still carry another head's state. A head without table data gets
// empty texts and no skill.
void TrainHeadItemUI::RefreshInfo() {
    const TrainHeadInfo* info = Info();
    if (!info) return;
    const TrainHeadSingleData* data = info->data;
    const SpriteCollection* sprites = Sprites();
    SetText(nameTxt, data ? Localization::Get(data->Name) : std::string());
    if (sprites) {
        SetSprite(trainIcon.Get(), sprites->GetTrainHeadIcon(info->id));
        if (titleBg && data) titleBg->color = sprites->GetItemTierColor(data->Rarity);
    }
    SetShown(levelGo, info->IsUnlock());
    SetText(levelTxt, std::to_string(info->level));
    SetText(bonusLabelTxt, data ? std::string(EnumName(data->BaseBonusType)) : std::string());
    SetText(currentBonusTxt, BonusText(*info));
    SetText(upgradePriceTxt, Short(info->upgradeCost));
    RefreshExtraBonuses();
    RefreshUnlockButtons();
    SetShown(selectedGo, itemData.isUsing);
    const TrainHeadSkillType skill = data ? data->skillData.Skill : TrainHeadSkillType::None;
    SetShown(skillGo, skill != TrainHeadSkillType::None);
    if (skill != TrainHeadSkillType::None && sprites) SetSprite(skillIcon.Get(), sprites->GetTrainHeadSkillIcon(skill));
    // One of three states results: the coming-soon text for an unavailable head, the unlock
    // buttons for an available locked one, the upgrade and use buttons for an owned one.
    // RefreshUnlockButtons above has already settled the unlock buttons by the same two
    // conditions.
    if (itemData.isAvaialable) {
        SetShown(useUpgradeGo, info->IsUnlock());
        SetShown(useBtnGo, !itemData.isUsing);
    } else {
        SetShown(useUpgradeGo, false);
    }
    CheckNotiStatus();
    SetShown(commingSoonTxt, !itemData.isAvaialable);
}

// One verdict drives both the dot and the price colour, so they agree. It must be run again
// whenever tickets, level or ownership change.
void TrainHeadItemUI::CheckNotiStatus() {
    const TrainHeadInfo* info = Info();
    if (!info) return;
    const bool affordable = CanAffordUpgrade(Tickets(), *info);
    if (NotiNeuralPoint* dot = thisNoti.Get()) dot->ChangeThisStatusNoti(affordable);
    if (upgradePriceTxt) upgradePriceTxt->color = affordable ? Color::white() : Color(1, 0, 0, 1);
}

// Keeps a pool of items that only grows: missing ones are created and surplus ones hidden for a
// later head. With three items and a head that has two bonuses, the third is switched off.
void TrainHeadItemUI::RefreshExtraBonuses() {
    const TrainHeadInfo* info = Info();
    RectTransform* holder = statBonusParent.Get();
    if (!info || !holder) return;
    // Stands in for the table's list when the head has no data; every existing item is then
    // hidden.
    const std::vector<TrainExtraBonus> none;
    const std::vector<TrainExtraBonus>& all = info->data ? info->data->ExtraBonus : none;
    // Destroyed items are dropped first, since the loop below uses each entry without a null
    // check.
    std::erase_if(statBonusItems, [](const Ref<StatBonusItemUI>& item) { return !item; });
    while (statBonusItems.size() < all.size()) {
        statBonusItems.push_back(StatBonusItemUI::Create(holder, panel.Get()));
    }
    for (size_t i = 0; i < statBonusItems.size(); ++i) {
        StatBonusItemUI* item = statBonusItems[i].Get();
        if (i >= all.size()) {
            SetShown(item->gameObject(), false);
            continue;
        }
        SetShown(item->gameObject(), true);
        const TrainExtraBonus& bonus = all[i];
        // The table lists all bonuses and the head lists those it has gained. An entry counts as
        // unlocked when level, type and value all match, as the two lists hold separate objects.
        const bool unlocked = std::any_of(info->extraBonuses.begin(), info->extraBonuses.end(), [&](const auto& b) {
            return b.unlockLevel == bonus.unlockLevel && b.bonusType == bonus.bonusType &&
                   b.bonusValue == bonus.bonusValue;
        });
        item->SetInfo(bonus, unlocked);
    }
}

void TrainHeadItemUI::RefreshUnlockButtons() {
    TrainHeadInfo* info = Info();
    RectTransform* holder = unlockButtonsParent.Get();
    if (!info) return;
    // An unavailable or owned head offers nothing to buy; the pooled buttons stay as they are
    // under the hidden group.
    if (!itemData.isAvaialable || info->IsUnlock()) {
        SetShown(buyGo, false);
        return;
    }
    SetShown(buyGo, true);
    const TrainHeadManager* heads = Heads();
    // The ways shown are filtered here, each time: the head's own list stays whole, so that a way hidden
    // now (the check-in while its event is off) comes back as soon as it applies.
    const std::vector<TrainUnlockInfo> ways =
        VisibleUnlockWays(info->unlockInfos, EquipmentScreenHooks::MonthlyLoginEventOnProgress(),
                          heads && heads->IsAlreadyOfferedFreeIngameTrainHead(info->id));
    // Same pooling as for the extra bonuses: dead entries go first so that the loop can use each
    // button unchecked.
    std::erase_if(buyButtons, [](const Ref<TrainHeadBuyButton>& b) { return !b; });
    // Without a holder no button can be made. The loop below runs over the buttons and not the
    // ways, so having too few of them is harmless.
    while (holder && buyButtons.size() < ways.size())
        buyButtons.push_back(TrainHeadBuyButton::Create(holder));
    // The callbacks outlive this call, so they keep a Ref to the card and test it before use.
    Ref<TrainHeadItemUI> self(this);
    for (size_t i = 0; i < buyButtons.size(); ++i) {
        TrainHeadBuyButton* button = buyButtons[i].Get();
        if (i >= ways.size()) {
            SetShown(button->gameObject(), false);
            continue;
        }
        SetShown(button->gameObject(), true);
        button->trainId = info->id;
        button->SetInfo(ways[i], [self](PriceCurrencyType type) {
            if (self) self->OnUnlockClick(type);
        });
    }
}

// Acts on the head the card shows at the moment of the press. The card changes nothing itself:
// OnBuyTrainHead redraws it when an event names this head.
void TrainHeadItemUI::OnUnlockClick(PriceCurrencyType type) {
    TrainHeadManager* heads = Heads();
    if (heads && Info()) heads->UnlockTrainHead(*Info(), type);
}

// Only asks the manager. The in-use mark moves when UseTrainHeadEvent arrives, so a refused
// request leaves the card as it was.
void TrainHeadItemUI::OnUseClick() {
    TrainHeadManager* heads = Heads();
    if (heads && Info()) heads->CheckUseTrainHead(Info()->id);
}

void TrainHeadItemUI::OnSkillClick() {
    const TrainHeadInfo* info = Info();
    if (!info || !panel) return;
    // With no skill icon the follow target is null, and the tooltip opens where it last stood.
    panel->ShowSkillInfo(info->skillInfo.GetDescription(), skillIcon ? skillIcon->rectTransform() : nullptr);
}

void TrainHeadItemUI::OnUpgradeClick() {
    TrainHeadManager* heads = Heads();
    TrainHeadInfo* info = Info();
    // The manager decides and reports success. On false the method leaves at once, with no effect,
    // pulse or tutorial trigger.
    if (!heads || !info || !heads->UpgradeTrainHead(*info)) return;
    SetText(levelTxt, std::to_string(info->level));
    SetText(currentBonusTxt, BonusText(*info));
    SetText(upgradePriceTxt, Short(info->upgradeCost));
    // The new level may have unlocked a bonus, so the locks are worked out again.
    RefreshExtraBonuses();
    // The level pulses.
    pulse_.Kill(true);
    if (GameObject* level = levelGo.Get()) {
        Ref<GameObject> target(level);
        level->transform().SetLocalScale(Vector3(1, 1, 1));
        // One step from 1 to 1.2 in 0.2 seconds, played twice with Yoyo: out and back, 0.4 seconds
        // in all. The link ties it to the card's lifetime.
        pulse_ = Tween::NewSequence();
        pulse_.Append(Tween::To([target] { return target ? target->transform().localScale() : Vector3(1, 1, 1); },
                                [target](Vector3 s) {
                                    if (target) target->transform().SetLocalScale(s);
                                },
                                Vector3(PULSE_SCALE, PULSE_SCALE, PULSE_SCALE), PULSE_SECONDS));
        pulse_.SetLoops(2, LoopType::Yoyo).SetLink(LifeToken());
    }
    PlayUpgradeEffect();
    // Reported only after a successful upgrade and only while this tutorial runs, so ordinary
    // upgrades do not send the trigger.
    if (ScreenHooks::RunningTutorial() == TrainHeadPanel::UPGRADE_TUTORIAL) {
        ScreenHooks::ReportTutorialTrigger(UPGRADE_TUTORIAL_TRIGGER);
    }
    // The next level has its own cost and the tickets may have changed, so the dot and colour are
    // judged again.
    CheckNotiStatus();
}

void TrainHeadItemUI::PlayUpgradeEffect() {
    // Counted before the null check, so the number rises even on a card without an effect object.
    ++upgradeEffectPlays;
    GameObject* effect = upgradeEff.Get();
    if (!effect) return;
    effect->SetActive(true);
    Ref<GameObject> target(effect);
    // Switches the effect off after half a second. The Ref covers the effect object being gone by
    // then, and the link covers the card.
    Tween::DelayedCall(
        0.5f,
        [target] {
            if (target) target->SetActive(false);
        },
        true)
        .SetLink(LifeToken());
}

// Takes the ticket amount as an argument so that an event handler can pass the figure it was
// given. It writes only the coloured text; the dot is left to CheckNotiStatus.
void TrainHeadItemUI::SetPriceText(const BigInteger& tickets) {
    const TrainHeadInfo* info = Info();
    if (info) SetText(upgradePriceTxt, ColouredPrice(info->upgradeCost, tickets >= info->upgradeCost));
}

// Every enabled card hears the event and compares its own id, so the old head loses its mark
// without anyone naming it: if head 2 was in use and the event names 5, card 2 shows its use
// button again and card 5 its mark.
void TrainHeadItemUI::OnUseTrainHead(UseTrainHeadEvent& e) {
    const TrainHeadInfo* info = Info();
    // A locked head cannot be the one in use, and its use button sits in a hidden group.
    if (!info || !info->IsUnlock()) return;
    itemData.isUsing = info->id == e.UsedId;
    if (itemData.isUsing && panel) panel->usingTrainIndex = itemData.mIndex;
    SetShown(selectedGo, itemData.isUsing);
    SetShown(useBtnGo, !itemData.isUsing);
}

// Turns a locked card into an owned one without a full refresh: the unlock buttons give way to the
// level, upgrade and use controls. The other cards leave at the id test.
void TrainHeadItemUI::OnBuyTrainHead(BuyTrainHeadEvent& e) {
    const TrainHeadInfo* info = Info();
    if (!info || e.unlockedId != info->id) return;
    SetShown(buyGo, false);
    SetShown(levelGo, true);
    SetText(levelTxt, std::to_string(info->level));
    SetText(currentBonusTxt, BonusText(*info));
    SetPriceText(Tickets());
    RefreshExtraBonuses();
    SetShown(useUpgradeGo, true);
    SetShown(useBtnGo, !itemData.isUsing);
}

// The price text uses the amount carried by the event, while CheckNotiStatus reads the profile
// again. The profile must already hold the new amount for the two to agree.
void TrainHeadItemUI::OnTicketChanged(TrainTicketChangeEvent& e) {
    if (!Info()) return;
    SetPriceText(e.curTicketTrain);
    CheckNotiStatus();
}

// ---------------------------------------------------------------------------------------------------------------
// Panel

void TrainHeadPanel::Start() {
    BaseUI::Start();
    if (RecyclingList* list = mLoopListView.Get()) {
        Ref<TrainHeadPanel> self(this);
        // Set before SetItemCount so that any row created by that call can already be filled.
        list->bindItem = [self](RectTransform* view, int index) {
            if (self) self->OnGetItemByIndex(view, index);
        };
        const TrainHeadManager* heads = Heads();
        // With no manager the list is simply empty.
        list->SetItemCount(heads ? heads->GetTotalTrainCount() : 0);
    }
    ShowTickets(Tickets());
    // Subscribed from Start until OnDestroy, not by enabling as the cards are, so the ticket
    // figure stays current while the panel is hidden.
    EventManager::Instance().AddListener(this, &TrainHeadPanel::OnTicketChanged);
}

void TrainHeadPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void TrainHeadPanel::OnTicketChanged(TrainTicketChangeEvent& e) {
    ShowTickets(e.curTicketTrain);
}

void TrainHeadPanel::ShowTickets(const BigInteger& tickets) {
    SetText(trainTicketTxt, TicketText(tickets));
}

// Called through bindItem for each row. The view must carry a TrainHeadItemUI, as those from
// CreateItemView do. A missing manager, row or card component also gives null and leaves the view
// unchanged.
TrainHeadItemUI* TrainHeadPanel::OnGetItemByIndex(RectTransform* view, int index) {
    TrainHeadManager* heads = Heads();
    if (!heads || index < 0 || index >= heads->GetTotalTrainCount() || !view) return nullptr;
    TrainHeadItemData* row = heads->GetTrainDataByIndex(index);
    auto* card = view->GetComponent<TrainHeadItemUI>();
    if (!row || !card) return nullptr;
    card->SetItemData(*row, index);
    return card;
}

// The index is whatever a card last reported in SetItemData or OnUseTrainHead, and 0 until one
// has.
void TrainHeadPanel::GotoCurrentTrain() {
    if (RecyclingList* list = mLoopListView.Get()) list->ScrollTo(usingTrainIndex);
}

void TrainHeadPanel::HideAllTooltip() {
    for (TrainInfoTooltip* tooltip : {extraBonusInfo.Get(), skillInfo.Get()}) {
        // Tested for visibility first so that a closed tooltip is not told to hide again.
        if (tooltip && tooltip->IsVisible()) tooltip->Hide();
    }
}

// Closes the skill tooltip first, so that only one of the two is open. If the bonus tooltip is
// already open it just gets the new text and target.
void TrainHeadPanel::ShowExtraBonusInfo(const std::string& message, RectTransform* parent) {
    if (skillInfo && skillInfo->IsVisible()) skillInfo->Hide();
    if (extraBonusInfo) extraBonusInfo->SetInfo(message, parent);
}

void TrainHeadPanel::ShowSkillInfo(const std::string& message, RectTransform* parent) {
    if (extraBonusInfo && extraBonusInfo->IsVisible()) extraBonusInfo->Hide();
    if (skillInfo) skillInfo->SetInfo(message, parent);
}

// Switches scrolling off during the upgrade tutorial and on otherwise. The state is only taken
// when this is called, so it has to be called again once the tutorial ends.
void TrainHeadPanel::CheckDisableScrollViewForTutorial() {
    if (ScrollView* scroll = scrollView.Get()) scroll->SetEnabled(ScreenHooks::RunningTutorial() != UPGRADE_TUTORIAL);
}

// If the main interface or its tab bar is absent, the warning is the only effect.
void TrainHeadPanel::GoToRescueMode() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    if (TabsUI* tabs = ui ? ui->mainTabs.Get() : nullptr) {
        tabs->OnTabButtonClicked(main_tabs::RAID);
    } else {
        Log::Warning("Train head screen: no main tab bar to open the rescue mode from");
    }
}

void TrainHeadPanel::OnInAnimationStart() {
    // Scrolling as the panel begins to appear makes the list open at the head in use.
    GotoCurrentTrain();
}

void TrainHeadPanel::OnOutAnimationStart() {
    // The tooltips are interfaces of their own, so they are told to close along with the panel.
    HideAllTooltip();
}

// ---------------------------------------------------------------------------------------------------------------
// Card template

RectTransform* TrainHeadPanel::CreateItemView(RectTransform* content, TrainHeadPanel* panel) {
    const int n = static_cast<int>(content->transform().childCount());
    RectTransform* view =
        PanelNodes::Node(std::string(ITEM_TEMPLATE) + std::to_string(n), content, {0.5f, 1}, {1000, 430});
    auto* card = view->gameObject()->AddComponent<TrainHeadItemUI>();
    card->panel = panel;
    // One Ref shared by copy among the click handlers below, each of which tests it.
    Ref<TrainHeadItemUI> self(card);
    Image* back = PanelNodes::Picture("Back", view, {0.5f, 0.5f}, {1000, 410}, {}, CARD_COLOR);
    back->raycastTarget = false;
    // Stretching makes the background follow the view, and the two offsets then pull it in by 10
    // on every side: 980 by 410 in a view of 1000 by 430.
    back->rectTransform()->Stretch();
    back->rectTransform()->SetOffsetMin({10, 10});
    back->rectTransform()->SetOffsetMax({-10, -10});

    card->titleBg = PanelNodes::Picture("TitleBg", view, {0.5f, 1}, {960, 70}, {0, -20}, Color::white());
    card->titleBg->raycastTarget = false;
    card->nameTxt = PanelNodes::Label("NameText", card->titleBg->rectTransform(), {0.5f, 0.5f}, {900, 70}, {}, 42);
    card->nameTxt->color = Color(0.1f, 0.1f, 0.12f, 1);
    card->trainIcon = PanelNodes::Picture("TrainIcon", view, {0, 1}, {200, 200}, {30, -110}, Color::white());
    card->trainIcon->raycastTarget = false;
    Image* selected = PanelNodes::Picture("Selected", view, {0, 1}, {200, 40}, {30, -320}, GREEN);
    selected->raycastTarget = false;
    PanelNodes::Label("Label", selected->rectTransform(), {0.5f, 0.5f}, {200, 40}, {}, 28, {}, "Equip_InUse");
    card->selectedGo = selected->gameObject();

    RectTransform* level = PanelNodes::Node("LevelGroup", view, {0, 1}, {160, 50}, {260, -110});
    PanelNodes::Label("Caption", level, {0, 0.5f}, {70, 50}, {0, 0}, 32, "Lv.");
    card->levelTxt = PanelNodes::Label("LevelText", level, {1, 0.5f}, {90, 50}, {0, 0}, 36);
    card->levelGo = level->gameObject();
    card->bonusLabelTxt = PanelNodes::Label("BonusLabel", view, {0, 1}, {220, 50}, {430, -110}, 34);
    card->currentBonusTxt = PanelNodes::Label("CurrentBonus", view, {0, 1}, {300, 50}, {650, -110}, 36);

    // Five bonus items span 4 x 110 + 96 = 536 and fit the width of 600; six would span 646.
    RectTransform* stats = PanelNodes::Node("StatBonuses", view, {0, 1}, {600, 100}, {260, -180});
    card->statBonusParent = stats;

    Button* skill = PanelNodes::MakeButton("SkillIcon", view, {1, 1}, {90, 90}, {-30, -180}, Color::white(), {});
    // The button's object and its image are the same node, so hiding skillGo removes both the
    // picture and the press area, and the icon's rect can serve as the tooltip's target.
    card->skillGo = skill->gameObject();
    card->skillIcon = skill->GetComponent<Image>();
    skill->onClick.AddListener([self] {
        if (self) self->OnSkillClick();
    });

    // Two buy buttons span 520 of the 720 units; three would span 790.
    RectTransform* buy = PanelNodes::Node("UnlockButtons", view, {0, 0}, {720, 110}, {260, 20});
    card->unlockButtonsParent = buy;
    card->buyGo = buy->gameObject();

    // Placed on the same rectangle as the unlock buttons, and the coming-soon text below uses it
    // too. RefreshInfo must therefore leave just one of them visible.
    RectTransform* useUpgrade = PanelNodes::Node("UseUpgradeGroup", view, {0, 0}, {720, 110}, {260, 20});
    card->useUpgradeGo = useUpgrade->gameObject();
    Button* upgrade = PanelNodes::MakeButton("UpgradeButton", useUpgrade, {0, 0.5f}, {380, 100}, {0, 0}, ORANGE, {});
    upgrade->onClick.AddListener([self] {
        if (self) self->OnUpgradeClick();
    });
    RectTransform* upgradeRect = upgrade->GetComponent<RectTransform>();
    PanelNodes::Label("Caption", upgradeRect, {0, 0.5f}, {160, 80}, {10, 0}, 32, {}, "Equip_Upgrade");
    card->upgradePriceTxt = PanelNodes::Label("PriceText", upgradeRect, {1, 0.5f}, {200, 80}, {-10, 0}, 36);
    Image* effect = PanelNodes::Picture("UpgradeEffect", upgradeRect, {0.5f, 0.5f}, {420, 130}, {},
                                        Color(1, 0.9f, 0.4f, 0.35f), "vfx_upgrade");
    // The effect is larger than the button it lies on, 420 by 130 over 380 by 100, so it must not
    // catch presses. It starts inactive, and PlayUpgradeEffect switches it on.
    effect->raycastTarget = false;
    effect->gameObject()->SetActive(false);
    card->upgradeEff = effect->gameObject();
    Image* dot = PanelNodes::Picture("Noti", upgradeRect, {1, 1}, {36, 36}, {0, 0}, Color(0.95f, 0.2f, 0.2f, 1));
    dot->raycastTarget = false;
    auto* noti = dot->gameObject()->AddComponent<NotiNeuralPoint>();
    // The type is fixed for all cards; the id that tells the rows apart is set later in
    // SetItemData.
    noti->thisNotiType = "TrainHeadUpgrade";
    card->thisNoti = noti;
    Button* use = PanelNodes::MakeButton("UseButton", useUpgrade, {1, 0.5f}, {300, 100}, {0, 0}, BLUE, {});
    // The button is made without a caption and its text gets a word id instead. This relies on
    // MakeButton having created a Text child, since the result is not tested.
    use->gameObject()->GetComponentInChildren<Text>()->SetWordId("Equip_Use");
    use->onClick.AddListener([self] {
        if (self) self->OnUseClick();
    });
    card->useBtnGo = use->gameObject();

    card->commingSoonTxt =
        PanelNodes::Label("ComingSoonText", view, {0, 0}, {720, 110}, {260, 20}, 40, {}, "Text_ComingSoon");
    // The first buy button and extra-bonus item, as the template holds them.
    card->buyButtons.push_back(TrainHeadBuyButton::Create(buy));
    // Both first entries go into the card's pools, so the refresh methods reuse them and create
    // more only when a head needs them.
    card->statBonusItems.push_back(StatBonusItemUI::Create(stats, panel));
    return view;
}

}  // namespace rh
