/*
 * Runs an offer from its text to the player's answer; a subclass supplies the word, the number,
 * the placement and the run's hook. SetInfoAndShow() writes the text and shows the panel. A paid
 * advertisement calls the run's hook, hides the panel and reports the placement, while declining
 * calls the screens' result hook and hides it. The hooks are looked up at the press or the reward,
 * so they must be set by then.
 */
#include "modes/expedition/screens/ExpeditionOffers.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "modes/expedition/screens/ExpeditionHeadChoice.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/LanguagePanel.h"

namespace rh {

namespace {

// The word's "{0}" replaced by the value; a word without the mark is shown as it is.
std::string FillValue(std::string text, int value) {
    // Only the first mark is replaced: "Restore {0}%" with 50 becomes "Restore 50%".
    const std::string mark = "{0}";
    const auto at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(value));
    return text;
}

}  // namespace

void ExpeditionOfferPanel::Awake() {
    BaseUI::Awake();
    EventManager::Instance().AddListener(this, &ExpeditionOfferPanel::OnLanguageChange);
    if (Button* b = adsButton.Get()) b->onClick.AddListener([this] { OnAdsClick(); });
    if (Button* b = closeButton.Get()) b->onClick.AddListener([this] { OnCloseClick(); });
}

void ExpeditionOfferPanel::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &ExpeditionOfferPanel::OnLanguageChange);
}

void ExpeditionOfferPanel::OnLanguageChange(LanguageChangeEvent&) {
    WriteDescription();
}

std::string ExpeditionOfferPanel::Description() const {
    return FillValue(Localization::Get(DescriptionWord()), DescriptionValue());
}

void ExpeditionOfferPanel::WriteDescription() {
    if (Text* t = descriptionTxt.Get()) t->SetText(Description());
}

void ExpeditionOfferPanel::SetInfoAndShow() {
    // Written here too: the language's start-up notice may have come before this panel existed.
    WriteDescription();
    Show();
}

void ExpeditionOfferPanel::OnAdsClick() {
    AdManager* ads = AdManager::ExistingInstance();
    if (!ads) {
        Log::Error("Expedition offer: no advertisement service; the offer stays");
        return;
    }
    // The reward arrives through a callback, and by then the panel may be gone or closed. The Ref
    // is checked for the first case and IsVisible() for the second, and either one ends the
    // callback with no reward action.
    Ref<ExpeditionOfferPanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            ExpeditionOfferPanel* panel = self.Get();
            if (!panel || !panel->IsVisible()) return;
            if (!panel->RunRewardedAction())
                Log::Errorf("Expedition offer: the run has no answer to the {} advertisement", panel->Placement());
            panel->Hide();
            TrackingExtension::TrackRewardComplete(panel->Placement());
        },
        nullptr, "");
}

void ExpeditionOfferPanel::OnCloseClick() {
    // A press on a hidden panel does nothing, so a second press cannot ask for the result again.
    if (!IsVisible()) return;
    ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
    if (screens.showResultAndWarning) {
        screens.showResultAndWarning(true, false);
    } else {
        Log::Error("Expedition offer: no result panel to show");
    }
    Hide();
}

// Read afresh at each call, so the text follows the tables in force when it is written.
int ExpeditionFuelOffer::DescriptionValue() const {
    return ExpeditionScreenTables::Current().offerExtraFuelPercent;
}

bool ExpeditionFuelOffer::RunRewardedAction() const {
    ExpeditionRunHooks& run = GetExpeditionRunHooks();
    if (!run.getExtraFuel) return false;
    run.getExtraFuel();
    return true;
}

int ExpeditionExtraWaveOffer::DescriptionValue() const {
    return ExpeditionScreenTables::Current().offerExtraWaveCount;
}

bool ExpeditionExtraWaveOffer::RunRewardedAction() const {
    ExpeditionRunHooks& run = GetExpeditionRunHooks();
    if (!run.continueWithExtraWave) return false;
    run.continueWithExtraWave();
    return true;
}

}  // namespace rh
