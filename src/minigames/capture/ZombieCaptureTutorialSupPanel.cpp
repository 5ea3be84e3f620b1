/*
 * Runs the first-level guide by placing markers over the zombies and walking a pointing hand along
 * them. SetInfosAndShow resets the state and starts the show, OnShowFinish projects the zombies'
 * world positions onto the canvas and points at the first, and each tile-left event then goes to
 * UpdatePosClickZombie, which decides whether the hand moves. The flags in crClickZombiePos and
 * the count placed_ are shared by these steps: a set flag means the hand need not go to that
 * marker any more, and no index at or above placed_ is ever pointed at.
 */
#include "minigames/capture/ZombieCaptureTutorialSupPanel.h"

#include <algorithm>
#include <string>

#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "minigames/MinigameEnergyEvents.h"
#include "minigames/energy/MinigameScreens.h"
#include "shell/MainScreen.h"
#include "shell/PopupBuilder.h"

namespace rh {

namespace {
constexpr float HAND_OFFSET_Y = -70.0f;  // the hand's fingertip rests on the marker
constexpr float HAND_TAP_DISTANCE = 24.0f;
// Time for one direction; down and up again takes 0.8 s.
constexpr float HAND_TAP_SECONDS = 0.4f;

// Prefers the battle's own camera and falls back to the main one when there is no controller or it
// holds no camera.
Camera* ViewCamera() {
    if (CameraController* controller = CameraController::Instance())
        if (Camera* camera = controller->mainCamera.Get()) return camera;
    return Camera::Main();
}
}  // namespace

// Listening lasts from start to destruction, also while the guide is hidden, so the handler itself
// checks that the guide is showing.
void ZombieCaptureTutorialSupPanel::Start() {
    BaseUI::Start();
    EventManager::Instance().AddListener(this, &ZombieCaptureTutorialSupPanel::UpdatePosClickZombie);
}

// Ends the listening and the endless tween, since both would go on calling into this panel or its
// hand.
void ZombieCaptureTutorialSupPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
    thisSequence.Kill();
}

// Everything is reset before Show(), and waitingToPlace_ is set first, so OnShowFinish finds it
// even if the show ends at once. With placed_ at 0, taps made during the opening animation are
// ignored.
void ZombieCaptureTutorialSupPanel::SetInfosAndShow(std::vector<Vector3> listZombie) {
    thisListZombie = std::move(listZombie);
    pointed_ = -1;
    placed_ = 0;
    crClickZombiePos.assign(listtype_1.size(), false);
    for (RectTransform* marker : listtype_1)
        if (marker) marker->gameObject()->SetActive(false);
    if (handTransform) handTransform->gameObject()->SetActive(false);
    waitingToPlace_ = true;
    Show();
}

void ZombieCaptureTutorialSupPanel::OnShowFinish() {
    // Placement happens once per SetInfosAndShow; any other end of the in-animation leaves markers
    // and hand alone.
    if (!waitingToPlace_) return;
    waitingToPlace_ = false;
    // Left to right, so that the markers follow the board's columns.
    std::vector<Vector3> positions = thisListZombie;
    // Sorts a copy, so thisListZombie stays in spawn order.
    std::stable_sort(positions.begin(), positions.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    WorldProjection view;
    Camera* camera = ViewCamera();
    const bool projects =
        camera && thisPanel && WorldProjection::FromCamera(*camera, {CANVAS_WIDTH, CANVAS_HEIGHT}, view);
    if (!projects) Log::Warning("Zombie Capture guide: no camera to place the markers with");
    size_t next = 0;
    for (const Vector3& at : positions) {
        // Zombies beyond the number of markers go without one: with 3 markers, a fourth position
        // ends the loop.
        if (!projects || next >= listtype_1.size()) break;
        RectTransform* marker = listtype_1[next];
        if (!marker) continue;
        // World position to canvas coordinates, then to the panel's local space, in which the
        // marker is anchored.
        marker->anchoredPosition = thisPanel->CanvasToLocal(view.ToCanvas(at));
        marker->gameObject()->SetActive(true);
        ++next;
    }
    placed_ = static_cast<int>(next);
    crClickZombiePos.assign(listtype_1.size(), false);
    // The first marker counts as done as soon as the hand points at it, so the search after its
    // tap begins with the next one. If no marker was placed, the call below just hides the hand.
    if (!crClickZombiePos.empty()) crClickZombiePos[0] = true;
    UpdatePosZombieNeedClick(0);
    alreadyShow = true;
}

// The running tween is killed first, because it loops without end and would keep pulling the hand
// back to the old marker. Any order outside 0 to placed_ - 1 hides the hand; callers pass -1 for
// that.
void ZombieCaptureTutorialSupPanel::UpdatePosZombieNeedClick(int order) {
    thisSequence.Kill();
    thisSequence = {};
    RectTransform* hand = handTransform;
    if (!hand || order < 0 || order >= placed_ || !listtype_1[static_cast<size_t>(order)]) {
        if (hand) hand->gameObject()->SetActive(false);
        pointed_ = -1;
        return;
    }
    // For a marker at (100, 50) the hand starts at (100, -20) and swings to (100, 4) and back.
    const Vector2 target = listtype_1[static_cast<size_t>(order)]->anchoredPosition + Vector2{0, HAND_OFFSET_Y};
    hand->anchoredPosition = target;
    hand->gameObject()->SetActive(true);
    pointed_ = order;
    // The lambdas hold the bare hand pointer, so the tween is linked to the hand object's life and
    // must not run past it.
    thisSequence =
        Tween::To([hand] { return hand->anchoredPosition; }, [hand](Vector2 p) { hand->anchoredPosition = p; },
                  target + Vector2{0, HAND_TAP_DISTANCE}, HAND_TAP_SECONDS)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true)
            .SetLink(hand->gameObject()->LifeToken());
}

