#pragma once
// A background that never runs out: layers of items laid out along a direction and moving along it at the
// layer's speed. The camera follows the train faster than the items move, so they fall behind; the rearmost
// item of a layer, once out of the camera's view, is put one interval ahead of the frontmost.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/MulticastDelegate.h"

namespace rh {

class Camera;
class GameObject;
class Transform;

// One item of a layer.
class Background : public Component {};

struct BackgroundLayer {
    std::vector<Ref<Background>> items;
    float intervalDistance = 20.0f;
    Vector3 startPosition;
    float movingSpeed = 0.0f;
};

class LoopBackground : public Component {
public:
    bool isMoving = false;
    std::vector<BackgroundLayer> backgroundLayers;
    Vector3 backgroundMovingDirection{-1.0f, 0.0f, 0.0f};
    MulticastDelegate<Transform*> onBackgroundReposition;
    Ref<Camera> mainCamera;
    float speedMultiplier = 1.0f;
    // How far beyond the view's edge an item still counts as seen (its size).
    float viewMargin = 2.0f;
    // Whether a point is in the view; by default the main camera's ground rectangle (tests replace it).
    std::function<bool(Vector3)> isInView;

    // Item k of each layer at the layer's start + direction x interval x k.
    void Init();
    void SetMove(bool move) { isMoving = move; }
    // One frame of movement and wrapping (what each frame runs while moving).
    void Step(float dt);

protected:
    void Update() override;

private:
    bool InView(Vector3 point) const;
};

}  // namespace rh
