#pragma once
// The pop-up that presents each pet or weapon a shop summon unlocked for the first time, when its catalogue
// row lists unlock rewards, and pays them once or (after a rewarded advertisement) three times. Several new
// items are presented one after another; one left unclaimed is presented again at the next summon.
//
// While a tutorial leads the player (the first summons run inside one), the pop-up would cover the very
// buttons the tutorial points at: the new items then wait, and are presented once no tutorial runs and the
// summon result they came with has closed.
#include <deque>
#include <unordered_set>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "progression/SummonItemType.h"

namespace rh {

class Button;
class GameObject;
class IItemManager;
class ISummonableItemData;
class Image;
class ItemRewarded;
class RectTransform;
class SummonResultPanel;
class Text;

class NewItemUnlockedPanel : public BaseUI {
public:
    struct QueuedItem {
        const ISummonableItemData* row = nullptr;
        SummonItemType kind = SummonItemType::None;
    };

    Ref<Text> textUnlockedItemType;
    Ref<Text> textItemRarity;
    Ref<Text> textOwnedEffectTitle;
    Ref<Text> textOwnedEffectDetails;
    Ref<Text> text2ndEffectTitle;
    Ref<Text> text2ndEffectDetails;
    Ref<Image> imageRarityBG;
    Ref<GameObject> uiVFXShinyRarity;
    Ref<Image> imageItemIcon;
    std::vector<Ref<GameObject>> rarityStars;
    Ref<RectTransform> containerItemRewards;
    std::vector<Ref<ItemRewarded>> uiItemRewards;
    Ref<Button> buttonClaimX1;
    Ref<Button> buttonClaimX3;
    std::deque<QueuedItem> queueNewlyUnlockedItemData;
    std::unordered_set<int> notYetUnlockedItemIds;
    // The summon result that waiting items come after.
    Ref<SummonResultPanel> resultPanel;

    void PrepareDataBeforeSummon(const IItemManager* itemManager);
    void SetInfoOfPetAndTryShow(const std::vector<int>& petIds);
    void SetInfoOfWeaponAndTryShow(const std::vector<int>& weaponIds);
    void TryShow();
    void OnClaimX1_Clicked();
    void OnClaimX3_Clicked();
    // The gold of a gold unlock reward of quantity `goldMultiplier` at the current stage and level.
    static BigInteger GetGoldRewardAmount(int goldMultiplier);
    // Queued items wait for a tutorial to end (see above).
    bool IsWaiting() const { return waiting_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Queue(const std::vector<int>& ids, SummonItemType kind);
    void PopulateRewardData(const ISummonableItemData& row);
    void ClaimRewardAndShowNextItem(int rewardMultiplier);
    bool MustWait() const;

    bool waiting_ = false;
};

}  // namespace rh
