#pragma once
// The idle reward pop-up: the gold, diamonds and pet and weapon shards earned while away, with the minutes
// and the gold per minute. The reward is claimed once (after an interstitial request) or three times (after
// a rewarded advertisement); the buttons stay locked for a second after a claim, so a reward is paid once.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "liveops/IdleRewardManager.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

// One reward cell: the item's border and icon, its count and, in the three-times view, the count times three.
class ItemIdleReward : public Component {
public:
    Ref<Image> itemBg;
    Ref<Image> itemIcon;
    Ref<Text> itemQuantity;
    Ref<Text> itemQuantityBonus;
    Ref<Text> packageBonusValue;  // may be absent
    Ref<GameObject> packageBonusTag;
    int bonusValue = 3;

    void SetInfos(ItemType type, ItemTier tier, const BigInteger& count, int supId, bool isIdleItem);
    void ShowBonusValue(bool showBonus);

    // "12 <sprite=3> <color=#12FF00>36</color>" for a count of 12.
    static std::string BonusText(const BigInteger& count, int bonusValue);
    // A cell with its parts under `parent`.
    static ItemIdleReward* Create(const std::string& name, RectTransform* parent);
};

class IdleRewardPanel : public BaseUI {
public:
    static constexpr const char* ANALYTICS_EVENT = "get_idle_offline_reward";
    static constexpr const char* REWARD_PLACEMENT = "idle_reward_offline_bonus";
    static constexpr int PARTICLE_COUNT = 40;
    static constexpr float CLAIM_LOCK_SECONDS = 1.0f;

    Ref<GameObject> groupCollectNormal;
    Ref<Text> timeCollectText;
    Ref<Text> goldCollectNormalText;
    Ref<RectTransform> iconGoldTf;
    Ref<Button> claimNormal;
    Ref<Button> openOfferAds;
    Ref<GameObject> groupCollectBonus;
    Ref<Text> goldCollectBonusText;
    Ref<GameObject> claimAdsBtn;
    BigInteger bonusValue = BigInteger(3);
    Ref<RectTransform> iconGoldBonusTf;
    Ref<Button> clamAds;
    Ref<Button> closeOfferAds;
    BigInteger currentGold;
    BigInteger currentDiamond;
    float waitTime = 2.0f;  // seconds after the panel is made before the reward is asked for
    Ref<Text> speedGetRewardText;
    std::vector<Ref<ItemIdleReward>> listItemIdleReward;
    // Makes a reward cell under the content rectangle.
    std::function<ItemIdleReward*(const std::string& name, RectTransform* parent)> itemIdleRewardPrf =
        ItemIdleReward::Create;
    Ref<RectTransform> contentTf;
    Ref<Text> packageBonusValue;
    Ref<GameObject> packageBonusTag;
    ShardCounts listIdWeaponWaitClaim;
    ShardCounts listIdPetWaitClaim;

    void SetInfosAndShow(const BigInteger& gold, int time, const BigInteger& speed, const BigInteger& diamond,
                         const ShardCounts& listIdWeapon, const ShardCounts& listIdPet);
    void ShowNormalReward();
    void ShowBonusReward();
    void CollectNormalReward();
    void CollectBonusReward();
    void CollectPetAndWeaponsReward(int bonus);
    void OnShowAnimationComplete() {}

    // Up to 9999 in full digits, above in the short form.
    static std::string GoldText(const BigInteger& gold);
    // "<gold> <sprite=3><gold * multiplier>", both in the form GoldText picks for the gold.
    static std::string GoldBonusText(const BigInteger& gold, const BigInteger& multiplier);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetButtonsInteractable(bool interactable);
    // Pays the shown reward `multiplier` times and hides after the lock; `placement` is reported when set.
    void Claim(int multiplier, const std::string& placement);
    bool claiming_ = false;
};

}  // namespace rh
