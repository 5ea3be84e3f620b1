/*
 * Runs the blast as one tween that scales the object up from zero and then hides it, while trigger
 * contacts do the killing.
 */
#include "battle/train/TrainFatality.h"

#include "battle/IDamageable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rh {

using namespace train_combat;

void TrainFatality::Activate() {
    // A second call must end the earlier growth first, or two tweens would set the same scale.
    growth_.Kill();
    gameObject()->SetActive(true);
    transform().SetLocalScale(Vector3::zero());
    rh::Transform* self = &transform();
    GameObject* go = gameObject();
    growth_ = Tween::To([self] { return self->localScale().x; },
                        [self](float s) { self->SetLocalScale(Vector3::one() * s); }, maxSize, activeTime)
                  .SetDelay(delayTime)
                  .SetLink(go->LifeToken())
                  .OnComplete([self, go] {
                      go->SetActive(false);
                      self->SetLocalScale(Vector3::zero());
                  });
}

void TrainFatality::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject() || !other->gameObject()->CompareTag(ENEMY_TAG)) return;
    // The damage equals the target's current health, whatever its level. Bosses carry another tag
    // and were turned away above.
    if (IDamageable* d = DamageableOf(other)) d->TakeDamage(d->GetHp(), this);
}

Vector3 TrainFatality::AttackPoint() {
    return transform().position();
}

}  // namespace rh
