#pragma once
// The train head screen, the first tab of the equipment screen: a recycling list with one card per head of
// the table (bonus, level, extra bonuses; the unlock ways of a locked head, the upgrade price and the use
// button of an owned one) and two small tooltips for a skill or an extra bonus. Every rule lives in
// TrainHeadManager; these components show its state and pass the presses on.
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "progression/TrainHeadManager.h"
#include "shell/TrainHeadData.h"

namespace rh {

class Button;
class GameObject;
class Image;
class NotiNeuralPoint;
class RecyclingList;
class RectTransform;
class ScrollView;
class Text;
class TrainHeadPanel;
class BuyTrainHeadEvent;
class TrainTicketChangeEvent;
class AdsCountChangeEvent;
class UseTrainHeadEvent;

// The screen's display rules, apart from the components so that they can be checked alone.
namespace train_head_screen {
// The unlock ways a locked head offers on its card: the check-in way only while the monthly-login event
// runs, the free in-battle offer only while it has not been made; a single button when the main way is the
// first purchase, the check-in or a store package. The head's own list is left as it is.
std::vector<TrainUnlockInfo> VisibleUnlockWays(const std::vector<TrainUnlockInfo>& ways, bool checkInEventRunning,
                                               bool alreadyOfferedInBattle);
// Tickets below 9999 in plain digits, from 9999 in the short big-number form.
std::string TicketText(const BigInteger& tickets);
// An owned head whose next level the tickets pay for: the card's red dot and a white price.
bool CanAffordUpgrade(const BigInteger& tickets, const TrainHeadInfo& info);
// "+5%<sprite=3><color=green>+6%</color>" for an owned head, "+5%" for a locked one.
std::string BonusText(const TrainHeadInfo& info);
// The upgrade price in white or red.
std::string ColouredPrice(const BigInteger& price, bool affordable);
// The text of a buy button: its price (coloured by what the wallet holds) or its way of unlocking; empty
// when the way changes neither.
std::string DiamondPriceText(int price, const BigInteger& diamonds);
std::string AdsPriceText(int price, int watched);
// The form the advertisement count's change writes: the whole figure in one colour.
std::string AdsPriceTextOnCountChange(int price, int watched);
std::string UnlockMethodText(PriceCurrencyType type);
}  // namespace train_head_screen

// A small tooltip that explains a skill or an extra bonus beside what was pressed, and follows it.
class TrainInfoTooltip : public BaseUI {
public:
    Ref<Text> tooltipTxt;
    Ref<RectTransform> parent;

    void SetInfo(const std::string& message, RectTransform* follow);
    void OnOutAnimationStart() override { parent = nullptr; }

protected:
    void LateUpdate() override;

private:
    void Follow();
};

// One extra bonus of a head: its stat icon, greyed with the level that unlocks it while locked.
class StatBonusItemUI : public Component {
public:
    Ref<GameObject> lockGo;
    Ref<Text> unlockTxt;
    Ref<Image> icon;
    Ref<Image> bgEffect;
    Ref<Image> iconEffect;
    Ref<TrainHeadPanel> panel;
    TrainExtraBonus extraBonus;
    bool isUnlock = false;

    void SetInfo(const TrainExtraBonus& bonus, bool unlocked);
    void OnClick();
    // One more item like the first under `parent` (the authored template's copy).
    static StatBonusItemUI* Create(RectTransform* parent, TrainHeadPanel* panel);
};

// One way of unlocking a locked head: a price in diamonds or watched advertisements, or the offer that
// grants it.
class TrainHeadBuyButton : public Component, public EventListenerOwner {
public:
    Ref<GameObject> priceGo;
    Ref<Image> currencyIcon;
    Ref<Text> priceTxt;
    Ref<Text> unlockMethodTxt;
    Ref<Button> unlockBtn;
    TrainUnlockInfo unlockInfo;
    int trainId = 0;

    void SetInfo(const TrainUnlockInfo& info, std::function<void(PriceCurrencyType)> callback);
    static TrainHeadBuyButton* Create(RectTransform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAdsCountChanged(AdsCountChangeEvent& e);
};

// The row data of the list is TrainHeadItemData (TrainHeadManager.h).

// One card of the list.
class TrainHeadItemUI : public Component, public EventListenerOwner {
public:
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr float PULSE_SECONDS = 0.2f;

    Ref<Text> nameTxt;
    Ref<Image> titleBg;
    Ref<Image> trainIcon;
    Ref<GameObject> levelGo;
    Ref<Text> levelTxt;
    Ref<Text> bonusLabelTxt;
    Ref<Text> currentBonusTxt;
    Ref<RectTransform> statBonusParent;
    std::vector<Ref<StatBonusItemUI>> statBonusItems;
    Ref<RectTransform> unlockButtonsParent;
    Ref<GameObject> buyGo;
    std::vector<Ref<TrainHeadBuyButton>> buyButtons;
    Ref<GameObject> selectedGo;
    Ref<GameObject> skillGo;
    Ref<Image> skillIcon;
    Ref<GameObject> useUpgradeGo;
    Ref<GameObject> upgradeEff;
    Ref<Text> upgradePriceTxt;
    Ref<GameObject> useBtnGo;
    Ref<Text> commingSoonTxt;
    Ref<NotiNeuralPoint> thisNoti;
    Ref<TrainHeadPanel> panel;
    int mItemDataIndex = -1;
    TrainHeadItemData itemData;
    // How many times the upgrade effect has played (it is a short burst).
    int upgradeEffectPlays = 0;

    void SetItemData(const TrainHeadItemData& data, int itemIndex);
    void RefreshInfo();
    void RefreshExtraBonuses();
    void RefreshUnlockButtons();
    void CheckNotiStatus();

    void OnUpgradeClick();
    void OnUseClick();
    void OnSkillClick();
    void OnUnlockClick(PriceCurrencyType type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    TrainHeadInfo* Info() const { return itemData.info; }
    void SetPriceText(const BigInteger& tickets);
    void OnUseTrainHead(UseTrainHeadEvent& e);
    void OnBuyTrainHead(BuyTrainHeadEvent& e);
    void OnTicketChanged(TrainTicketChangeEvent& e);
    void PlayUpgradeEffect();

    Sequence pulse_;
    long long languageRevision_ = -1;
};

class TrainHeadPanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr const char* ITEM_TEMPLATE = "TrainHeadItemPrefab";
    static constexpr const char* UPGRADE_TUTORIAL = "FirstTimeUpgradeTrainHead";

    Ref<RecyclingList> mLoopListView;
    Ref<TrainInfoTooltip> extraBonusInfo;
    Ref<TrainInfoTooltip> skillInfo;
    Ref<Text> trainTicketTxt;
    int usingTrainIndex = 0;
    Ref<ScrollView> scrollView;

    // Fills the card view of a list index; null (no card) for an index outside the list.
    TrainHeadItemUI* OnGetItemByIndex(RectTransform* view, int index);
    void GotoCurrentTrain();
    void HideAllTooltip();
    void ShowExtraBonusInfo(const std::string& message, RectTransform* parent);
    void ShowSkillInfo(const std::string& message, RectTransform* parent);
    void CheckDisableScrollViewForTutorial();
    // Opens the main screen's tab 3.
    void GoToRescueMode();

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

    // A card view of the list, made the way the authored card template is laid out.
    static RectTransform* CreateItemView(RectTransform* content, TrainHeadPanel* panel);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTicketChanged(TrainTicketChangeEvent& e);
    void ShowTickets(const BigInteger& tickets);
};

}  // namespace rh
