/*
 * Fills one dialog for whichever mode opens it and turns its buttons into a run, an advertisement
 * or a sweep. SetInfo must run before the clicks: it stores the mode, its controller and the list
 * row, and sets curLevel, which the arrows then move and both the run and the sweep use. Keys and
 * rewards are read from the controller whenever the dialog is filled, so after a key is spent it
 * has to be filled again. Starting a run goes through GoToExtraMode, also after an advertisement.
 */
#include "modes/common/ExtraModeInfoPanel.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/BigInteger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/GameExtension.h"
#include "framework/utils/NumberConverter.h"
#include "modes/IExtraModeController.h"
#include "modes/common/BossRaidPanel.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "modes/expedition/ExpeditionModeController.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/GameManager.h"
#include "shell/ScreenHooks.h"
#include "shell/SpriteCollection.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {
// Amounts from this value up are shortened: 9998 is written in full, 9999 already goes through the
// number converter.
constexpr int FULL_NUMBER_BELOW = 9999;

void SetShown(const Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(shown);
}
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}
void SetActive(const Ref<Button>& button, bool active) {
    if (Button* b = button.Get()) b->SetInteractable(active);
}

// Decides whether StartExtraMode still has a tutorial step to report. A missing profile, or a mode
// without a flag here, counts as complete, so the run then starts with no trigger.
bool ModeTutorialComplete(GameMode mode) {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (!tutorial) return true;
    switch (mode) {
        case GameMode::BossHunt:
            return tutorial->isCompleteBossHunt;
        case GameMode::Expedition:
            return tutorial->isCompleteExpedition;
        case GameMode::RescueCitizen:
            return tutorial->isCompleteRescue;
        default:
            return true;
    }
}
}  // namespace

std::string ExtraModeInfoPanel::RewardText(GameMode mode, const BigInteger& amount) {
    // Tested before the mode, so a large Expedition amount loses its prefix: 12 becomes "Lv 12",
    // while 12000 becomes the short number alone.
    if (amount >= BigInteger(FULL_NUMBER_BELOW)) return NumberConverter::ToStringN0(amount, NumberLengthType::Short);
    if (mode == GameMode::Expedition) return fmt::format("Lv {}", amount.ToString());
    return amount.ToString();
}

void ExtraModeInfoPanel::SetInfo(GameMode mode, ExtraModeUiItem* item) {
    gameMode = mode;
    GameController* battle = GameController::ExistingInstance();
    extraModeController = battle ? battle->GetExtraModeController(mode) : nullptr;
    extraModeUiItem = item;
    IExtraModeController* controller = extraModeController;
    // The dialog is not shown in this case, but the mode and the row are already stored; the click
    // methods test the controller themselves.
    if (!controller) {
        Log::Errorf("ExtraModeInfoPanel: no controller for mode {}", static_cast<int>(mode));
        return;
    }
    // Has to be set before RefreshLevelInfo, which writes this level and sets the arrows by it.
    curLevel = controller->GetMaxLevel();
    if (Text* title = titleTxt.Get()) title->SetText(GameExtension::ToName(mode));
    if (Image* icon = keyIcon.Get()) {
        const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
        if (const std::string* sprite = sprites ? sprites->GetExtraModeKey(mode) : nullptr) icon->sprite = *sprite;
    }
    RefreshLevelInfo();

    const bool hasKey = controller->HasKey();
    // The same dialog serves one opening after another, so each branch sets the groups and buttons
    // both ways. Enter is also made clickable again here, because an earlier opening without keys
    // or advertisements may have left it disabled.
    if (hasKey) {
        SetShown(enterBut, true);
        SetActive(enterBut, true);
        SetShown(keyGroup, true);
        SetShown(watchAdsBut, false);
        SetShown(adsGroup, false);
    } else {
        SetShown(enterBut, false);
        SetShown(keyGroup, false);
        SetShown(watchAdsBut, true);
        SetShown(adsGroup, true);
        // With neither a key nor an advertisement to be had, the disabled enter button takes the
        // place of the advertisement button, so the player sees a start that cannot be pressed and
        // not an empty space.
        if (!controller->CanWatchAdsForKey()) {
            SetShown(watchAdsBut, false);
            SetShown(enterBut, true);
            SetActive(enterBut, false);
        }
    }
    if (Text* keys = keyTxt.Get())
        keys->SetText(fmt::format("{} / {}", controller->GetKeyCount(), controller->GetMaxKey()));
    // A lowered allowance (remote configuration) never shows a negative count left.
    const int adsLeft = std::max(0, controller->GetAdsMax() - controller->GetAdsWatchedCount());
    if (Text* ads = adsTxt.Get()) ads->SetText(fmt::format("{}/{}", adsLeft, controller->GetAdsMax()));
    const std::string running = ScreenHooks::RunningTutorial();
    // While one of these three tutorials runs, the close button is taken away so that the player
    // cannot leave the dialog with it.
    SetShown(closeBut, !(running == "Expedition" || running == "BossHunt" || running == "FirstTimeRescue"));
    // The Expedition shares the Boss Hunt group; a mode outside these three shows neither group.
    SetShown(groupBossHunt, mode == GameMode::BossHunt || mode == GameMode::Expedition);
    SetShown(groupRescue, mode == GameMode::RescueCitizen);
    Show();
}

