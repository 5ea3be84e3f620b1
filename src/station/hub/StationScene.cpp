#include "station/hub/StationScene.h"

#include <string>

#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "framework/ui/UIPanel.h"
#include "station/hub/TrainStation.h"

namespace rh {

namespace {

// Far from every battle map, so that the station camera sees the station only.
constexpr Vector3 STATION_ORIGIN{0, 0, -3000};
constexpr float VIEW_HALF_HEIGHT = 10.0f;
constexpr int SPOT_COUNT = 6;
constexpr Color GROUND{0.18f, 0.2f, 0.24f, 1.0f};
constexpr Color PLATFORM{0.42f, 0.42f, 0.46f, 1.0f};
constexpr Color RAIL{0.55f, 0.45f, 0.35f, 1.0f};
constexpr Color TRAIN_HEAD{0.85f, 0.25f, 0.2f, 1.0f};
constexpr Color WAGON{0.6f, 0.42f, 0.25f, 1.0f};
constexpr std::array<Color, 4> ROOM_COLORS = {Color(0.3f, 0.55f, 0.35f, 1), Color(0.55f, 0.35f, 0.3f, 1),
                                              Color(0.35f, 0.4f, 0.6f, 1), Color(0.5f, 0.35f, 0.6f, 1)};

GameObject* At(const std::string& name, Transform* parent, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(position);
    return go;
}

ShapeVisual* Box(GameObject& go, Color color, Vector2 size, int order) {
    ShapeVisual* s = ShapeVisual::Add(go, VisualShape::Rectangle, color, size, order);
    s->scaleWithObject = false;
    return s;
}

}  // namespace

bool TrainStation::isShown() const {
    const Camera* c = camera.Get();
    return c && c->enabled();
}

Transform* TrainStation::GetModeRoomTransform(TrainStationMode mode) const {
    const size_t i = static_cast<size_t>(mode);
    return i < modeTrans.size() ? modeTrans[i] : nullptr;
}

void TrainStation::Show(bool shown) {
    if (Camera* c = camera.Get()) c->SetEnabled(shown);
    if (lightsRunning_) {
        StopCoroutine(lights_);
        lightsRunning_ = false;
    }
    trainMove.Kill();
    if (!shown) return;
    lights_ = StartCoroutine(CoLightUpSpot());
    lightsRunning_ = true;
    Transform* t = train;
    if (!t) return;
    auto place = [t](Vector3 p) { t->SetPosition(p); };
    t->SetPosition(startPos);
    // In, a stop, out, a pause; and again from the start.
    trainMove = Tween::NewSequence()
                    .Append(Tween::Value(startPos, middlePos, moveTime, place).SetEase(Ease::InOutSine))
                    .AppendInterval(waitTime)
                    .Append(Tween::Value(middlePos, endPos, moveTime, place).SetEase(Ease::InOutSine))
                    .AppendInterval(moveInterval)
                    .SetLoops(-1, LoopType::Restart)
                    .SetLink(LifeToken());
}

Coroutine TrainStation::CoLightUpSpot() {
    while (true) {
        for (const Ref<ShapeVisual>& spot : spots) {
            if (ShapeVisual* s = spot.Get()) s->color = Random::Range(0, 2) == 1 ? YELLOW_SPOT : RED_SPOT;
            co_await WaitForSeconds{SPOT_SECONDS};
        }
        if (spots.empty()) co_await WaitForSeconds{SPOT_SECONDS};
    }
}

void TrainStation::OnDestroy() {
    trainMove.Kill();
}

TrainStation* BuildStationScene(RectTransform& page, const std::array<StationRoom*, 4>& rooms) {
    GameObject* root = At("TrainStationScene", nullptr, STATION_ORIGIN);
    auto* station = root->AddComponent<TrainStation>();

    GameObject* cameraObject = GameObject::Create("StationCamera", &root->transform());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->isMainCamera = true;
    camera->orthographic = true;
    camera->orthographicSize = VIEW_HALF_HEIGHT;
    cameraObject->transform().SetRotation(Quaternion::Euler(60.0f, 0.0f, 0.0f));
    cameraObject->transform().SetPosition(STATION_ORIGIN - cameraObject->transform().forward() * camera->focusDistance);
    camera->SetEnabled(false);
    station->camera = camera;

    WorldProjection view;
    if (!WorldProjection::FromCamera(*camera, {CANVAS_WIDTH, CANVAS_HEIGHT}, view)) return station;
    auto ground = [&view](Vector2 canvas) { return view.ToWorld(canvas); };
    const Vector2 centre = page.CanvasCenter();

    Box(*At("Ground", &root->transform(), STATION_ORIGIN), GROUND, {40, 40}, world_layer::GROUND);

    // The platform and the track through the middle of the station, between the two rows of rooms.
    float trackY = centre.y;
    RectTransform* upper = rooms[0] ? rooms[0]->GetComponent<RectTransform>() : nullptr;
    RectTransform* lower = rooms[2] ? rooms[2]->GetComponent<RectTransform>() : nullptr;
    if (upper && lower) trackY = (upper->CanvasRect().yMax() + lower->CanvasRect().yMin()) * 0.5f;
    const Vector3 trackMiddle = ground({centre.x, trackY});
    Box(*At("Platform", &root->transform(), trackMiddle), PLATFORM, {30, 1.2f}, world_layer::GROUND + 1);
    LineVisual::Add(*At("Track", &root->transform(), trackMiddle), {{-15, 0, 0}, {15, 0, 0}}, false, RAIL, 0.25f,
                    world_layer::TRACK);
    for (int i = 0; i < SPOT_COUNT; ++i) {
        const float x = (static_cast<float>(i) - (SPOT_COUNT - 1) * 0.5f) * 1.6f;
        GameObject* spot = At("Spot" + std::to_string(i), &root->transform(), trackMiddle + Vector3{x, 0, -0.45f});
        ShapeVisual* light =
            ShapeVisual::Add(*spot, VisualShape::Circle, TrainStation::RED_SPOT, {0.22f, 0.22f}, world_layer::EFFECT);
        light->scaleWithObject = false;
        station->spots.emplace_back(light);
    }

    // The train: a head and two wagons, driving east through the station.
    GameObject* train = At("StationTrain", &root->transform(), trackMiddle);
    Box(*At("Head", &train->transform(), trackMiddle + Vector3{1.6f, 0, 0}), TRAIN_HEAD, {1.4f, 0.5f},
        world_layer::UNIT);
    for (int k = 0; k < 2; ++k)
        Box(*At("Wagon", &train->transform(), trackMiddle + Vector3{-1.5f * static_cast<float>(k), 0, 0}), WAGON,
            {1.3f, 0.5f}, world_layer::UNIT);
    station->train = &train->transform();
    station->startPos = trackMiddle + Vector3{-12, 0, 0};
    station->middlePos = trackMiddle;
    station->endPos = trackMiddle + Vector3{12, 0, 0};

    // Each room a building under its button; the button itself only takes the press.
    for (size_t i = 0; i < rooms.size(); ++i) {
        StationRoom* room = rooms[i];
        RectTransform* rect = room ? room->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        const Rect r = rect->CanvasRect();
        GameObject* building = At(room->gameObject()->name() + "Room", &root->transform(), ground(r.center()));
        ShapeVisual* body =
            Box(*building, ROOM_COLORS[i], {r.width / view.scale, r.height / view.scale}, world_layer::STRUCTURE);
        body->outline = 3.0f;
        body->outlineColor = {0.9f, 0.9f, 0.9f, 1.0f};
        station->modeTrans[i] = &building->transform();
        if (auto* image = room->GetComponent<Image>()) image->color.a = 0.0f;
    }

    // The page is the window onto the station: its own backdrop goes.
    if (auto* backdrop = page.gameObject()->GetComponent<Image>()) backdrop->color.a = 0.0f;

    // The station shows while its page is open.
    if (auto* panel = page.gameObject()->GetComponent<UIPanel>()) {
        const Ref<TrainStation> self(station);
        panel->OnInAnimationsStart.AddListener([self] {
            if (!self) return;
            self->Show(true);
            if (CameraController* cameras = CameraController::Instance()) cameras->SetCameraRender(false);
        });
        panel->OnOutAnimationsStart.AddListener([self] {
            if (!self || !self->isShown()) return;
            self->Show(false);
            if (CameraController* cameras = CameraController::Instance()) cameras->SetCameraRender(true);
        });
    }
    return station;
}

}  // namespace rh
