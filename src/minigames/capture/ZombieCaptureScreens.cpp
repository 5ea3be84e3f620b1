/*
 * Gives the shared energy mini-game panels their Zombie Capture parts, and builds those panels
 * together with the mode's controller. The panels keep no link to the controller: they ask
 * ZombieCaptureController::Current() when they need it and cope with getting none. Profile change
 * events drive the in-game bar, while SetInfo fills the end screen, whose overrides then credit
 * zombie DNA, account for energy and hand over to the tutorials. BuildZombieCaptureScreens must
 * run on a scene that already has its battle controller and root canvas, and it also points the
 * station's hooks at the result.
 */
#include "minigames/capture/ZombieCaptureScreens.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/IapOfferManager.h"
#include "liveops/shop/OfferPanels.h"
#include "minigames/ZombieCaptureProfile.h"
#include "minigames/capture/ZombieCaptureController.h"
#include "minigames/capture/ZombieCaptureTutorialSupPanel.h"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "modes/common/ModePanels.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/PopupBuilder.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "station/hub/StationHooks.h"

namespace rh {

// ---- in-game bar ----

EnergyMinigame* ZombieCaptureInGamePanel::Minigame() const {
    return ZombieCaptureController::Current();
}

// Without a player profile the bar shows zero instead of failing.
BigInteger ZombieCaptureInGamePanel::CurrencyAmount() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->currentZombieDNA : BigInteger(0);
}

// Energy and DNA changes both redraw the whole bar through SetInfo; the replenishing event only
// updates the refill countdown.
void ZombieCaptureInGamePanel::ListenToModeEvents() {
    EventManager& events = EventManager::Instance();
    events.AddListener(this, &ZombieCaptureInGamePanel::OnEnergyChanged);
    events.AddListener(this, &ZombieCaptureInGamePanel::OnZombieDnaChanged);
    events.AddListener(this, &ZombieCaptureInGamePanel::OnEnergy_Replenishing);
}

// ---- end screen ----

EnergyMinigame* ZombieCaptureEndGamePanel::Minigame() const {
    return ZombieCaptureController::Current();
}

// Win and lose views are switched from the same flag, so one shows exactly when the other is
// hidden. The reward and the count are written in both cases: 7 captured of 21 gives "7/21".
void ZombieCaptureEndGamePanel::SetInfo(bool isVictory, int captured, int total, const BigInteger& amount) {
    if (panelWin) panelWin->SetActive(isVictory);
    if (panelLose) panelLose->SetActive(!isVictory);
    ShowReward(amount);
    if (textZombieCapturedCount) textZombieCapturedCount->SetText(fmt::format("{}/{}", captured, total));
    // The level is over: the first-time guide goes.
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (tutorial && !tutorial->isCompleteZombieLab) {
        if (auto* guide = FindModePanel<ZombieCaptureTutorialSupPanel>(); guide && guide->IsVisible()) guide->Hide();
    }
}

void ZombieCaptureEndGamePanel::CreditReward(const BigInteger& amount) {
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->AddZombieDNA(amount);
}

// The base step runs first, so the out-of-energy check after it sees the profile as that step left
// it. The package offer is looked at only after this check, which may change what the profile says
// is due.
void ZombieCaptureEndGamePanel::ConsumeEnergy() {
    MinigameEndGamePanel::ConsumeEnergy();
    ZombieCaptureProfile* profile = GameManager::Profile<ZombieCaptureProfile>();
    if (!profile) return;
    profile->TryUpdateOutOfEnergyTimeToShowOfferExtraEnergy();
    const GameConfig* config = GameManager::Data<GameConfig>();
    // The offer needs both the profile's flag and the config switch. Nothing in this method clears
    // the flag, so leaving early here or below does not use up the offer.
    if (!profile->requireShowOfferZCPackage || !config || !config->enableOfferPackageZombieCapture) return;
    if (!IapOfferManager::selfOpeningOffers) {
        Log::Info("The Zombie Capture package offer is due; self-opening offers are off");
        return;
    }
    // Closing the offer clears the flag.
    if (auto* offer = FindModePanel<OfferZombieCapturePanel>()) offer->ShowThisPanel();
}

// Reports the claim to a running first-visit tutorial before anything else, because the lab
// tutorial started further down would otherwise be the running one when RunningTutorial() is
// asked.
void ZombieCaptureEndGamePanel::AfterClaim() {
    // The first visit's tutorial ends with the claim of its first win, before the lab's tutorial starts.
    if (ScreenHooks::RunningTutorial() == ZombieCaptureController::FIRST_VISIT_TUTORIAL)
        DoingTutorialEvent::Trigger(EventTutorialTrigger::ClaimZombieCaptureWin);
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (tutorial && !tutorial->isCompleteZombieLab) {
        // The mode is left before the lab tutorial starts. With no controller there is no mode to
        // leave, and the tutorial starts all the same.
        if (ZombieCaptureController* controller = ZombieCaptureController::Current()) controller->GotoNormalMode();
        ScreenHooks::StartTutorial("FirstTimeZombieLabUpgrade");
    }
}