void ExtraModeInfoPanel::RefreshLevelInfo() {
    IExtraModeController* controller = extraModeController;
    if (!controller) return;
    const std::string level = std::to_string(curLevel);
    if (Text* t = levelTxt.Get()) t->SetText(level);
    if (Text* t = levelTxt2.Get()) t->SetText(level);
    if (auto rewards = controller->GetLevelRewards(curLevel); rewards && !rewards->empty()) {
        // The dialog has room for one reward, so just the first entry of the level's rewards is
        // shown. With no rewards the icon and the text keep what they had.
        const auto& [type, amount] = *rewards->begin();
        if (Image* icon = rewardIcon.Get()) {
            const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
            if (const std::string* sprite = sprites ? sprites->GetItemRewardIconSprite(type) : nullptr)
                icon->sprite = *sprite;
        }
        // For a mode other than these three, an amount below FULL_NUMBER_BELOW leaves the label as
        // it is.
        const bool writes = gameMode == GameMode::BossHunt || gameMode == GameMode::RescueCitizen ||
                            gameMode == GameMode::Expedition || amount >= BigInteger(FULL_NUMBER_BELOW);
        if (Text* reward = rewardTxt.Get(); reward && writes) reward->SetText(RewardText(gameMode, amount));
    }
    const int maxLevel = controller->GetMaxLevel();
    // With a highest level of 5 the dialog opens on 5: previous works, next and sweep do not. One
    // step back to 4 enables next, and sweep too if a key is held. With a highest level of 1 both
    // arrows are off.
    SetActive(previousLevelButGo, curLevel > 1);
    SetActive(nextLevelButGo, curLevel < maxLevel);
    SetActive(sweepBut, curLevel < maxLevel && controller->HasKey());
}

void ExtraModeInfoPanel::OnNextLevelClick() {
    if (!extraModeController) return;
    curLevel = std::min(curLevel + 1, extraModeController->GetMaxLevel());
    RefreshLevelInfo();
}

void ExtraModeInfoPanel::OnPreviousLevelClick() {
    curLevel = std::max(1, curLevel - 1);
    RefreshLevelInfo();
}

void ExtraModeInfoPanel::StartExtraMode() {
    // The key is tested again at the click because the button shows the count from when the dialog
    // was filled. It is not spent in this method.
    if (!extraModeController || !extraModeController->HasKey()) return;
    Hide();
    if (!ModeTutorialComplete(gameMode)) {
        ScreenHooks::CloseOtherPopups();
        switch (gameMode) {
            case GameMode::BossHunt:
                ScreenHooks::ReportTutorialTrigger("ChooseLevelBossHunt");
                break;
            case GameMode::Expedition:
                ScreenHooks::ReportTutorialTrigger("EnterSelectTrainForExpedition");
                break;
            case GameMode::RescueCitizen:
                ScreenHooks::ReportTutorialTrigger("EnterRescue");
                break;
            default:
                break;
        }
    }
    GoToExtraMode();
}

// Tests no key itself: StartExtraMode has done so before, and OnWatchAds has just added one. The
// Expedition returns on its own branch in either case, so StartExtraMode of the battle controller
// is never called for it from here.
void ExtraModeInfoPanel::GoToExtraMode() {
    GameController* battle = GameController::ExistingInstance();
    if (!battle) return;
    if (gameMode == GameMode::Expedition) {
        // The Expedition's train choice comes first; its screen starts the run.
        if (const auto& choose = GetExpeditionScreenHooks().showSelectTrainHeads) {
            choose(curLevel);
        } else if (auto* expedition = dynamic_cast<ExpeditionModeController*>(extraModeController)) {
            Log::Warning("ExtraModeInfoPanel: no Expedition head selection; the head in use sets out alone");
            expedition->EnterWithHeadInUse(curLevel);
        }
        return;
    }
    battle->StartExtraMode(gameMode, curLevel);
}

void ExtraModeInfoPanel::OnWatchAds() {
    IExtraModeController* controller = extraModeController;
    AdManager* ads = AdManager::ExistingInstance();
    if (!controller || !ads) return;
    // The mode and the controller are copied at the click, because the callback runs later and the
    // key has to go to the mode whose dialog offered the advertisement, whatever the members hold
    // by then.
    const GameMode mode = gameMode;
    ads->ShowRewardedVideo(
        [this, controller, mode] {
            controller->AddAdsKey();
            TrackingExtension::TrackRewardComplete(mode == GameMode::BossHunt        ? "get_key_boss_hunt"
                                                   : mode == GameMode::RescueCitizen ? "get_key_rescue_citizen"
                                                                                     : "");
            Hide();
            // The key is the player's either way; the run starts only in a battle (not between two levels).
            GameController* battle = GameController::ExistingInstance();
            if (battle && battle->state == GameState::Battle) {
                GoToExtraMode();
            } else {
                Log::Warning("ExtraModeInfoPanel: the advertisement ended between two levels; its key is kept");
                if (extraModeUiItem) extraModeUiItem->RefreshInfo();
            }
        },
        nullptr, "");
}

void ExtraModeInfoPanel::OnSweepClick() {
    IExtraModeController* controller = extraModeController;
    GameController* battle = GameController::ExistingInstance();
    // These tests stand before UseKey so that a key is not spent on a sweep that cannot take
    // place.
    if (!controller || !battle || battle->state != GameState::Battle) return;
    if (!controller->UseKey()) return;
    controller->QuickSweep(curLevel);
    // Refilled because the key count has changed: if that was the last key, the enter button gives
    // way to the advertisement. This also puts curLevel back to the highest level, so after
    // sweeping level 3 of 7 the dialog stands on 7 with the sweep disabled until the player steps
    // down again.
    SetInfo(gameMode, extraModeUiItem);
    if (extraModeUiItem) extraModeUiItem->RefreshInfo();
}

void ExtraModeInfoPanel::CloseThisPanel() {
    Hide();
}

}  // namespace rh
