/*
 * Creates the battle's panels under the scene's root canvas, each with a fixed drawing layer.
 */
#include "battle/BattlePanels.h"

#include "battle/InBattlePanel.h"
#include "battle/LevelMissionPanel.h"
#include "battle/LosePanel.h"
#include "battle/WagonLimitPanel.h"
#include "battle/WinPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/ShowRewardedPanel.h"

namespace rh {

void BattlePanels::Build(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        // The name alone is not enough: a root called "Canvas" without the component is passed
        // over. Only the first match gets the panels.
        if (root->name() == "Canvas" && root->GetComponent<Canvas>()) {
            Build(root->GetComponent<RectTransform>());
            return;
        }
    }
    Log::Error("Battle panels: the scene has no canvas; the battle runs without its panels");
}

void BattlePanels::Build(RectTransform* canvas) {
    if (!canvas) return;
    InBattlePanel::Create(canvas, HUD_ORDER);
    LevelMissionPanel::Create(canvas, MISSION_ORDER);
    WagonLimitPanel::Create(canvas, WAGON_LIMIT_ORDER);
    // Win and lose share a layer, above the wagon-limit pop-up and below the reward pop-up, which
    // can thus cover either.
    WinPanel::Create(canvas, RESULT_ORDER);
    LosePanel::Create(canvas, RESULT_ORDER);
    ShowRewardedPanel::Create(canvas, REWARD_ORDER);
}

}  // namespace rh
