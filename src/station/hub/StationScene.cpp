#include "station/hub/StationScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WorldVisual.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "framework/input/SpriteButton.h"
#include "framework/input/WorldPointerTrigger.h"
#include "station/hub/TrainStation.h"

namespace rh {

namespace {

// Far from every battle map, so that the station camera sees the station only.
constexpr Vector3 STATION_ORIGIN{0, 0, -3000};
// World units from the middle of the picture to its top edge.
constexpr float VIEW_HALF_HEIGHT = 8.0f;
constexpr int SPOT_COUNT = 6;
// A room's building, and where the two rows of rooms stand on either side of the track.
constexpr Vector2 ROOM_SIZE{5.0f, 4.4f};
constexpr float ROOM_X = 2.8f;
constexpr float ROOM_ROW_Z = 3.3f;
// The play and advertisement buttons on the lower part of a building.
constexpr Vector2 BUTTON_SIZE{2.8f, 0.85f};
constexpr float BUTTON_Z = -1.45f;
// Tap areas: buttons lie nearer the viewer than the building they stand on.
constexpr float BUILDING_TAP_DEPTH = 0.0f;
constexpr float BUTTON_TAP_DEPTH = -1.0f;
constexpr Color GROUND{0.18f, 0.2f, 0.24f, 1.0f};
constexpr Color PLATFORM{0.42f, 0.42f, 0.46f, 1.0f};
constexpr Color RAIL{0.55f, 0.45f, 0.35f, 1.0f};
constexpr Color TRAIN_HEAD{0.85f, 0.25f, 0.2f, 1.0f};
constexpr Color WAGON{0.6f, 0.42f, 0.25f, 1.0f};
constexpr Color PLAY{0.3f, 0.7f, 0.35f, 1.0f};
constexpr Color ADS{0.35f, 0.6f, 0.95f, 1.0f};

struct RoomEntry {
    TrainStationMode mode;
    const char* name;
    Vector2 at;  // x across, z up the picture
    Color color;
};
constexpr std::array<RoomEntry, 4> ROOMS = {{
    {TrainStationMode::ZombieLab, "ZombieLabRoom", {-ROOM_X, ROOM_ROW_Z}, Color(0.3f, 0.55f, 0.35f, 1)},
    {TrainStationMode::ZombieCapture, "ZombieCaptureRoom", {ROOM_X, ROOM_ROW_Z}, Color(0.55f, 0.35f, 0.3f, 1)},
    {TrainStationMode::Core, "TrainCoreRoom", {-ROOM_X, -ROOM_ROW_Z}, Color(0.35f, 0.4f, 0.6f, 1)},
    {TrainStationMode::ChipSocket, "ChipSocketRoom", {ROOM_X, -ROOM_ROW_Z}, Color(0.5f, 0.35f, 0.6f, 1)},
}};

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

// A tap area over `size` of ground around the object's position, on the station's layer, whose clicks call
// `onClick` through the area's sprite button.
SpriteButton* TapArea(GameObject& over, Vector2 size, float depth, std::function<void()> onClick) {
    GameObject* area = GameObject::Create("Tap", &over.transform());
    area->SetLayer(TrainStation::ROOM_LAYER);
    const Vector2 plane = TrainStation::TapPlanePoint(over.transform().position());
    area->transform().SetPosition({plane.x, plane.y, depth});
    auto* collider = area->AddComponent<BoxCollider2D>();
    collider->size = size;
    auto* trigger = area->AddComponent<WorldPointerTrigger>();
    trigger->OnPointerClick.Add(area, [click = std::move(onClick)](const Finger&) { click(); });
    auto* button = area->AddComponent<SpriteButton>();
    button->transitionType = SpriteButtonTransition::None;
    button->eventTrigger = trigger;
    return button;
}

// A button on a building: a plate with its word, and a tap area of its own.
GameObject* WorldButton(const std::string& name, GameObject& building, Color color, const std::string& word,
                        std::function<void()> onClick) {
    GameObject* go = At(name, &building.transform(), building.transform().position() + Vector3{0, 0, BUTTON_Z});
    ShapeVisual* plate = Box(*go, color, BUTTON_SIZE, world_layer::UNIT);
    plate->outline = 2.0f;
    plate->outlineColor = Color(0.95f, 0.95f, 0.95f, 1);
    TextVisual* label = TextVisual::Add(*go, Localization::Get(word), 0.45f, Color::white());
    label->refresh = [label, word] { label->text = Localization::Get(word); };
    TapArea(*go, BUTTON_SIZE, BUTTON_TAP_DEPTH, std::move(onClick));
    return go;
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

StationRoom* TrainStation::GetRoom(TrainStationMode mode) const {
    const size_t i = static_cast<size_t>(mode);
    return i < rooms.size() ? rooms[i] : nullptr;
}

void TrainStation::SetInfo(float size_x, float size_y) {
    // Kept within what an int holds before it is truncated; the texture reports a size it cannot use.
    auto pixels = [](float v) {
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(RenderTexture::MAX_SIZE) + 1.0f));
    };
    // The picture it replaces is let go now: a texture left behind at every banner change would pile up.
    if (renderTexture) renderTexture->Release();
    renderTexture =
        std::make_shared<RenderTexture>(pixels(size_x), pixels(size_y), DEPTH_BITS, RenderTextureFormat::ARGB32);
    if (Camera* c = camera.Get()) {
        c->targetTexture = renderTexture;
    } else {
        Log::Error("Station: there is no station camera to draw the picture");
    }
    Show(false);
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
    if (Camera* c = camera.Get()) c->targetTexture.reset();
    if (renderTexture) renderTexture->Release();
}

TrainStation* BuildStationScene() {
    GameObject* root = At("TrainStationScene", nullptr, STATION_ORIGIN);
    auto* station = root->AddComponent<TrainStation>();

    GameObject* cameraObject = GameObject::Create("StationCamera", &root->transform());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = VIEW_HALF_HEIGHT;
    cameraObject->transform().SetRotation(Quaternion::Euler(60.0f, 0.0f, 0.0f));
    cameraObject->transform().SetPosition(STATION_ORIGIN - cameraObject->transform().forward() * camera->focusDistance);
    camera->SetEnabled(false);
    station->camera = camera;

    Box(*At("Ground", &root->transform(), STATION_ORIGIN), GROUND, {40, 40}, world_layer::GROUND);

    // The platform and the track through the middle of the station, between the two rows of rooms.
    const Vector3 trackMiddle = STATION_ORIGIN;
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

    // The rooms: a building that takes the taps on it with its play button, and on the Zombie Capture room an
    // advertisement button in the play button's place (one of the two shows at a time).
    for (size_t i = 0; i < ROOMS.size(); ++i) {
        const RoomEntry& entry = ROOMS[i];
        GameObject* building =
            At(entry.name, &root->transform(), STATION_ORIGIN + Vector3{entry.at.x, 0.0f, entry.at.y});
        ShapeVisual* body = Box(*building, entry.color, ROOM_SIZE, world_layer::STRUCTURE);
        body->outline = 3.0f;
        body->outlineColor = {0.9f, 0.9f, 0.9f, 1.0f};
        auto* room = building->AddComponent<StationRoom>();
        room->stationMode = entry.mode;
        const Ref<StationRoom> self(room);
        TapArea(*building, ROOM_SIZE, BUILDING_TAP_DEPTH, [self] {
            if (self) self->OnEnterClick();
        });
        room->buttonPlay = WorldButton("PlayButton", *building, PLAY, "Station_Enter", [self] {
            if (self) self->OnEnterClick();
        });
        if (entry.mode == TrainStationMode::ZombieCapture) {
            room->buttonAds = WorldButton("AdsButton", *building, ADS, "Station_Ads", [self] {
                if (self) self->OnEnterAdsClick();
            });
        }
        station->modeTrans[i] = &building->transform();
        station->rooms[i] = room;
    }
    return station;
}

}  // namespace rh
