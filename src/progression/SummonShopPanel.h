#pragma once
// The summon page of the shop: one group for pets and one for weapons, each with two diamond options, the
// advertisement summon and the summon level with its progress. GroupSummonBase holds what the two groups
// share; the kind's own rules (the weapons' free first summon, their lock cover, the progress text) are in
// the two subclasses.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "progression/SummonItemType.h"

namespace rh {

class Button;
class GameObject;
class GroupSummonPet;
class GroupSummonWeapon;
class InfosLevelSummonInShopPanel;
class InfosSummonAdsPanelBase;
class NewItemUnlockedPanel;
class PlayerProfile;
class Slider;
class SummonResultPanel;
class Text;

class SummonShopPanel : public BaseUI {
public:
    Ref<GroupSummonPet> groupSummonPet;
    Ref<GroupSummonWeapon> groupSummonWeapon;

    // Redraws both groups.
    void RefreshInfos();
    void OnInAnimationStart() override { RefreshInfos(); }
};

class GroupSummonBase : public Component, public EventListenerOwner {
public:
    static constexpr const char* SUMMON_COUNT_FORMAT = "Summon x{0}";

    int priceSummonOs1 = 0;
    int numberSummonOs1 = 0;
    Ref<Text> priceSummonOs1Txt;
    Ref<Text> numberSummonOs1Txt;
    Ref<GameObject> notiSummonOs1;
    int priceSummonOs2 = 0;
    int numberSummonOs2 = 0;
    Ref<Text> priceSummonOs2Txt;
    Ref<Text> numberSummonOs2Txt;
    Ref<GameObject> notiSummonOs2;
    int timeSummonAdsToday = 0;
    int numberSummonAds = 0;
    Ref<Text> timeSummonAdsTodayTxt;
    Ref<Text> numberSummonAdsTxt;
    Ref<Text> levelSummon;
    Ref<Slider> levelSummonProcess;
    Ref<Text> levelSummonProcessTxt;
    int tempLevelInLevelSummonInfos = 1;
    Ref<Button> summonOs1Btn;
    Ref<Button> summonOs2Btn;
    Ref<Button> summonAdsBtn;
    Ref<GameObject> summonAdsDisable;
    Ref<Button> adsInfosBtn;
    Ref<Button> levelInfosBtn;

    // The screens a summon opens (the builder wires them).
    Ref<SummonShopPanel> shopPanel;
    Ref<SummonResultPanel> resultPanel;
    Ref<NewItemUnlockedPanel> newItemUnlockedPanel;
    Ref<InfosSummonAdsPanelBase> adsInfosPanel;
    Ref<InfosLevelSummonInShopPanel> levelInfosPanel;

    virtual SummonItemType Kind() const = 0;

    // Redraws prices, counts, advertisement summons and the level.
    void LoadAndShow();
    // The red dots of the two options, then a redraw; nothing before the kind's stage.
    void CheckSumAble();
    // A diamond summon of option 1 or 2.
    void SummonOption(int option);
    void ShowSummonAdsInfos();
    void OpenSummonLevelInfos();

    // "Summon x10"; the price text of an option and its colour by what the player can pay.
    static std::string SummonCountText(int count);

protected:
    void Start() override;
    void OnDestroy() override;

    // The stage from which the kind is summoned (the red dots wait for it).
    virtual int EnableStage() const = 0;
    // Option 1 costs nothing (the weapons' first summon during their tutorial).
    virtual bool IsOption1Free() const { return false; }
    // The option-1 dot waits for the kind's tutorial.
    virtual bool Option1DotAllowed() const { return true; }
    virtual std::string ProgressText(int count, int requirement) const = 0;

    PlayerProfile* playerProfile = nullptr;
};

class GroupSummonPet : public GroupSummonBase {
public:
    SummonItemType Kind() const override { return SummonItemType::PetShard; }
    void SummonPetOs1() { SummonOption(1); }
    void SummonPetOs2() { SummonOption(2); }
    void CheckSummonPetAble() { CheckSumAble(); }

protected:
    int EnableStage() const override;
    std::string ProgressText(int count, int requirement) const override;
};

class GroupSummonWeapon : public GroupSummonBase {
public:
    Ref<GameObject> lockStage;
    Ref<Text> unlockStageTxt;

    SummonItemType Kind() const override { return SummonItemType::WeaponShard; }
    void SummonWeaponOs1() { SummonOption(1); }
    void SummonWeaponOs2() { SummonOption(2); }
    void CheckSummonWeaponAble() { CheckSumAble(); }
    void LoadInfosAndShow() { LoadAndShow(); }
    // The lock cover while the stage is below the weapons' stage.
    void CheckUnlockThisGroup();

protected:
    void Start() override;
    int EnableStage() const override;
    bool IsOption1Free() const override;
    bool Option1DotAllowed() const override;
    std::string ProgressText(int count, int requirement) const override;
};

}  // namespace rh
