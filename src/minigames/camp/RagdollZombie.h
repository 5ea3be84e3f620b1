#pragma once
// A small zombie figure that flies into the building being built while the player holds to build: taken
// from its pool at the start of a flight path, it follows the path as a smooth curve while it shrinks, and
// goes back to its pool when it lands. A look only: the zombies are counted by the hold itself.
#include <array>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/pool/SelfDespawnBehaviour.h"

namespace rh {

class RagdollZombie : public SelfDespawnBehaviour {
public:
    // Starts at the path's first point at scale 1, facing its second point, and flies through the three
    // points in `duration` seconds, shrinking to `endScale`; it returns to its pool at the end.
    void Fly(const std::array<Vector3, 3>& path, float duration, float endScale);
    bool IsFlying() const { return flight_.IsActive(); }

protected:
    void OnDisable() override;

private:
    Sequence flight_;
};

}  // namespace rh