// With three markers the flags start as 1,0,0. A tap in column 3 sets the last flag and leaves the
// hand where it is; a tap in column 1 then finds marker 1 unset, flags it and moves the hand
// there; a tap in column 2 finds none left and hides the hand.
void ZombieCaptureTutorialSupPanel::UpdatePosClickZombie(MoveZombieCaptureTile& e) {
    if (!alreadyShow || !IsVisible()) return;
    const int marker = e.posY - 1;  // column c carries marker c - 1
    if (marker < 0 || marker >= placed_ || marker >= static_cast<int>(crClickZombiePos.size())) return;
    if (!crClickZombiePos[static_cast<size_t>(marker)]) {
        // Tapped ahead of the hand: the hand passes it over later.
        crClickZombiePos[static_cast<size_t>(marker)] = true;
        return;
    }
    // Reached when the tapped marker was already flagged: the leftmost unflagged one is next.
    for (int i = 0; i < placed_; ++i) {
        if (crClickZombiePos[static_cast<size_t>(i)]) continue;
        crClickZombiePos[static_cast<size_t>(i)] = true;
        UpdatePosZombieNeedClick(i);
        return;
    }
    UpdatePosZombieNeedClick(-1);
}

// Clearing waitingToPlace_ cancels a placement still pending when the guide is hidden during its
// opening animation.
void ZombieCaptureTutorialSupPanel::OnHide() {
    thisSequence.Kill();
    thisSequence = {};
    waitingToPlace_ = false;
}

// Builds the guide one layer above the HUD, with markers and hand inactive until OnShowFinish
// places them.
void BuildZombieCaptureGuide(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("ZombieCaptureTutorialSupPanel", canvas);
    root->Stretch();
    Canvas::AddLayer(root, minigame_ui::HUD_ORDER + 1);
    main_screen::MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<ZombieCaptureTutorialSupPanel>();
    panel->thisPanel = root;
    for (int i = 0; i < ZombieCaptureTutorialSupPanel::MARKER_COUNT; ++i) {
        RectTransform* marker = popup_ui::Node("Marker" + std::to_string(i), root, {0.5f, 0.5f}, {130, 130});
        popup_ui::AddImage(marker, Color(1.0f, 0.95f, 0.6f, 0.3f), false);
        marker->gameObject()->SetActive(false);
        // Pushed in creation order, so Marker0 is index 0 and, after the sort by x, stands on the
        // leftmost zombie.
        panel->listtype_1.push_back(marker);
    }
    RectTransform* hand = popup_ui::Node("Hand", root, {0.5f, 0.5f}, {110, 110});
    popup_ui::AddImage(hand, Color(1, 0.85f, 0.7f, 1), false, "tutorial_hand");
    hand->gameObject()->SetActive(false);
    panel->handTransform = hand;
}

}  // namespace rh
