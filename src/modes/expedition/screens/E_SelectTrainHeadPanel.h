#pragma once
// The Expedition's head selection: one choice slot per train head, the selected-head slots that the player's
// progress has opened, and the bonus steps that the chosen heads add to the run's new core (the first chosen
// head takes step 1, the second step 2, ...). Entering hands the chosen heads to the run, has the run's
// temporary core built with the summed bonuses and starts the mode.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/BaseUI.h"
#include "modes/expedition/screens/ExpeditionHeadChoice.h"

namespace rh {

class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollView;
class Text;
class TrainHeadInfo;

// A choice slot was pressed: add (useStatus 1) or remove (-1) the head it shows.
class OnE_SelectTrainHeadEvent : public GameEvent {
public:
    int trainHeadId = -1;
    int trainHeadIIndex = -1;
    int useStatus = 1;
};

class E_SlotChooseTrainHead : public Component {
public:
    Ref<Button> buttonSelect;
    Ref<GameObject> iconSelected;
    Ref<GameObject> iconLock;
    Ref<Image> iconTrainHead;
    Ref<Image> bgTrainHead;
    Ref<Image> circleBgTrainHead;
    Ref<Text> textFuelDuration;
    int tempId = -1;
    int useStatus = 1;  // 1: the next press adds the head, -1: it removes it
    int slotIndex = 0;  // its place among the choice slots
    OnE_SelectTrainHeadEvent selectEvent;

    void SetInfo(const TrainHeadInfo& info);
    void OnChooseBtnClicked();
    // The slot's head was added or removed.
    void ToggleSelected();
};

class E_SlotSelectedTrainHead : public Component {
public:
    Ref<GameObject> groupLock;
    Ref<GameObject> groupTrainHead;
    Ref<Image> iconTrainHead;
    Ref<Image> bg;
    Ref<Image> circleBg;
    Ref<Text> textFuel;
    Ref<Text> textUnlockInfo;
    std::string lockSprite;

    // `head` is null for an empty slot.
    void SetInfo(bool unlocked, const std::string& unlockText, const TrainHeadInfo* head);
};

class E_BonusProcessSelectTrainHead : public Component {
public:
    Ref<Text> bonusType;
    Color colorAble{1, 1, 1, 1};
    Color colorNotAble{0.5f, 0.5f, 0.5f, 1};
    Ref<GameObject> groupBonus;
    Ref<Image> thisImage;
    std::string enableArrow;
    std::string disableArrow;
    Ref<GameObject> shine;

    void SetInfo(const ExpeditionScreenTables::BonusStep* step, bool active);
    bool IsActive() const { return active_; }

private:
    bool active_ = false;
};

class E_SelectTrainHeadPanel : public BaseUI {
public:
    // Choice slots: the ones built, and a builder for more when the head table outgrows them.
    std::vector<Ref<E_SlotChooseTrainHead>> slotChooseTrainHeadList;
    std::function<E_SlotChooseTrainHead*(int index)> slotTemplate;
    std::vector<Ref<E_SlotSelectedTrainHead>> slotSelectedTrainHeadList;
    std::vector<Ref<E_BonusProcessSelectTrainHead>> bonusProcessSelectTrainHeadList;
    int numberBonusCore = 0;
    expedition_heads::HeadSelection selection;  // choice-slot indexes and head ids, in the order chosen
    int crCoreRarityBonus = 0;
    int crCoreLevelBonus = 0;
    Ref<Button> btnEnterMode;
    Ref<Button> btnClose;
    Ref<Button> btnManageCore;
    Ref<ScrollView> scrollRect;
    int slotSelectedAble = 0;
    Ref<GameObject> groupWarning;
    int curLevel = 1;

    void SetInfoAndShow(int level);
    // The bonus sums of a quick sweep: {rarity, level}.
    std::pair<int, int> PrepareToSweep();
    void EnterExpeditionMode();
    void CloseThisPanel() { Hide(); }
    void ClickManageCore();

    void Reload();
    void RefreshSelectedSlots();
    void RefreshBonusSteps();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSelectTrainHead(OnE_SelectTrainHeadEvent& e);
    ExpeditionScreenTables tables_;
};

}  // namespace rh
