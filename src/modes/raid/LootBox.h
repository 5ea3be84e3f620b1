#pragma once
// A loot box of the Raid: dropped where a boss died, it hops aside, then flies to the battle display's loot
// icon, speeding up along the table's curve and shrinking as it nears; on arrival it counts itself and goes
// back to its pool.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "framework/tick/SelfDespawnTickableBehaviour.h"

namespace rh {

class Camera;
class RaidData;
class RectTransform;

class LootBox : public SelfDespawnTickableBehaviour {
public:
    static constexpr const char* TEMPLATE = "RaidLootBox";
    static constexpr int PRELOAD = 5;
    static constexpr float JUMP_SECONDS = 0.5f;
    static constexpr float JUMP_HEIGHT = 2.0f;
    static constexpr float JUMP_SIDEWAYS = 2.0f;
    static constexpr float ARRIVE_DISTANCE = 0.4f;

    Ref<RectTransform> targetRectTransform;
    AnimationCurve lootBoxAnimCurve;
    float reachMaxSpeedDuration = 1.0f;
    float movementSpeed = 10.0f;
    float minScale = 0.5f;
    float timer = 0.0f;
    bool shouldMoveToTarget = false;
    float initialDistance = 0.0f;

    static void RegisterTemplate();

    // Aims the box at `target` with the table's flight values and starts its hop; `onArrive` runs once, when
    // it reaches the target.
    void SetInfo(RectTransform* target, const RaidData& raidData, std::function<void()> onArrive);

    // The ground point under the target's place on the screen (false without a camera to see it through).
    bool TargetWorldPoint(Vector3& out) const;
    // Hopping aside after the drop, before the flight.
    bool IsJumping() const { return jump_.IsActive(); }

    void OnTickableLateUpdated() override;
    void OnTickableDisabled() override;

    // Turns the box to face the camera that shows the battle (nothing without one).
    void FaceCamera();

private:
    static Camera* ViewCamera();
    void Arrive();
    TweenHandle jump_;
    std::function<void()> onArrive_;
};

}  // namespace rh
