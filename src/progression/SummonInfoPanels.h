#pragma once
// The summon page's two pop-ups: the advertisement summon (how many items the next one gives, up to its
// cap, and the button that watches it) and the rarity rates of each summon level.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "progression/SummonData.h"
#include "progression/SummonItemType.h"

namespace rh {

class Button;
class GameObject;
class NewItemUnlockedPanel;
class SummonResultPanel;
class Text;

class InfosSummonAdsPanelBase : public BaseUI {
public:
    // The next-number line shows only below this many items.
    static constexpr int NEXT_NUMBER_SHOWN_BELOW = 20;

    Ref<Text> adSumInfosPreviousSummonNumberTxt;
    Ref<Text> adSumMaxSummonNumberTxt;
    Ref<Text> adSumInfosNextSummonNumberTxt;
    Ref<GameObject> adSumInfosNextSummonNumberTitle;
    int timeSummonAdsToday = 0;
    int numberSummonAds = 0;
    std::function<void()> reloadAction;
    Ref<Button> watchBtn;
    Ref<Button> closeBtn;
    Ref<SummonResultPanel> resultPanel;
    Ref<NewItemUnlockedPanel> newItemUnlockedPanel;

    virtual SummonItemType Kind() const = 0;

    void SetInfos(int tempTimeSummonAdsToday, int tempNumberSummonAds, std::function<void()> reload);
    // Watches a rewarded advertisement; once watched, summons the pop-up's number of items.
    void OnWatchClicked();
    void CloseSummonAdsInfos() { Hide(); }
    void OnOutAnimationStart() override { reloadAction = nullptr; }

protected:
    void Awake() override;
    // " (Max)" for pets, "(Max)" for weapons.
    virtual const char* MaxSuffix() const = 0;
};

class InfosSummonPetAdsPanel : public InfosSummonAdsPanelBase {
public:
    SummonItemType Kind() const override { return SummonItemType::PetShard; }
    void SetInfosAndShow(int tempTimeSummonAdsToday, int tempNumberSummonAds, std::function<void()> reload) {
        SetInfos(tempTimeSummonAdsToday, tempNumberSummonAds, std::move(reload));
    }
    void SummonPetAds() { OnWatchClicked(); }

protected:
    const char* MaxSuffix() const override { return " (Max)"; }
};

class InfosSummonWeaponAdsPanel : public InfosSummonAdsPanelBase {
public:
    SummonItemType Kind() const override { return SummonItemType::WeaponShard; }
    void ShowInfos(int tempTimeSummonAdsToday, int tempNumberSummonAds, std::function<void()> reload) {
        SetInfos(tempTimeSummonAdsToday, tempNumberSummonAds, std::move(reload));
    }
    void SummonWeaponAds() { OnWatchClicked(); }

protected:
    const char* MaxSuffix() const override { return "(Max)"; }
};

// One rarity row of the rates pop-up.
class GroupRarityRateSummonInShop : public Component {
public:
    Ref<Text> summonRateText;
};

class InfosLevelSummonInShopPanel : public BaseUI {
public:
    Ref<Text> levelOfRarityRateTxt;
    std::vector<Ref<GroupRarityRateSummonInShop>> listGroupRarityRateSummon;
    int tempLevelInLevelSummonInfos = 1;
    std::vector<ItemTierRate> tempListRarityRate;
    SummonItemType currentRateSummonItemType = SummonItemType::None;
    Ref<Button> nextBtn;
    Ref<Button> previousBtn;
    Ref<Button> closeBtn;

    // Shows the rates of the kind's current summon level.
    void SetInfos(SummonItemType type);
    void ShowSummonNextLevelInfos();
    void ShowSummonPreviousLevelInfos();
    void CloseThisPanel() { Hide(); }

protected:
    void Awake() override;

private:
    void ShowSummonCurrentLevelInfos();
    void ApplyNewInfos();
};

}  // namespace rh
