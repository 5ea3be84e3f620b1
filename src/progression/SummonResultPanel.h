#pragma once
// The result of a summon: one shard cell per id, revealed cell by cell across the grid, and buttons that
// repeat the kind's two diamond options once every cell is shown. Chip summons of the station use it too,
// without the repeat buttons.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "progression/SummonItemType.h"

namespace rh {

class Button;
class GridLayoutGroup;
class GroupSummonPet;
class GroupSummonWeapon;
class ItemRewarded;
class RectTransform;
class Text;

class SummonResultPanel : public BaseUI {
public:
    static constexpr float STEP_SECONDS = 0.1f;
    static constexpr float TUTORIAL_STEP_DELAY = 0.45f;

    std::vector<Ref<ItemRewarded>> listItemReward;
    Ref<ItemRewarded> cellTemplate;
    Ref<RectTransform> contentTransform;
    Ref<GridLayoutGroup> thisGridLayout;
    float speedShow = 1.0f;
    int priceSummonOs1 = 0;
    int numberSummonOs1 = 0;
    int priceSummonOs2 = 0;
    int numberSummonOs2 = 0;
    Ref<Text> priceSummonOs1Txt;
    Ref<Text> numberSummonOs1Txt;
    Ref<Text> priceSummonOs2Txt;
    Ref<Text> numberSummonOs2Txt;
    Ref<RectTransform> titleAnimator;
    SummonItemType currentType = SummonItemType::None;
    std::string idPackagePet = "LegendaryBotPackage";
    std::string idPackageWeapon = "LegendaryWeaponPackage";
    float lastDelayValue = 0.0f;
    Ref<Button> closeBtn;
    Ref<Button> summonOption1Btn;
    Ref<Button> summonOption2Btn;
    Ref<GroupSummonPet> petGroup;
    Ref<GroupSummonWeapon> weaponGroup;

    void SetInfosAndShow(const std::vector<int>& summonResult, SummonItemType type);
    void OnSummonX10();
    void OnSummonX35();
    // Runs its tutorial and offer steps even when the panel is already hidden.
    void CloseThisPanel();
    void OnThisClosed();
    void OnOutAnimationFinish() override { OnThisClosed(); }

    // The reveal delay of the cell at `index` in a grid of `columns`, filled row by row: one step per
    // column and row counted from 1, less one (the first cell waits one step).
    static float RevealDelay(int index, int columns, float speedShow);
    // The delay of the slowest of `count` cells: the buttons wait for it.
    static float SlowestRevealDelay(int count, int columns, float speedShow);
    bool ButtonsInteractable() const;
    // From the showing of a result until the panel has closed (its closing included).
    bool IsOpen() const { return open_ || IsVisible(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fill(const std::vector<int>& ids, SummonItemType type);
    void CopyOptions(SummonItemType type);
    void ColourPrices();
    void SetButtonsInteractable(bool on);
    int Columns() const;

    TweenHandle enableBtns_;
    TweenHandle tutorialStep_;
    bool open_ = false;
};

}  // namespace rh
