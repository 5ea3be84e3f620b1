/*
 * Plays a pooled figure's flight as one sequence in which the move and the shrink run together and
 * the end despawns it.
 */
#include "minigames/camp/RagdollZombie.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Motion.h"

namespace rh {

void RagdollZombie::Fly(const std::array<Vector3, 3>& path, float duration, float endScale) {
    // A reused figure may still hold a flight, and two would both write its position.
    flight_.Kill();
    Transform* t = &transform();
    t->SetPosition(path[0]);
    // The previous flight left the figure shrunk.
    t->SetLocalScale({1, 1, 1});
    t->LookAt(path[1]);
    const Ref<RagdollZombie> self(this);
    flight_ = Tween::NewSequence()
                  .Append(motion::Path([t](Vector3 p) { t->SetPosition(p); },
                                       std::vector<Vector3>(path.begin(), path.end()), duration)
                              .SetEase(Ease::Linear))
                  .Join(Tween::Value(1.0f, endScale, duration,
                                     [t](float s) {
                                         t->SetLocalScale({s, s, s});
                                     })
                            .SetEase(Ease::Linear))
                  .OnComplete([self] {
                      if (self) self->SelfDespawn();
                  })
                  .SetLink(LifeToken());
}

// Stops a flight cut short, so that it does not go on moving a disabled figure.
void RagdollZombie::OnDisable() {
    flight_.Kill();
}

}  // namespace rh