// The end screen is closed before the controller is asked for a new level, so whatever
// TryStartLevel shows does not appear under it.
void ZombieCaptureEndGamePanel::OnRetry_Clicked() {
    Hide();
    if (ZombieCaptureController* controller = ZombieCaptureController::Current()) controller->TryStartLevel();
}

// ---- building ----

namespace {

using main_screen::ImageNode;

void BuildInGamePanel(RectTransform* canvas) {
    RectTransform* root = minigame_ui::InGamePanelRoot(canvas, "ZombieCaptureInGamePanel");
    auto* panel = root->gameObject()->AddComponent<ZombieCaptureInGamePanel>();
    minigame_ui::FillInGamePanel(
        root, panel, {"ZombieDNA", Color(0.4f, 0.9f, 1, 1), "ZombieCapture_Back", "ZombieCapture_AddEnergy"});
}

// The win view comes from the shared builder; the lose view is particular to this mode and is put
// together here. Both hang under the same root, and SetInfo picks between them.
void BuildEndGamePanel(RectTransform* canvas) {
    RectTransform* root = minigame_ui::EndGamePanelRoot(canvas, "ZombieCaptureEndGamePanel");
    auto* panel = root->gameObject()->AddComponent<ZombieCaptureEndGamePanel>();
    panel->adClaimMultiplier = 3;
    panel->adClaimPlacement = "zombie_capture_reward";
    panel->namesAdClaimPlacement = true;
    minigame_ui::FillWinView(root, panel, "ZombieCapture_Win", "DNAAmount");

    RectTransform* lose = ImageNode("Lose", root, minigame_ui::WINDOW, {0.5f, 0.5f}, {900, 900})->rectTransform();
    popup_ui::AddText(lose, "Title", {0.5f, 1}, {700, 100}, {0, -80}, "ZombieCapture_Lose", 60);
    // Created without text; SetInfo writes the count each time the screen is filled.
    panel->textZombieCapturedCount = popup_ui::AddText(lose, "Captured", {0.5f, 0.5f}, {500, 100}, {0, 100}, {}, 64);
    Button* retry = popup_ui::AddButton(lose, "RetryButton", {0.5f, 0}, {420, 140}, {0, 140}, minigame_ui::GREEN,
                                        "ZombieCapture_Retry");
    // The click handler holds a Ref and tests it on each press, so a press after the panel is gone
    // does nothing.
    Ref<ZombieCaptureEndGamePanel> ref(panel);
    retry->onClick.AddListener([ref] {
        if (ref) ref->OnRetry_Clicked();
    });
    panel->panelLose = lose->gameObject();
}

}  // namespace

// The controller and the screens are built independently: without a battle controller the error is
// logged and the panels are still made, which works because they look up the controller only when
// used. Without a canvas the function stops before the hooks are set.
void BuildZombieCaptureScreens(Scene& scene) {
    if (GameController* battle = minigame_ui::FindBattle(scene)) {
        GameObject* object = scene.CreateGameObject("ZombieCaptureController");
        auto* controller = object->AddComponent<ZombieCaptureController>();
        // The link is made in both directions, so the battle and the mode can each reach the
        // other.
        controller->gameController = battle;
        battle->zombieCaptureController = controller;
    } else {
        Log::Error("Zombie Capture: the scene has no battle controller; the mode is not built");
    }
    RectTransform* canvas = minigame_ui::RootCanvas(scene);
    if (!canvas) {
        Log::Error("Zombie Capture: the scene has no root canvas; its screens are not built");
        return;
    }
    BuildInGamePanel(canvas);
    BuildZombieCaptureGuide(canvas);
    BuildEndGamePanel(canvas);
    MinigameExtraEnergyPanel* energy = minigame_ui::BuildExtraEnergyPanel(canvas);
    // The station's Zombie Capture room enters the mode and offers energy here.
    StationHooks::enterZombieCapture = [] { ZombieCaptureController::LoadGameMode(); };
    // The hook is global and can outlast this scene's pop-up, hence the Ref tested at call time.
    // Building another scene's screens replaces both hooks.
    Ref<MinigameExtraEnergyPanel> energyRef(energy);
    StationHooks::showZombieCaptureEnergyOffer = [energyRef] {
        if (energyRef) energyRef->SetInfoAndShow(GameMode::ZombieCapture);
    };
}

}  // namespace rh
