#pragma once
// The pick after a cleared Expedition wave: three option cards for the run's new core, drawn by the train-core
// manager from the wave's options. Rewarded advertisements reroll the cards (only options above grade 1 then),
// a limited number of times per pick. Taking a card applies it to the core, and the pick closes and runs its
// close action (the next wave, or the next pick of a quick sweep).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/BaseUI.h"
#include "modes/expedition/ExpeditionData.h"

namespace rh {

class Button;
class GameObject;
class Image;
class Text;

// A card was taken.
class ChooseTrainCoreOption : public GameEvent {};

class E_ItemOfferOptionTrainCore : public Component {
public:
    static constexpr float TURN_SECONDS = 0.3f;

    Ref<Image> bg;
    Ref<Image> icon;
    Ref<Text> typeOption;
    Ref<Text> valueOption;
    std::vector<Ref<Image>> listStartIcon;
    Ref<GameObject> rerollEffect;
    int idOption = -1;
    Ref<Button> thisBtn;
    ChooseTrainCoreOption chooseTrainCoreOption;
    Ref<GameObject> rareEffect;
    Ref<GameObject> epicEffect;

    void SetInfo(const CoreOptionData& option);
    void ChooseThisOption();
    bool IsTurning() const { return turnLeft_ > 0; }

    // The localised name of an option kind (empty for an unknown kind).
    static std::string OptionName(CoreOptionType type);
    // "+<value>%", the value in its shortest decimal form; a rarity step reads "+<value>" without "%".
    static std::string OptionValueText(const CoreOptionData& option);
    // Fills the first `grade` stars and greys the rest.
    static void ShowGrade(const std::vector<Ref<Image>>& stars, int grade);

protected:
    void Awake() override;
    void Update() override;

private:
    float turnLeft_ = 0;  // real seconds of the turn-in still to run
};

class E_SelectecNewCoreOptionPanel : public BaseUI {
public:
    std::vector<Ref<E_ItemOfferOptionTrainCore>> coreOptionList;
    Ref<Image> coreBg;
    Ref<Image> coreIcon;
    std::vector<CoreOptionData> rawCoreData;
    std::function<void()> onCloseAction;
    int rerollTimeremaining = 0;
    Ref<Text> textRerollTimeRemaining;
    Ref<Button> rerollBtn;

    void SetInfoAndShow(const std::vector<CoreOptionData>& options, std::function<void()> onClose);
    void RerollOption();
    // Hides the pick, then runs its close action once.
    void Close();
    void HideThisPanel() { Hide(); }

    // The configured rerolls of one pick.
    static int ConfiguredRerolls();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnChooseTrainCoreOption(ChooseTrainCoreOption& e);
    void FillCards(const std::vector<CoreOptionData>& drawn);
    void RefreshRerollButton();

    bool closeNextFrame_ = false;
    long closeAfterFrame_ = 0;
};

}  // namespace rh
