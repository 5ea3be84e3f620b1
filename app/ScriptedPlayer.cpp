#include "ScriptedPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace rh {

const std::vector<std::string>& ScriptedPlayer::PopUpButtons() {
    static const std::vector<std::string> paths = {};
    return paths;
}

const std::vector<std::string>& ScriptedPlayer::UpgradeButtons() {
    static const std::vector<std::string> paths = {
        "Canvas/UpgradeTrainPanel/MergeWagon/Button",
        "Canvas/UpgradeTrainPanel/BuyWagon/Button",
        "Canvas/UpgradeTrainPanel/AttackBonus/Button",
        "Canvas/UpgradeTrainPanel/GoldBonus/Button",
    };
    return paths;
}

bool ScriptedPlayer::PressFirst(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        Vector2 centre;
        std::string why;
        if (!Ui::FindPressPoint(path, centre, why)) continue;
        const GameObject* node = Ui::Find(path);
        const Selectable* control = node ? node->GetComponent<Selectable>() : nullptr;
        if (control && !control->IsInteractable()) continue;
        Input::QueueDown(0, centre);
        fingerDown_ = true;
        fingerAt_ = centre;
        ++presses_;
        return true;
    }
    return false;
}

void ScriptedPlayer::AfterFrame(float unscaledDelta) {
    if (fingerDown_) {
        // The finger comes up on the next frame: a tap.
        Input::QueueUp(0, fingerAt_);
        fingerDown_ = false;
        return;
    }
    sinceLook_ += unscaledDelta;
    if (sinceLook_ < LOOK_INTERVAL) return;
    sinceLook_ = 0.0f;
    if (PressFirst(PopUpButtons())) return;
    PressFirst(UpgradeButtons());
}

}  // namespace rh
