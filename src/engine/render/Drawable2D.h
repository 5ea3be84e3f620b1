#pragma once
// A component that draws itself on the canvas each frame. The frame loop draws every active one, lowest
// drawOrder first (then in creation order), after the world and before the frame is presented.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace rh {

class Drawable2D : public Component {
public:
    int drawOrder = 0;
    virtual void Draw(IRenderer& renderer) = 0;

    // Draws every active Drawable2D of the loaded scenes.
    static void DrawAll(IRenderer& renderer);
};

}  // namespace rh
