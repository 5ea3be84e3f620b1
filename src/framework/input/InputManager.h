#pragma once
// Taps on world objects: a finger going down (ClickMode::Down) or a completed tap (ClickMode::Tap) is tested
// against the world through the main camera, first as a point on the ground (the "2D" test: the first
// collider on the mask whose footprint covers the point, whatever its height), then as a ray from the camera
// through that point (the "3D" test, up to click3DRaycastDistance). A ClickableObject on what is hit gets the
// tap. A finger over the interface is ignored unless acceptClickThroughUI. Placed in a scene; it listens from its
// set-up until it is destroyed.
#include "engine/world/LayerMask.h"
#include "framework/singleton/Singleton.h"

namespace rh {

class Camera;
class Collider;
class GameObject;
struct Finger;

enum class ClickMode { Down = 0, Tap = 1 };

class InputManager : public Singleton<InputManager> {
public:
    bool accept2DColliderClickableObject = false;
    bool accept3DColliderClickableObject = true;
    int clickableObjectMask = LayerMask::ALL;
    ClickMode clickMode = ClickMode::Tap;
    bool acceptClickThroughUI = false;
    float click3DRaycastDistance = 100.0f;
    Camera* mainCamera = nullptr;

    void OnFinger_Clicked(const Finger& finger);
    void Click2DObject(const Finger& finger);
    void Click3DObject(const Finger& finger);
    // Whether the finger would reach `target` (a collider on it) by the tests in force, as a tap would.
    bool Touches(const Finger& finger, const GameObject& target);

protected:
    void Init() override;
    void Start() override;
    void OnDestroy() override;

private:
    Camera* ViewCamera();
    // The ground point under a canvas point; false without a camera that shows anything.
    bool GroundPoint(Vector2 canvasPoint, Vector3& out);
    // The first collider on the mask found by each test, or null.
    Collider* Hit2D(const Finger& finger);
    Collider* Hit3D(const Finger& finger);
    int subscription_ = 0;
    int tapSubscription_ = 0;
};

}  // namespace rh
