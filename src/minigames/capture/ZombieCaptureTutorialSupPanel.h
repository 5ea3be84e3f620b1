#pragma once
// Zombie Capture's first-time guide: over the first level's board (one zombie per column in a row) a marker
// stands on each zombie, left to right, and a hand points at the one to tap. A tap on the pointed zombie
// moves the hand on to the next zombie not yet pointed at or tapped; a zombie tapped ahead of the hand is
// passed over later; the hand goes when every marker is done. It takes no touches, so the board under it
// stays playable. Shown once per run, on the first level played before the tutorial is complete.
//
//   Canvas/ZombieCaptureTutorialSupPanel/Marker0.., .../Hand
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class MoveZombieCaptureTile;
class RectTransform;

class ZombieCaptureTutorialSupPanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr int MARKER_COUNT = 3;

    std::vector<RectTransform*> listtype_1;  // the markers
    RectTransform* handTransform = nullptr;
    RectTransform* thisPanel = nullptr;
    std::vector<bool> crClickZombiePos;   // per marker: already pointed at or tapped
    std::vector<Vector3> thisListZombie;  // the zombies' tile positions, in spawn order
    bool alreadyShow = false;
    TweenHandle thisSequence;  // the hand's tap motion

    // Keeps the zombies' positions and shows the guide; the markers are placed when it has shown.
    void SetInfosAndShow(std::vector<Vector3> listZombie);
    void OnShowFinish();
    void OnHide();
    // A zombie left the board tile (row posX, column posY).
    void UpdatePosClickZombie(MoveZombieCaptureTile& e);
    void UpdatePosZombieNeedClick(int order);
    // The marker the hand points at; -1 while the hand is hidden.
    int PointedMarker() const { return pointed_; }
    // How many markers stand on a zombie.
    int PlacedMarkerCount() const { return placed_; }

    void OnInAnimationFinish() override { OnShowFinish(); }
    void OnOutAnimationStart() override { OnHide(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int pointed_ = -1;
    int placed_ = 0;
    bool waitingToPlace_ = false;
};

void BuildZombieCaptureGuide(RectTransform* canvas);

}  // namespace rh
