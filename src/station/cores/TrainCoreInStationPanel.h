#pragma once
// The train-core screen: the inventory as a grid of slots, the details of one core (its base attack and gold
// bonus, its option lines, the rank-up price and the core EXP dismantling it gives), the equipped core in a
// corner and the player's core EXP. Equip, rank-up (paid with core EXP) and dismantle (credits core EXP) act
// on the core shown; after each the details show the equipped core.
//
// Built on the gameplay scene's root canvas by BuildTrainCoreScreens; the station's core room and the
// expedition set-up open it with TrainCorePanel::Show() (the equipped core shown).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "station/TrainCoreEvents.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh {

class Button;
class E_ItemCoreBonusLine;
class GameObject;
class Image;
class RectTransform;
class Scene;
class ScrollView;
class Text;

class ItemTrainCoreSlotInventory : public Component {
public:
    Ref<Image> icon;
    Ref<Image> bg;
    Ref<Text> rank;
    Ref<Text> level;
    Ref<Button> thisBtn;
    Ref<GameObject> iconSelected;
    Ref<GameObject> iconEquipped;
    Ref<GameObject> dismantleEffect;
    int idThisCore = -1;
    int dismantleEffectPlays = 0;  // times the effect was started
    OnChangeViewTrainCore onChangeViewTrainCore;

    void SetInfo(const SingleInventorySlotTrainCoreInfo& data, bool isSelected);
    void CastDismantleEffect();
    void OnThisCoreClicked();
};

class TrainCoreInStationPanel : public BaseUI {
public:
    static constexpr float DISMANTLE_DELAY = 0.35f;
    static constexpr int DISMANTLE_PARTICLES = 10;

    // Slot grid: the widget template (a builder making one named widget under the grid's content) and the
    // widgets made with it; widget k shows slot key k.
    std::function<ItemTrainCoreSlotInventory*(RectTransform* parent, const std::string& name)> slotTemplate;
    Ref<RectTransform> slotParent;
    std::vector<Ref<ItemTrainCoreSlotInventory>> listItemInventory;
    // Scrolls the grid when there are more rows of slots than it shows at once.
    Ref<ScrollView> gridScroll;
    // How many cores wait outside the grid for a free slot; hidden when none.
    Ref<Text> waitingCoresTxt;

    Ref<Button> dismantleBtn;
    Ref<Button> upgradeBtn;
    Ref<Button> equipBtn;
    Ref<Button> closeBtn;
    Ref<Text> dismantleResultValue;
    Ref<Text> upgradeRequireValue;
    Ref<Text> currentExpValue;

    Ref<GameObject> grCoreInfo;
    Ref<GameObject> grCoreBonus;
    Ref<GameObject> grNoCoreSelect;
    Ref<Image> iconCrChooseTrainCore;
    Ref<Image> bgCrChooseTrainCore;
    Ref<Text> valueBaseBonusAttack;
    Ref<Text> valueBaseBonusGold;
    // The option rows: a row template (builder) and its parent, and the rows made so far.
    std::function<E_ItemCoreBonusLine*(RectTransform* parent, const std::string& name)> bonusLineTemplate;
    Ref<RectTransform> bonusLineParent;
    std::vector<Ref<E_ItemCoreBonusLine>> listBonus;

    Ref<Image> crEquipCoreIcon;
    Ref<Text> levelCrChooseTraincore;
    Ref<RectTransform> iconCoreExpTf;

    int idCurrentSelectCore = -1;
    std::optional<SingleInventorySlotTrainCoreInfo> infoCurrentSelectCore;
    int crExpUpgradeCoreRequire = 0;
    int crExpDismantleResult = 0;
    int localCurrentExpTrainCore = 0;

    void SetInfoAndShow(int id);
    void ReloadInfo(int id);
    void ReloadCrEquipCoreInfo();
    void ReloadExpTrainCoreValue(OnExpTrainCoreChange& e);
    void OnDismantleClicked();
    void OnEquipClicked();
    void OnUpgradeClicked();
    void HideThisPanel() { Hide(); }
    void Hide() override;

    // The slot key whose dismantle waits for its effect, or -1.
    int PendingDismantle() const { return pendingDismantle_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnChangeViewTrainCore(OnChangeViewTrainCore& e);
    void RefreshExpCounter();
    void ColourUpgradePrice();
    Coroutine DismantleAfterEffect(int slotKey);
    Coroutine CountExp(int from, int to);
    void FinishDismantle(bool withParticles);

    int pendingDismantle_ = -1;
    CoroutineHandle dismantleRoutine_;
    CoroutineHandle counterRoutine_;
    bool started_ = false;
};

// The station's core room panel; it has no behaviour of its own.
class CorePanel : public BaseUI {};

// Opens the core screen of the loaded scene on the equipped core; false (logged) when it was not built. The
// station's core room and the expedition set-up's core button call it.
class TrainCorePanel {
public:
    static bool Show();
};

// Builds the screen (inactive until shown) on the scene's root canvas.
void BuildTrainCoreScreens(Scene& scene);

}  // namespace rh
