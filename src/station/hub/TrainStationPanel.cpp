/*
 * Shows the station's world as a picture on the tab page and converts between the two spaces in
 * both directions. RefreshStationImage fits the picture above the banner and has the station make
 * a texture of that size; the labels and masks are then placed by projecting the buildings through
 * the station camera. A tap takes the opposite way, from canvas point through viewport to world
 * point, and clicks the room button found there. The in and out animations switch rendering
 * between the station's camera and the battle's, and taps are ignored while the station's camera
 * is off.
 */
#include "station/hub/TrainStationPanel.h"

#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "framework/events/EventManager.h"
#include "framework/input/SpriteButton.h"
#include "framework/input/WorldPointerTrigger.h"
#include "framework/ui/LoadingUI.h"
#include "framework/ui/RectangleUtils.h"
#include "liveops/ShopEvents.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/UIMainManager.h"
#include "station/hub/StationScene.h"

namespace rh {

namespace {

bool LoadingShown() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    LoadingUI* loading = ui ? ui->GetPanel<LoadingUI>() : nullptr;
    return loading && loading->IsLoading();
}

RectTransform* RectOf(const Ref<RawImage>& image) {
    RawImage* i = image.Get();
    return i ? i->rectTransform() : nullptr;
}

// The on-screen size of a building's footprint through the picture.
Vector2 FootprintOnScreen(const TrainStationPanel& panel, const Transform& building) {
    const ShapeVisual* body = building.gameObject()->GetComponent<ShapeVisual>();
    if (!body) return {};
    const Vector3 c = building.position();
    const Vector2 a = panel.ScreenPointOf(c + Vector3{-body->size.x * 0.5f, 0, -body->size.y * 0.5f});
    const Vector2 b = panel.ScreenPointOf(c + Vector3{body->size.x * 0.5f, 0, body->size.y * 0.5f});
    return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

void TrainStationPanel::Start() {
    MainTabPage::Start();
    RefreshStationImage();
    EventManager::Instance().AddListener(this, &TrainStationPanel::OnBannerAdsChange);
}

void TrainStationPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void TrainStationPanel::OnBannerAdsChange(BannerAdsChangeEvent&) {
    RefreshStationImage();
}

// The inset must be set before the width and height are read, or the texture would be made for the
// old rectangle. The masks' parent gets the same inset to keep its centre on the picture's centre.
// Whether the station was shown is noted before SetInfo, since that replaces the picture.
void TrainStationPanel::RefreshStationImage() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const float bottom = config && config->showBannerAds ? BANNER_BOTTOM : 0.0f;
    RectTransform* rect = RectOf(stationRenderImg);
    if (rect) RectangleUtils::SetBottom(*rect, bottom);
    if (RectTransform* masks = tutImgParent.Get()) RectangleUtils::SetBottom(*masks, bottom);
    TrainStation* station = trainStation.Get();
    if (!station || !rect) {
        Log::Error("Station page: no station or no picture; the station is not shown");
        return;
    }
    const bool wasShown = station->isShown();
    station->SetInfo(rect->Width(), rect->Height());
    stationRenderImg->texture = station->renderTexture;
    // A new picture while the page is open: the camera, switched off with the old one, draws the new one.
    if (wasShown) station->Show(true);
    PlaceRoomLabels();
}

// Viewport coordinates run from 0 to 1 with y up, so y is flipped for the canvas. With the picture
// at (0, 100) and 1000 by 1500 in size, viewport (0.25, 0.8) becomes (250, 400). Without a camera
// or picture the result is (0, 0).
Vector2 TrainStationPanel::ScreenPointOf(Vector3 world) const {
    const TrainStation* station = trainStation.Get();
    const Camera* camera = station ? station->GetCamera() : nullptr;
    const RectTransform* rect = RectOf(stationRenderImg);
    if (!camera || !rect) return {};
    const Vector3 v = camera->WorldToViewportPoint(world);
    const Rect r = rect->CanvasRect();
    return {r.x + v.x * r.width, r.y + (1.0f - v.y) * r.height};
}

Vector2 TrainStationPanel::RoomScreenPoint(TrainStationMode mode) const {
    const TrainStation* station = trainStation.Get();
    const Transform* room = station ? station->GetModeRoomTransform(mode) : nullptr;
    return room ? ScreenPointOf(room->position()) : Vector2{};
}

void TrainStationPanel::PlaceRoomLabels() {
    const TrainStation* station = trainStation.Get();
    const RectTransform* page = GetComponent<RectTransform>();
    if (!station || !page) return;
    for (size_t i = 0; i < roomLabels.size(); ++i) {
        RectTransform* label = roomLabels[i].Get();
        const Transform* room = station->modeTrans[i];
        if (!label || !room) continue;
        // ScreenPointOf answers in canvas units, so the point is brought into the page's own space
        // before it is used as a position.
        label->anchoredPosition = page->CanvasToLocal(ScreenPointOf(room->position()));
        label->sizeDelta = FootprintOnScreen(*this, *room);
    }
}

void TrainStationPanel::PlaceTutorialMasks() {
    const TrainStation* station = trainStation.Get();
    const Camera* camera = station ? station->GetCamera() : nullptr;
    const RectTransform* rect = RectOf(stationRenderImg);
    if (!camera || !rect) return;
    const float w = rect->Width(), h = rect->Height();
    for (size_t i = 0; i < tutorialMaskRects.size(); ++i) {
        RectTransform* mask = tutorialMaskRects[i].Get();
        const Transform* room = station->modeTrans[i];
        if (!mask || !room) continue;
        const Vector3 v = camera->WorldToViewportPoint(room->position());
        // Measured from the picture's centre with y up, so no flip is needed: in a picture of 1000
        // by 1500, viewport (0.25, 0.8) gives (-250, 450).
        mask->anchoredPosition = {v.x * w - w * 0.5f, v.y * h - h * 0.5f};
        mask->sizeDelta = FootprintOnScreen(*this, *room);
    }
}

Coroutine TrainStationPanel::PlaceMasksAtEndOfFrame() {
    co_await WaitForEndOfFrame{};
    PlaceTutorialMasks();
}

void TrainStationPanel::OnInAnimationStart() {
    MainTabPage::OnInAnimationStart();
    if (TrainStation* station = trainStation.Get()) station->Show(true);
    if (CameraController* cameras = CameraController::Instance()) cameras->SetCameraRender(false);
}

void TrainStationPanel::OnInAnimationFinish() {
    MainTabPage::OnInAnimationFinish();
    StartCoroutine(PlaceMasksAtEndOfFrame());
}

void TrainStationPanel::OnOutAnimationStart() {
    MainTabPage::OnOutAnimationStart();
    TrainStation* station = trainStation.Get();
    // Guards against an out animation for a page that was not open: the battle camera is turned
    // back on only when the station was really showing.
    if (!station || !station->isShown()) return;
    station->Show(false);
    if (CameraController* cameras = CameraController::Instance()) cameras->SetCameraRender(true);
}

// Taps are dropped while the station's camera is off or a loading screen is up. The layer mask
// limits the search to room colliders, and a hit counts only if it has a SpriteButton with a
// trigger. worldPoint is updated even when the tap hits no room.
void TrainStationPanel::OnPointerDown(const PointerData& eventData) {
    TrainStation* station = trainStation.Get();
    const Camera* camera = station ? station->GetCamera() : nullptr;
    if (!camera || !camera->enabled() || LoadingShown()) return;
    const RectTransform* rect = RectOf(stationRenderImg);
    if (!rect) return;
    const float w = rect->Width(), h = rect->Height();
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes,
    // before the divisions below.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        Log::Warningf("Station page: the picture has no size ({} x {}); the tap goes nowhere", w, h);
        return;
    }
    // A point that cannot be brought into the picture's rectangle is taken as it is.
    Vector2 local = eventData.position;
    rect->TryCanvasToLocal(eventData.position, local);
    // The reverse of the mask placement: local (-250, 450) in a 1000 by 1500 picture gives
    // viewport (0.25, 0.8).
    const Vector3 viewport{(local.x + w * 0.5f) / w, (local.y + h * 0.5f) / h, 0.0f};
    worldPoint = camera->ViewportToWorldPoint(viewport);
    Collider* hit = Physics2D::OverlapPoint(TrainStation::TapPlanePoint(worldPoint), TrainStation::ROOM_LAYER_MASK);
    SpriteButton* button = hit ? hit->GetComponent<SpriteButton>() : nullptr;
    WorldPointerTrigger* trigger = button ? button->Trigger() : nullptr;
    if (!trigger) return;
    Finger finger;
    finger.index = eventData.fingerId;
    finger.position = eventData.position;
    finger.startPosition = eventData.pressPosition;
    trigger->Click(finger);
}

void StationTapRelay::OnPointerDown(const PointerData& eventData) {
    if (TrainStationPanel* p = panel.Get()) p->OnPointerDown(eventData);
}

}  // namespace rh
