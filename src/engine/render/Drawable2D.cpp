/*
 * Collects the drawables, sorts them and draws them in turn.
 */
#include "engine/render/Drawable2D.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace rh {

void Drawable2D::DrawAll(IRenderer& renderer) {
    auto all = SceneManager::FindObjectsOfType<Drawable2D>();
    std::stable_sort(all.begin(), all.end(), [](const Drawable2D* a, const Drawable2D* b) { return a->drawOrder < b->drawOrder; });
    for (Drawable2D* d : all) {
        // Checked at each one's turn, so a drawable disabled by an earlier Draw is skipped.
        if (d->isActiveAndEnabled()) d->Draw(renderer);
    }
}

}  // namespace rh
