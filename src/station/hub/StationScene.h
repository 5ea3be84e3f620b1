#pragma once
// The station's own little world, seen by a camera of its own: the four rooms as buildings on a platform, a
// train that keeps driving through (in, a stop in the middle, out, a pause) and a row of lights that blink red
// and yellow. It stands far from the battle maps. The camera draws into a render texture, which the station
// page shows in its picture (see TrainStationPanel); it draws only while the page is open.
//
// The rooms take their taps in the station's world: each building, and its play or advertisement button, is
// a sprite button with a 2D collider on the station's layer. The 2D physics plane holds the station's ground
// plan for that: a tap area lies at (x, z) of the ground point it covers (TapPlanePoint), and a button that
// stands on a building lies nearer the viewer (lower z) than the building, so that it takes the taps on it.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "station/TrainStationMode.h"

namespace rh {

class Camera;
class RenderTexture;
class ShapeVisual;
class StationRoom;
class Transform;

class TrainStation : public Component {
public:
    static constexpr Color RED_SPOT{0.95f, 0.2f, 0.15f, 1.0f};
    static constexpr Color YELLOW_SPOT{1.0f, 0.85f, 0.2f, 1.0f};
    static constexpr float SPOT_SECONDS = 0.2f;
    // The physics layer of the rooms' tap areas, and its mask.
    static constexpr int ROOM_LAYER = 12;
    static constexpr int ROOM_LAYER_MASK = 1 << ROOM_LAYER;
    // The picture's depth buffer, in bits.
    static constexpr int DEPTH_BITS = 24;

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
    std::array<StationRoom*, 4> rooms{};
    // The camera's picture (its target texture).
    std::shared_ptr<RenderTexture> renderTexture;

    Camera* GetCamera() const { return camera.Get(); }
    bool isShown() const;
    // Switches the station camera on or off; on, the lights blink and the train drives, from its start.
    void Show(bool shown);
    Transform* GetModeRoomTransform(TrainStationMode mode) const;
    StationRoom* GetRoom(TrainStationMode mode) const;
    bool IsTrainRunning() const { return trainMove.IsActive(); }
    // A new picture of size_x by size_y pixels (truncated) becomes the camera's target, and the camera goes off.
    // The picture it replaces is freed at once. Sizes that are not a usable number of pixels are logged and
    // brought to one that is.
    void SetInfo(float size_x, float size_y);

    // Where the tap area of a ground point lies on the 2D physics plane.
    static Vector2 TapPlanePoint(Vector3 groundPoint) { return {groundPoint.x, groundPoint.z}; }

protected:
    void OnDestroy() override;

private:
    Coroutine CoLightUpSpot();
    CoroutineHandle lights_;
    bool lightsRunning_ = false;
    Sequence trainMove;
};

// Builds the station's world with its camera and the rooms, each room's building a sprite button on the
// station's layer (its StationRoom on the building); the page's labels are bound to the rooms by the caller.
TrainStation* BuildStationScene();

}  // namespace rh
