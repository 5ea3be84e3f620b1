#pragma once
// The blast that ends a won level: it grows from nothing to `maxSize` over `activeTime` seconds (after
// `delayTime`) and kills every zombie it touches; bosses are left alone. Hidden the rest of the time.
#include "battle/IDamageDealer.h"
#include "battle/train/TrainCombat.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/world/Collider.h"

namespace rh {

class TrainFatality : public Component, public IDamageDealer, public ITriggerListener {
public:
    float maxSize = 5.0f;
    float activeTime = 1.0f;
    float delayTime = 0.2f;

    void Activate();
    bool IsActive() const { return growth_.IsActive(); }

    void OnTriggerEnter(Collider* other) override;
    Vector3 AttackPoint() override;
    const std::string& TargetTag() const override { return train_combat::EnemyTag(); }
    int TargetLayerMask() const override { return train_combat::ENEMY_LAYER_MASK; }
    rh::Transform& Transform() override { return transform(); }

private:
    TweenHandle growth_;
};

}  // namespace rh
