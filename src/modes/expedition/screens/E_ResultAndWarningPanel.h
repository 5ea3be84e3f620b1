#pragma once
// The end of an Expedition run and its give-up warning, on one panel.
// - Warning (the in-battle give-up button): continue the run, or give up (the new core is stored and the run ends).
// - Result: the new core with its bonuses and option lines; OK stores it and ends the run (a quick sweep only
//   stores it), and a rewarded advertisement raises its rarity once more before the same.
// Each opening answers once: a second press while the panel fades out does nothing.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class Button;
class E_ItemCoreBonusLine;
class GameObject;
class Image;
class Text;

class E_ResultAndWarningPanel : public BaseUI {
public:
    Ref<Image> newCoreIcon;
    Ref<GameObject> groupWarning;
    Ref<GameObject> groupResult;
    Ref<Text> valueBaseBonusAttack;
    Ref<Text> valueBaseBonusGold;
    std::vector<Ref<E_ItemCoreBonusLine>> listBonus;
    // Makes option line `index` when the core has more lines than the panel.
    std::function<E_ItemCoreBonusLine*(int index)> lineTemplate;
    Ref<GameObject> rarityUpBtn;
    Ref<Image> rarityUpCoreIcon;
    bool isSweep = false;

    Ref<Button> continueButton;
    Ref<Button> giveUpButton;
    Ref<Button> okButton;
    Ref<Button> rarityUpButton;

    void SetInfoAndShow(bool isResult, bool isSweep);
    void ContinueClicked();
    void OnGiveUpClicked();
    void OnOkeClicked();
    void OnOfferRarityUpClicked();
    void HideThisPanel() { Hide(); }

    // This opening has been answered (a button acted).
    bool Answered() const { return answered_; }

protected:
    void Awake() override;

private:
    // Stores the run's core, ends the run unless a sweep, and hides.
    void StoreAndFinish(bool isWin, bool endRun);
    bool answered_ = true;
};

}  // namespace rh
