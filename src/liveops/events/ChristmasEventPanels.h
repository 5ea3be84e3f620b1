#pragma once
// The Christmas event's screens: the hub with its two tabs, the lucky-roll tab (Santa's ring of sixteen
// floors, the die, the dice counters and the recharge countdown) and the event shop tab with its cells.
// The rules live in EventChristmasManager and the event's profile; these panels draw them and take presses.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/process/CountDownProcess.h"
#include "framework/ui/BaseUI.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/EventChristmasManager.h"

namespace rh {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class ChristmasEventSpinPanel;
class ChristmasEventShopPanel;

// One floor of Santa's ring: the item of its board entry, or nothing when the entry is empty.
class JumpFloorLuckySpin : public Component {
public:
    int idSlot = 0;  // the floor number, 0 the start
    Ref<Image> borderSlot;
    Ref<Image> iconSlot;
    Ref<Text> itemNumber;
    int idItemOfThisFloor = 0;
    bool isEmptySlot = true;

    // Draws the board entry of this floor (entry idSlot - 1); floor 0 stays the empty start.
    void SetInfos(const std::vector<ItemLuckySpinChristmasProfile>& board);
    // Santa landed here: the floor gives a little under him and comes back.
    void Dip();
    // Ends a dip at once, the floor back in its place.
    void StopDip();

private:
    Sequence dip_;
};

// The lucky-roll tab.
class ChristmasEventSpinPanel : public BaseUI {
public:
    static constexpr float DICE_ROLL_SECONDS = 0.5f;
    static constexpr float WAIT_BEFORE_MOVE_SECONDS = 0.75f;
    static constexpr float SANTA_SPEED = 0.6f;  // seconds per jump
    static constexpr float REWARD_LABEL_SECONDS = 0.75f;
    // The board's unit in canvas units: the step from one floor to the next.
    static constexpr float BOARD_UNIT = 180.0f;
    // How high Santa jumps from floor to floor, in board units.
    static constexpr float JUMP_POWER = 2.0f;
    // How far a floor gives when Santa lands on it (a tenth of a unit), each way's seconds.
    static constexpr float FLOOR_DIP = 0.1f * BOARD_UNIT;
    static constexpr float FLOOR_DIP_SECONDS = 0.1f;

    Ref<Text> timeRechargeNextDiceRollTxt;
    Ref<Text> diceRollRemainTxt;
    Ref<Text> watchAdsGetDiceRollRemainTxt;
    Ref<Button> diceRollBtn;
    Ref<Button> adsGetDiceRollBtn;
    Ref<GameObject> notiFreeDiceRollAble;
    // The hub's close button: not pressable while Santa moves.
    Ref<Button> closeBtn;
    std::vector<Ref<JumpFloorLuckySpin>> jumpFloorLuckySpins;
    Ref<RectTransform> santaTransform;
    // Santa's picture: mirrored while he faces right.
    Ref<Image> santaRenderer;
    Ref<Text> diceFaceTxt;
    Ref<GameObject> groupRewardInfos;
    Ref<Text> rewardValueTxt;
    Ref<Image> rewardIcon;

    void ReloadInfos();
    void SetInfosAndShow();
    void OnDiceRollClick();
    void OnWatchAdsGetDiceRollClick();
    void SetInfosFloor();
    bool IsSantaMoving() const { return moving_; }
    bool IsSantaMirrored() const;
    // Ends a move on screen at once (the hub closing): the roll was settled when it was thrown.
    void FinishMove();
    bool IsRechargeRunning() const { return countdownRunning_; }

    // Where floor 0..15 stands on the board: a ring of five cells a side, floor 0 at the bottom left.
    static Vector2 FloorPosition(int floor);
    // "01:05" for 65 seconds.
    static std::string RechargeText(int seconds);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Coroutine SantaMove(EventChristmasManager::RollResult result);
    void StartRechargeCountdown();
    void StopRechargeCountdown();
    void OnRechargeTick(int secondsLeft);
    void OnRechargeEnd();
    void PlaceSanta(int floor);
    // Santa's jump to the next floor, over one jump's time; he turns to face it when it lies to one side.
    void JumpSanta(int floor);
    void SetSantaMirrored(bool mirrored);
    JumpFloorLuckySpin* Floor(int floor) const;
    void ShowReward(int rowId);
    void SetMovingLock(bool moving);

