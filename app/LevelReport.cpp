#include "LevelReport.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "battle/WinPanel.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/EventManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

LevelReport::LevelReport(std::FILE* out) : out_(out) {
    EventManager::Instance().AddListener<PostBattleEvent>(this, [this](PostBattleEvent& e) { OnPostBattle(e); });
}

LevelReport::~LevelReport() {
    EventManager::Instance().RemoveAllListeners(this);
}

void LevelReport::OnPostBattle(PostBattleEvent& e) {
    const GameController* controller = GameController::ExistingInstance();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    ++levelsFinished_;
    std::string train;
    if (controller && controller->train) {
        for (int level : controller->train->WagonLevels())
            train += (train.empty() ? "" : ",") + std::to_string(level);
    }
    fmt::print(out_, "{} {} in {:.1f} s, kills {}, gold {}, diamonds {}, train [{}]\n",
               controller ? controller->lastFinishedLevel : std::string("?"), e.isVictory ? "Win" : "Lose",
               controller ? controller->lastLevelSeconds : 0.0f, controller ? controller->killZombieCount : 0,
               player ? player->currentGold.ToString() : "?", player ? player->currentDiamond.ToString() : "?", train);
    std::fflush(out_);
}

void LevelReport::AfterFrame() {
    if (fingerDown_) {
        Input::QueueUp(0, fingerAt_);
        fingerDown_ = false;
        return;
    }
    if (!winPanel_) {
        // Looked up again only after the gameplay scene (re)loads.
        if (!GameController::ExistingInstance()) return;
        winPanel_ = SceneManager::FindObjectOfType<WinPanel>(true);
    }
    WinPanel* win = winPanel_.Get();
    if (!win || !win->IsVisible()) return;
    // Only what a person could press: the button shown, enabled, and on top at its centre.
    GameObject* node = Ui::Find(CLAIM_BUTTON);
    const Button* button = node ? node->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable() || !Ui::IsShown(node)) return;
    Ui::UpdateLayouts();
    const Vector2 centre = node->GetComponent<RectTransform>()->CanvasCenter();
    const Graphic* hit = Ui::Raycast(centre);
    if (!hit || !hit->transform().IsChildOf(&node->transform())) return;
    Input::QueueDown(0, centre);
    fingerDown_ = true;
    fingerAt_ = centre;
}

}  // namespace rh
