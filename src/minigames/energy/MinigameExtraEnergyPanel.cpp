/*
 * Fills and runs a pop-up that trades a rewarded advertisement for mini-game energy.
 * SetInfoAndShow stores the mode, and the later steps use it to find the battle's controller for
 * that mode, which holds the advertisement allowance and books the grant. The controller is looked
 * up afresh at each use and never kept, so a battle that has gone is simply found missing. Both
 * ways of closing end in InvokeOnHideAction, so whoever opened the pop-up can go on from there.
 */
#include "minigames/energy/MinigameExtraEnergyPanel.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "minigames/capture/ZombieCaptureData.h"
#include "modes/IExtraModeController.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/GameManager.h"
#include "shell/ItemType.h"
#include "shell/SpriteCollection.h"

namespace rh {

namespace {
IExtraModeController* ModeController(GameMode mode) {
    GameController* battle = GameController::ExistingInstance();
    return battle ? battle->GetExtraModeController(mode) : nullptr;
}

// The free extra energy of one advertisement, from the mode's table.
int FreeExtraEnergy(GameMode mode) {
    // Only this mode reads its amount from a table, with 2 when the table is absent; any other
    // mode gets the fixed 1.
    if (mode == GameMode::ZombieCapture) {
        const ZombieCaptureData* data = GameManager::Data<ZombieCaptureData>();
        return data ? data->freeExtraEnergyEachTime : 2;
    }
    return 1;
}
}  // namespace

void MinigameExtraEnergyPanel::SetInfoAndShow(GameMode gameMode) {
    // The mode must be stored before PopulateUI, which picks the icon, the amount and the
    // controller from it.
    bonusEnergyForGameMode = gameMode;
    PopulateUI();
    Show();
}

void MinigameExtraEnergyPanel::PopulateUI() {
    const char* sprite = nullptr;
    ItemType icon = ItemType::CaptureEnergy;
    if (bonusEnergyForGameMode == GameMode::ZombieCapture) {
        sprite = "10";
    } else if (bonusEnergyForGameMode == GameMode::TrafficEscape) {
        sprite = "11";
        icon = ItemType::TrafficEscapeEnergy;
    } else {
        Log::Error("Unknown GameMode in MinigameExtraEnergyPanel");
        return;
    }
    if (textBonusEnergyCount)
        textBonusEnergyCount->SetText(fmt::format("Energy <sprite={}><color=#65F63D>+{}</color>", sprite,
                                                  FreeExtraEnergy(bonusEnergyForGameMode)));
    if (imageEnergyIcon) {
        const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
        if (const std::string* name = sprites ? sprites->GetItemRewardIconSprite(icon) : nullptr)
            imageEnergyIcon->sprite = *name;
    }
    IExtraModeController* controller = ModeController(bonusEnergyForGameMode);
    // Without a controller both counts are 0, so the text reads 0/0. With a maximum of 5 and 2
    // watched it reads 3/5: what is left, then the daily maximum.
    const int max = controller ? controller->GetAdsMax() : 0;
    const int watched = controller ? controller->GetAdsWatchedCount() : 0;
    if (textFreeExtraLeft)
        textFreeExtraLeft->SetText(fmt::format("{} ({}/{})", Localization::Get("Text_Free"), max - watched, max));
    if (buttonExtraEnergy) buttonExtraEnergy->SetInteractable(controller && controller->CanWatchAdsForKey());
}

void MinigameExtraEnergyPanel::OnButtonExtraEnergy_Clicked() {
    IExtraModeController* controller = ModeController(bonusEnergyForGameMode);
    // The allowance is asked again at the click, because the button's state dates from the last
    // PopulateUI.
    if (!controller || !controller->CanWatchAdsForKey()) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The reward callback may run after the panel is gone, so it holds a checked reference and its
    // own copy of the mode. The energy is granted first and does not depend on the panel; only the
    // screen steps and the tracking are skipped without it.
    Ref<MinigameExtraEnergyPanel> self(this);
    const GameMode mode = bonusEnergyForGameMode;
    ads->ShowRewardedVideo(
        [self, mode] {
            IExtraModeController* c = ModeController(mode);
            if (c) c->AddAdsKey();
            if (!self) return;
            self->PopulateUI();
            self->Hide();
            self->InvokeOnHideAction();
            self->TrackReward();
        },
        nullptr, "");
}

void MinigameExtraEnergyPanel::OnButtonClose_Clicked() {
    Hide();
    InvokeOnHideAction();
}

void MinigameExtraEnergyPanel::InvokeOnHideAction() {
    // The action is taken out and the member cleared before the call, so the action can set a new
    // onHide for the next showing without it being wiped here.
    std::function<void()> action = std::move(onHide);
    onHide = nullptr;
    if (action) action();
}

void MinigameExtraEnergyPanel::TrackReward() const {
    if (bonusEnergyForGameMode == GameMode::ZombieCapture) {
        TrackingExtension::TrackRewardComplete("zombie_capture_extra_energy");
    } else if (bonusEnergyForGameMode == GameMode::TrafficEscape) {
        TrackingExtension::TrackRewardComplete("traffic_escape_extra_energy");
    }
}

}  // namespace rh
