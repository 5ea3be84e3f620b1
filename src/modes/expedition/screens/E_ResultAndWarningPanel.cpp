/*
 * Shows the run's pending train core, either as a give-up warning or as the result, and carries
 * out the player's answer. SetInfoAndShow fills the widgets and clears answered_; the first answer
 * sets it, so further clicks do nothing until the panel is set up again. Giving up and accepting
 * both store the core before the finish hook runs, while continuing leaves it pending. Accepting a
 * sweep's result stores the core without calling that hook.
 */
#include "modes/expedition/screens/E_ResultAndWarningPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "modes/expedition/E_ItemCoreBonusLine.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/TutorialProfile.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreData.h"

namespace rh {

namespace {

constexpr int LEGENDARY = static_cast<int>(ItemTier::Legendary);

// Null when the service manager or its core manager does not exist, so each caller checks before
// use.
TrainCoreManager* Cores() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->TrainCoreManager.get() : nullptr;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// A null sprite clears the image, so an icon from an earlier showing does not stay.
void SetSprite(const Ref<Image>& image, const std::string* sprite) {
    if (Image* i = image.Get()) i->sprite = sprite ? *sprite : std::string();
}

void MarkChooseTutorialDone() {
    if (TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>())
        tutorial->isCompleteChooseCoreOption = true;
}

}  // namespace

void E_ResultAndWarningPanel::Awake() {
    BaseUI::Awake();
    if (Button* b = continueButton.Get()) b->onClick.AddListener([this] { ContinueClicked(); });
    if (Button* b = giveUpButton.Get()) b->onClick.AddListener([this] { OnGiveUpClicked(); });
    if (Button* b = okButton.Get()) b->onClick.AddListener([this] { OnOkeClicked(); });
    if (Button* b = rarityUpButton.Get()) b->onClick.AddListener([this] { OnOfferRarityUpClicked(); });
}

void E_ResultAndWarningPanel::SetInfoAndShow(bool isResult, bool sweep) {
    isSweep = sweep;
    answered_ = false;
    SetShown(groupWarning, !isResult);
    SetShown(groupResult, isResult);

    const TrainCoreManager* cores = Cores();
    const auto* core = cores && cores->TempNewCore() ? &*cores->TempNewCore() : nullptr;
    // The panel still opens without a core, with rarity 0, bonuses of +0% and no bonus lines, so
    // the buttons can still be answered.
    if (!core) Log::Error("E_ResultAndWarningPanel: the run has no new core to show");
    const int rarity = core ? static_cast<int>(core->Rarity) : 0;
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (sprites) SetSprite(newCoreIcon, sprites->GetIconTrainCoreSprite(rarity, false));
    const TrainCoreData* table = GameManager::Data<TrainCoreData>();
    int attack = 0;
    int gold = 0;
    if (core && table) {
        attack = table->GetFinalBonus(core->Rarity, core->Level, BonusStatsType::Attack, core->Rank);
        gold = table->GetFinalBonus(core->Rarity, core->Level, BonusStatsType::GoldBonus, core->Rank);
    }
    if (Text* t = valueBaseBonusAttack.Get()) t->SetText("+" + std::to_string(attack) + "%");
    if (Text* t = valueBaseBonusGold.Get()) t->SetText("+" + std::to_string(gold) + "%");

    const std::vector<int> lines = core ? core->BonusLineId : std::vector<int>{};
    // Lines made for an earlier core are reused and the list never shrinks: with 2 made and 4
    // needed, the template is called with 2 and 3.
    while (listBonus.size() < lines.size() && lineTemplate) {
        E_ItemCoreBonusLine* made = lineTemplate(static_cast<int>(listBonus.size()));
        // Without this break a template that returns null would keep the loop running, since the
        // list would not grow.
        if (!made) break;
        listBonus.emplace_back(made);
    }
    for (size_t i = 0; i < listBonus.size(); ++i) {
        E_ItemCoreBonusLine* line = listBonus[i].Get();
        if (!line) continue;
        // Leftover lines are hidden: with 4 made and a core of 2, those at index 2 and 3 go
        // inactive.
        const bool shown = i < lines.size();
        line->gameObject()->SetActive(shown);
        if (shown) line->SetInfoItem(lines[i]);
    }

    if (isResult) {
        const bool canRise = cores && cores->CanOfferRarityUp();
        SetShown(rarityUpBtn, canRise);
        // The offer previews the next tier up, capped at Legendary so the sprite lookup never goes
        // past it.
        if (canRise && sprites)
            SetSprite(rarityUpCoreIcon, sprites->GetIconTrainCoreSprite(std::min(rarity + 1, LEGENDARY), false));
    }
    Show();
}

// Stores nothing; a missing hook is logged and the panel still closes.
void E_ResultAndWarningPanel::ContinueClicked() {
    if (answered_) return;
    answered_ = true;
    ExpeditionRunHooks& run = GetExpeditionRunHooks();
    if (run.continueBattle) {
        run.continueBattle();
    } else {
        Log::Error("E_ResultAndWarningPanel: the run has no continueBattle hook");
    }
    Hide();
}

// The core is stored first because finishing leaves the run. A missing manager or hook is logged
// and the other step still goes ahead.
void E_ResultAndWarningPanel::StoreAndFinish(bool isWin, bool endRun) {
    if (TrainCoreManager* cores = Cores()) {
        cores->CompleteNewCore();
    } else {
        Log::Error("E_ResultAndWarningPanel: no train core manager; the new core is not stored");
    }
    if (endRun) {
        ExpeditionRunHooks& run = GetExpeditionRunHooks();
        if (run.finishBattle) {
            run.finishBattle(isWin);
        } else {
            Log::Error("E_ResultAndWarningPanel: the run has no finishBattle hook");
        }
    }
}

void E_ResultAndWarningPanel::OnGiveUpClicked() {
    if (answered_) return;
    answered_ = true;
    StoreAndFinish(false, true);
    MarkChooseTutorialDone();
    Hide();
}

void E_ResultAndWarningPanel::OnOkeClicked() {
    if (answered_) return;
    answered_ = true;
    // A sweep played no battle, so endRun is false for it and the finish hook is left alone.
    StoreAndFinish(true, !isSweep);
    MarkChooseTutorialDone();
    Hide();
}

void E_ResultAndWarningPanel::OnOfferRarityUpClicked() {
    // Only checked here, not set: the reward may never come, and the other buttons must keep
    // working until it does.
    if (answered_) return;
    AdManager* ads = AdManager::ExistingInstance();
    if (!ads) {
        Log::Error("E_ResultAndWarningPanel: no advertisement service; no rarity offer");
        return;
    }
    // The callback can run after the panel is gone, so it holds a Ref and looks the panel up again
    // instead of capturing this.
    Ref<E_ResultAndWarningPanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            E_ResultAndWarningPanel* panel = self.Get();
            // Another button may have answered while the advertisement was open; checking again
            // keeps the core from being stored twice.
            if (!panel || panel->answered_) return;
            panel->answered_ = true;
            // The rarity must rise while the core is still the pending one, so this comes before
            // StoreAndFinish.
            if (TrainCoreManager* cores = Cores()) cores->RarityUpCrTempCore();
            panel->StoreAndFinish(true, !panel->isSweep);
            panel->Hide();
            TrackingExtension::TrackRewardComplete("upgrade_core_rarity_in_result");
        },
        nullptr, "");
}

}  // namespace rh
