#pragma once
// The station's own little world, seen by a camera of its own while the station tab is open: the four rooms
// as buildings on a platform, a train that keeps driving through (in, a stop in the middle, out, a pause)
// and a row of lights that blink red and yellow. It stands far from the battle maps; while it shows, the
// battle's camera stops drawing and the station camera is the one the world is drawn through.
//
// The rooms are pressed through the station page's room buttons, which lie over the rooms' buildings.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "station/TrainStationMode.h"

namespace rh {

class Camera;
class RectTransform;
class ShapeVisual;
class StationRoom;
class Transform;

class TrainStation : public Component {
public:
    static constexpr Color RED_SPOT{0.95f, 0.2f, 0.15f, 1.0f};
    static constexpr Color YELLOW_SPOT{1.0f, 0.85f, 0.2f, 1.0f};
    static constexpr float SPOT_SECONDS = 0.2f;

    Ref<Camera> camera;
    std::vector<Ref<ShapeVisual>> spots;
    // The station's own objects: they go with it.
    Transform* train = nullptr;
    Vector3 startPos, middlePos, endPos;
    float moveTime = 2.0f;
    float waitTime = 2.0f;
    float moveInterval = 3.0f;
    // The room buildings, by TrainStationMode.
    std::array<Transform*, 4> modeTrans{};

    Camera* GetCamera() const { return camera.Get(); }
    bool isShown() const;
    // Switches the station camera on or off; on, the lights blink and the train drives, from its start.
    void Show(bool shown);
    Transform* GetModeRoomTransform(TrainStationMode mode) const;
    bool IsTrainRunning() const { return trainMove.IsActive(); }

protected:
    void OnDestroy() override;

private:
    Coroutine CoLightUpSpot();
    CoroutineHandle lights_;
    bool lightsRunning_ = false;
    Sequence trainMove;
};

// Builds the station's world and its camera, the room buildings under the page's room buttons, and the
// page's link that shows the station while the page is open.
TrainStation* BuildStationScene(RectTransform& page, const std::array<StationRoom*, 4>& rooms);

}  // namespace rh
