#pragma once
// A plain read-out of the player's wallet and progress on the gameplay scene, until the main screen with its
// HUD takes its place.
#include "engine/render/Drawable2D.h"

namespace rh {

class GameplayOverview : public Drawable2D {
public:
    void Draw(IRenderer& renderer) override;
};

}  // namespace rh
