#pragma once
// The login calendar window: four weekly pages behind a tab strip, each with six daily rows and a bonus row
// for day 7, and above them a progress bar with the checkpoint rewards. Today's reward is taken by itself
// once the window has opened; a missed day is taken later for a rewarded advertisement; a checkpoint is
// taken by a tap once it is open.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/TabsUI.h"
#include "liveops/login/MonthlyLoginData.h"
#include "liveops/login/MonthlyLoginEvents.h"

namespace rh {

class Button;
class GameObject;
class Image;
class NotiNeuralPoint;
class RectTransform;
class Slider;
class Text;

// A day 1 to 6 row.
class ItemRewardLoginNormal : public Component {
public:
    static constexpr const char* RECLAIM_PLACEMENT = "reclaim_missed_monthly_login";
    static constexpr float REWARD_POPUP_DELAY = 0.6f;
    static constexpr float CLAIMED_POP_SECONDS = 0.5f;

    Ref<Image> mainBg;
    Ref<Image> iconItem;
    Ref<Image> borderItem;
    Ref<Text> itemQuantityTxt;
    Ref<Text> dayTxt;
    Ref<Text> dayMissedTxt;
    Ref<GameObject> isNextDay;
    Ref<GameObject> isAlreadyClaim;
    Ref<GameObject> adsReclaimAble;
    Ref<Button> adsReclaimButton;
    int weekId = 0;
    int dayId = 0;
    MonthlyLoginItemData thisItemData;
    LoginRewardTakenEvent loginRewardTakenEvent;

    void SetInfos(int day, int week);
    // Takes the day's reward (a day already taken is left alone).
    void AutoGetThisItem();
    void AdsReclaimClicked();

protected:
    void Awake() override;

private:
    void WriteDayTexts();
};

// One item of a bonus day with several items.
class ItemRewardLoginBonusMultiItem : public Component {
public:
    Ref<Image> borderItem;
    Ref<Image> iconItem;
    Ref<Text> itemValueText;
    MonthlyLoginItemData thisItemData;

    void SetInfosItem(const MonthlyLoginItemData& item);
};

// The day 7 row: a train head, or several items.
class ItemRewardLoginBonus : public Component {
public:
    Ref<Text> dayTxt;
    Ref<Text> dayLostTxt;
    Ref<GameObject> itemTrainHead;
    Ref<Image> iconTrainHead;
    Ref<Text> trainHeadName;
    Ref<Text> trainHeadDes;
    Ref<GameObject> itemNormalBonus;
    std::vector<Ref<ItemRewardLoginBonusMultiItem>> listItemNormalBonus;
    std::vector<MonthlyLoginItemData> listMonthlyLoginItemsData;
    int weekId = 0;
    int dayId = 0;
    Ref<GameObject> isNextDay;
    Ref<GameObject> isAlreadyClaim;
    Ref<GameObject> adsReclaimAble;
    Ref<Button> adsReclaimButton;
    LoginRewardTakenEvent loginRewardTakenEvent;
    std::string trainName;  // word id of the head's name

    void SetInfos(int week, int day);
    void AutoGetThisItem();
    void AdsReclaimClicked();

protected:
    void Awake() override;

private:
    void WriteTexts();
    void Finish();
};

// One checkpoint on the progress bar.
class ItemCheckPointProgress : public Component {
public:
    Ref<Image> borderItem;
    Ref<Image> iconItem;
    Ref<Text> itemQuantity;
    Ref<Text> dayPointTxt;
    Ref<GameObject> alreadyCollected;
    Ref<GameObject> alreadyCollectedBg;
    Ref<GameObject> canCollected;
    Ref<GameObject> canCollectedBg;
    Ref<Image> pointOnProcessBar;
    Ref<NotiNeuralPoint> thisNoty;
    Ref<Button> takeButton;
    int dayPoint = 0;
    int indexOnProgress = 0;
    MonthlyLoginItemData thisItemData;

    void SetInfos(int day, int index);
    // Takes the checkpoint's reward; only an open checkpoint pays.
    void TakeThisReward();

protected:
    void Awake() override;
};

class WeeklyTab : public TabButtonUI {
public:
    Ref<Text> tabTxt;
    float chosenFontSize = 40.0f;
    Ref<GameObject> lockGo;
    float originFontSize = 36.0f;

    void SetActiveEffect(bool isActive) override;

protected:
    void Awake() override;
};

// One week's page: its six daily rows and its bonus row.
class WeeklyLoginPanel : public BaseUI, public EventListenerOwner {
public:
    std::vector<Ref<ItemRewardLoginNormal>> listItemRewardNormals;
    Ref<ItemRewardLoginBonus> itemRewardBonus;
    int weekId = 1;
    Ref<TabsUI> weeklyLoginTabsUI;

    void LoadRows();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoginRewardTaken(LoginRewardTakenEvent& e);
    void OnTakeRewardToday(MonthlyLoginTakeRewardTodayEvent& e);
};

class MonthlyLoginPanel : public BaseUI, public EventListenerOwner {
public:
    Ref<RectTransform> tabChosenBgTrans;
    Ref<Slider> loginProcessSlider;
    std::vector<Ref<ItemCheckPointProgress>> listProcessRewardItem;
    Ref<TabsUI> weeklyLoginTabsUI;
    float tabChangedDuration = 0.2f;
    Ref<Button> closeButton;

    void LoadStartInfos();
    void ShowTabFirstWeekly();
    // The checkpoints filled again (opening one whose count has been reached) and the bar.
    void ReloadCheckpoints();

    void OnInAnimationStart() override;
    void OnInAnimationFinish() override;
    void OnOutAnimationStart() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoginRewardTaken(LoginRewardTakenEvent& e);
    void MoveHighlight(int tabIndex, bool instant);
};

}  // namespace rh
