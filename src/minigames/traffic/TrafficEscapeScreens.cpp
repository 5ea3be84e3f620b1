/*
 * Builds the mode's controller, in-game bar and end screen into a gameplay scene and connects them
 * to the rest of the game. The panels find the controller through its Current() when they need it
 * and hold no pointer of their own. The bar refreshes from energy, chip and refill events and
 * polls the running tutorial; the end screen shows the result, credits chips to the player profile
 * and may send the player back to the normal mode after a claim. The hub reaches the mode through
 * two hooks set as the last build step.
 */
#include "minigames/traffic/TrafficEscapeScreens.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "minigames/traffic/TrafficEscapeController.h"
#include "modes/common/ModePanels.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/PopupBuilder.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "station/hub/StationHooks.h"

namespace rh {

// ---- in-game bar ----

EnergyMinigame* TrafficEscapeInGamePanel::Minigame() const {
    return TrafficEscapeController::Current();
}

BigInteger TrafficEscapeInGamePanel::CurrencyAmount() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->currentChip : BigInteger(0);
}

// Called from Update, so the state is compared first and SetActive runs only when the guide starts
// or ends.
void TrafficEscapeInGamePanel::CheckBlockForTut() {
    if (!blockForTut) return;
    const bool guided = ScreenHooks::RunningTutorial() == TUTORIAL;
    if (blockForTut->activeSelf() != guided) blockForTut->SetActive(guided);
}

// Energy and chip changes redraw the bar through SetInfo, while refill events update the timer
// display alone.
void TrafficEscapeInGamePanel::ListenToModeEvents() {
    EventManager& events = EventManager::Instance();
    events.AddListener(this, &TrafficEscapeInGamePanel::OnEnergyChanged);
    events.AddListener(this, &TrafficEscapeInGamePanel::OnChipChanged);
    events.AddListener(this, &TrafficEscapeInGamePanel::OnEnergy_Replenishing);
}

// ---- end screen ----

EnergyMinigame* TrafficEscapeEndGamePanel::Minigame() const {
    return TrafficEscapeController::Current();
}

// The reward and the count are written for a loss too; only the win view depends on isVictory.
// With 5 of 8 wagons gone the text reads "5/8".
void TrafficEscapeEndGamePanel::SetInfo(bool isVictory, int escaped, int total, const BigInteger& reward) {
    if (panelWin) panelWin->SetActive(isVictory);
    ShowReward(reward);
    if (textTrafficEscapedCount) textTrafficEscapedCount->SetText(fmt::format("{}/{}", escaped, total));
}

void TrafficEscapeEndGamePanel::CreditReward(const BigInteger& amount) {
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->AddChip(amount);
}

// Without a tutorial profile the tutorial counts as done, and the player stays in the mode.
void TrafficEscapeEndGamePanel::AfterClaim() {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (tutorial && !tutorial->isCompleteChipSocket) {
        if (TrafficEscapeController* controller = TrafficEscapeController::Current()) controller->GotoNormalMode();
    }
}

// ---- building ----

namespace {

void BuildInGamePanel(RectTransform* canvas) {
    RectTransform* root = minigame_ui::InGamePanelRoot(canvas, "TrafficEscapeInGamePanel");
    auto* panel = root->gameObject()->AddComponent<TrafficEscapeInGamePanel>();
    minigame_ui::FillInGamePanel(root, panel,
                                 {"Chips", Color(0.6f, 0.9f, 1, 1), "TrafficEscape_Back", "TrafficEscape_AddEnergy"});
    // Above the bar's buttons: clear, but it takes their touches.
    RectTransform* cover = popup_ui::Node("BlockForTut", root, {0.5f, 0.5f}, {0, 0});
    cover->Stretch();
    popup_ui::AddImage(cover, Color(0, 0, 0, 0), true);
    // Starts hidden; CheckBlockForTut shows it from the panel's own Update. The panel sits on the
    // parent node, so switching the cover off does not stop that polling.
    cover->gameObject()->SetActive(false);
    panel->blockForTut = cover->gameObject();
}

void BuildEndGamePanel(RectTransform* canvas) {
    RectTransform* root = minigame_ui::EndGamePanelRoot(canvas, "TrafficEscapeEndGamePanel");
    auto* panel = root->gameObject()->AddComponent<TrafficEscapeEndGamePanel>();
    panel->adClaimMultiplier = TrafficEscapeEndGamePanel::AD_CLAIM_MULTIPLIER;
    panel->adClaimPlacement = "traffic_escape_reward";
    RectTransform* win = minigame_ui::FillWinView(root, panel, "TrafficEscape_Win", "ChipAmount");
    // Placed under the win view, so the count is hidden along with it.
    panel->textTrafficEscapedCount = popup_ui::AddText(win, "EscapedCount", {0.5f, 0.5f}, {500, 80}, {0, 240}, {}, 48);
}

}  // namespace

// The two halves fail separately: without a battle controller the panels and hooks are still made,
// but without a root canvas the function ends before the panels and leaves the hooks as they were.
void BuildTrafficEscapeScreens(Scene& scene) {
    if (GameController* battle = minigame_ui::FindBattle(scene)) {
        GameObject* object = scene.CreateGameObject("TrafficEscapeController");
        auto* controller = object->AddComponent<TrafficEscapeController>();
        // The link goes both ways: the controller needs the battle it plays in, and the battle
        // reaches the mode through its own pointer.
        controller->gameController = battle;
        battle->trafficEscapeController = controller;
    } else {
        Log::Error("Traffic Escape: the scene has no battle controller; the mode is not built");
    }
    RectTransform* canvas = minigame_ui::RootCanvas(scene);
    if (!canvas) {
        Log::Error("Traffic Escape: the scene has no root canvas; its screens are not built");
        return;
    }
    BuildInGamePanel(canvas);
    BuildEndGamePanel(canvas);
    // The chip-socket hub's Traffic Escape entry enters the mode, or offers energy without any.
    StationHooks::enterTrafficEscape = [] { TrafficEscapeController::LoadGameMode(); };
    // The hooks capture nothing and look their targets up when called, so they hold no pointer
    // into this scene that could outlive it. If the pop-up is not found, the call does nothing.
    StationHooks::showTrafficEscapeEnergyOffer = [] {
        if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>()) popup->SetInfoAndShow(GameMode::TrafficEscape);
    };
}

}  // namespace rh
