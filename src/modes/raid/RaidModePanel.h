#pragma once
// The raid reward pass screen: the level reached, the kills towards the next level, the season's time left,
// one row per level with its free and premium rewards, and the two ways into a Raid (a raid key or a rewarded
// advertisement). Opened from the raid-pass button of the main screen's right column.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "modes/raid/RaidPassRules.h"

namespace rh {

class BasePurchasePackageItem;
class Button;
class Camera;
class RectTransform;
class Image;
class Scene;
class Slider;
class Text;
class LevelRaidModeReward;
class RaidModePanel;

class ItemRaidModeReward : public Component {
public:
    Ref<Image> itemBorder;
    Ref<Image> itemIcon;
    Ref<Image> iconLock;
    Ref<Image> iconAlreadyReward;
    Ref<Image> claimedBg;
    Ref<Text> numberItem;
    Ref<Button> ThisButton;
    Ref<Image> thisNoti;  // notification dot
    int thisSupId = 0;
    int notiId = 0;

    void SetInfos(ItemTier tier, ItemType type, ItemRewardStatus status, int count, int notificationId, int supId);
};

class LevelRaidModeReward : public Component {
public:
    int idLevel = 0;
    std::vector<Ref<ItemRaidModeReward>> listItemsFree;
    std::vector<Ref<ItemRaidModeReward>> listItemsPremium;
    Ref<Image> bgLineNotAble;
    Ref<Text> textLevelPass;
    RaidModePanel* panel = nullptr;

    void SetInfos(int id);
    void ClaimFreeThisReward();
    void ClaimNPremiumThisReward();
};

class RaidModePanel : public BaseUI {
public:
    std::vector<Ref<LevelRaidModeReward>> listRewards;
    Ref<Text> textRaidModeCrLevel;
    Ref<Text> textKillBossProcess;
    Ref<Slider> sliderKillBossProcess;
    Ref<Text> textTimeRemaining;
    Ref<Text> timeChallengeFreeRemain;
    Ref<Button> btnFreeTimeChallenge;
    Ref<Image> notiFreeTimeChallenge;
    Ref<Text> timeChallengeAdsRemaining;
    Ref<Button> btnAdsTimeChallenge;
    Ref<Button> closeBtn;
    Ref<Image> iconBtnPremium;
    Ref<Image> iconTabPremium;
    Ref<Image> bgPremium;
    Ref<Image> titlePremium;
    Ref<Text> textPremiumPackage;
    // The purchase row of the running pass's premium package, under its parent; hidden once the pass is owned.
    Ref<RectTransform> premiumRowParent;
    Ref<BasePurchasePackageItem> premiumRow;
    std::string lunarNewYearPassPackageId;  // the premium package of the running pass

    // The raid key count the New Year event hands out each day; the free challenge text reads against it.
    static constexpr int DAILY_RAID_KEYS = 5;

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

    void ReloadCrPassInfos();
    void ReloadPassProcessInfos();
    void OnFreeChallengeClicked();
    void OnAdsChallengeClicked();
    void CloseThisPanel();
    void SetIAPInfos();

    // Builds the screen on the scene's root canvas and opens it from the right column's raid-pass button.
    static void Build(Scene& scene);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool firstEnabled_ = false;
    Ref<Camera> stoppedCamera_;  // the 3D camera this screen stopped
    void FirstEnable();
    void CheckLevelUpPass();
    void UpdateTimeEventAbleRemaining();
    void RefreshChallengeButtons();
};

}  // namespace rh
