/*
 * Fills the pop-up with the configured length of one double speed and, on the activate button,
 * hands over to the speed manager, whose success callback hides the pop-up.
 */
#include "battle/GameSpeedPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "battle/GameSpeedManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"

namespace rh {

void GameSpeedPanel::Awake() {
    BaseUI::Awake();
    // Both listeners test this Ref first, so a click that comes after the panel is gone does
    // nothing.
    Ref<GameSpeedPanel> self(this);
    if (Button* b = activateBtn.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnActivateClick();
        });
    if (Button* b = closeBtn.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnCloseClicked();
        });
}

std::string GameSpeedPanel::AffectiveTimeText(float minutes) {
    // A NaN or infinite setting reads as 0 minutes.
    if (!std::isfinite(minutes)) minutes = 0;
    return fmt::format(fmt::runtime(AFFECTIVE_TIME_FORMAT), minutes);
}

void GameSpeedPanel::SetInfo() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    // Without a loaded configuration the text shows the default of a fresh GameConfig.
    const float minutes = config ? config->x2GameSpeedTimeInMinutes : GameConfig().x2GameSpeedTimeInMinutes;
    if (Text* t = affectiveTimeTxt.Get()) t->SetText(AffectiveTimeText(minutes));
    Show();
}

void GameSpeedPanel::OnActivateClick() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    GameSpeedManager* speed = services ? services->GameSpeedManager.get() : nullptr;
    if (!speed) {
        Log::Error("GameSpeedPanel: no game speed manager; the double speed cannot start");
        return;
    }
    // The video outlasts this call, and the panel may be destroyed before it ends.
    Ref<GameSpeedPanel> self(this);
    speed->ActivateX2SpeedByAds([self] {
        if (self) self->Hide();
    });
}

}  // namespace rh
