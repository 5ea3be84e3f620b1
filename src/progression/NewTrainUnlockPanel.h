#pragma once
// The pop-up that presents a newly unlocked train head, or a head offered as the first-purchase reward:
// its name and picture in the colour of its rarity, one star per tier, the bonus it brings and its skill.
// Heads asked for while it shows wait their turn and show, oldest first, as it closes.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class GameObject;
class Image;
class Text;

class NewTrainUnlockPanel : public BaseUI {
public:
    Ref<GameObject> imageOriginalTitle;
    Ref<GameObject> imageFirstTimeIAPTitle;
    Ref<Text> trainHeadName;
    Ref<Image> trainHeadIcon;
    Ref<Image> rarityBg;
    Ref<Text> rarityTitle;
    std::vector<Ref<GameObject>> starRarityList;
    Ref<Text> ownedEffectDetail;
    Ref<GameObject> groupSkillTrainHead;
    Ref<Image> skillTrainHeadIcon;
    Ref<Text> skillTrainHeadTitle;
    Ref<Text> skillTrainHeadDes;
    Ref<GameObject> uiVFXShinyRarity;
    std::deque<std::pair<int, bool>> queueShowing;

    // Shows the head at once, replacing what shows; a head without info closes the pop-up instead (which
    // brings the next queued head, if any).
    void SetInfosAndShow(int id, bool isReward);
    // Shows at once while hidden; otherwise the head waits its turn.
    void EnqueueSetInfoAndShow(int id, bool isReward);
    // The close button: hides, then shows the oldest waiting head.
    void CloseThisPanel();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace rh
