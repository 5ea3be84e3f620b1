#pragma once
// The two offers of an Expedition run, each once per run and each for a rewarded advertisement: more fuel when
// every head has run dry, and more waves after the last regular wave. Declining either shows the run's result.
// An advertisement that does not pay changes nothing: the offer stays open.
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class Button;
class LanguageChangeEvent;
class Text;

class ExpeditionOfferPanel : public BaseUI {
public:
    Ref<Text> descriptionTxt;
    Ref<Button> adsButton;
    Ref<Button> closeButton;

    // Writes the description and shows the offer.
    void SetInfoAndShow();
    void OnAdsClick();
    void OnCloseClick();
    // The description in the current language.
    std::string Description() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual const char* DescriptionWord() const = 0;
    virtual int DescriptionValue() const = 0;
    virtual const char* Placement() const = 0;
    // The run's answer to a paid advertisement; false when the run has no such hook.
    virtual bool RunRewardedAction() const = 0;

private:
    void OnLanguageChange(LanguageChangeEvent& e);
    void WriteDescription();
};

class ExpeditionFuelOffer : public ExpeditionOfferPanel {
protected:
    const char* DescriptionWord() const override { return "ExtraFuel_Desc"; }
    int DescriptionValue() const override;
    const char* Placement() const override { return "expedition_fuel_extra"; }
    bool RunRewardedAction() const override;
};

class ExpeditionExtraWaveOffer : public ExpeditionOfferPanel {
protected:
    const char* DescriptionWord() const override { return "Expedition_ExtraWaveDesc"; }
    int DescriptionValue() const override;
    const char* Placement() const override { return "expedition_extra_wave"; }
    bool RunRewardedAction() const override;
};

}  // namespace rh