    std::unique_ptr<UnscaleCountDownProcess> countDownDiceRecharge;
    // The countdown before the running one: it may still be inside its manager's pass when replaced.
    std::unique_ptr<UnscaleCountDownProcess> retired_;
    bool countdownRunning_ = false;
    bool moving_ = false;
    std::optional<CoroutineHandle> moveRoutine_;
    // The board drawn on the floors while Santa moves (the profile may hold the next one already).
    std::optional<std::vector<ItemLuckySpinChristmasProfile>> shownBoard_;
};

// One cell of the event shop.
class ChristmasEventShopItem : public Component {
public:
    Ref<Image> itemIcon;
    Ref<Image> itemMainBorder;
    Ref<GameObject> discountGroup;
    Ref<Text> discountValueTxt;
    Ref<Text> priceTxt;
    Ref<Text> numberItemTxt;
    Ref<GameObject> alreadyBuyGroup;
    Ref<Button> buyBtn;
    Ref<GameObject> notiBuyAble;
    Ref<GameObject> groupDiscountNumber;
    Ref<Text> discountNumberTxt;
    int finalPrice = 0;
    std::function<void()> thisAction;

    // Draws board entry `idNoti` showing row `idItem`.
    void SetInfosAndShow(int idItem, bool isAlreadyBuy, int supId, std::function<void()> action, int idNoti);
    void BuyThisItem();
    // The dot: affordable and not bought yet.
    void CheckBuyAble();

    static const Color PRICE_AFFORDABLE;
    static const Color PRICE_TOO_HIGH;

private:
    int index_ = -1;
    bool bought_ = false;
};

// The event shop tab.
class ChristmasEventShopPanel : public BaseUI {
public:
    std::vector<Ref<ChristmasEventShopItem>> listItems;
    Ref<GameObject> notiFreeRefresh;
    Ref<Button> btnRefreshFree;
    Ref<Button> btnRefreshAds;
    Ref<Text> txtDuration;

    void ReloadInfos();
    void SetInfosAndShow();
    void RefreshItemInShop();
    // Every cell's dot after a change of the sock count.
    void CheckBuyAble();
    bool IsRefreshCountdownRunning() const { return countdownRunning_; }

    // "07:59:59" for 28799 seconds.
    static std::string RefreshText(int seconds);

protected:
    void OnDestroy() override;

private:
    void SetUpOnce();
    void StartRefreshCountdown();
    std::unique_ptr<UnscaleCountDownProcess> countdownEventDurationProcess;
    std::unique_ptr<UnscaleCountDownProcess> retired_;
    bool countdownRunning_ = false;
    bool setUp_ = false;
};

// The hub: the time left, the sock counter and the two tabs.
class ChristmasEventMainPanel : public BaseUI, public EventListenerOwner {
public:
    Ref<Button> btnTabSpin;
    Ref<Button> btnTabShop;
    Ref<Image> btnTabSpinImg;
    Ref<Image> btnTabShopImg;
    Ref<Text> eventTimeRemainingTxt;
    Ref<Text> sockCurrencyTxt;
    Ref<Button> closeBtn;
    Ref<GameObject> grayBar;
    Ref<ChristmasEventSpinPanel> spinPanel;
    Ref<ChristmasEventShopPanel> shopPanel;

    void OpenEventPanel();
    void OpenSpinPanel();
    void OpenShopPanel();
    void CloseThisPanel();
    void ReloadSockCurrency();

    // The end-in word followed by "3d 5h" for three days and five hours.
    static std::string TimeRemainingText(double seconds);

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSockChange(SockChangeEvent& e);
    void SelectTab(bool spin);
    bool listening_ = false;
};

}  // namespace rh
