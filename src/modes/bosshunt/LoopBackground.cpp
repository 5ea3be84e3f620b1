/*
 * Init lays out each layer's items along the moving direction, and Update passes the frame time to
 * Step while isMoving is on. Step shifts a layer, then moves at most one item from its rear to its
 * front. The item vector is rotated along with it, so its first entry stays the rearmost.
 */
#include "modes/bosshunt/LoopBackground.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"

namespace rh {

void LoopBackground::Init() {
    const Vector3 direction = backgroundMovingDirection.Normalized();
    for (BackgroundLayer& layer : backgroundLayers) {
        for (size_t k = 0; k < layer.items.size(); ++k) {
            if (Background* item = layer.items[k].Get())
                item->transform().SetPosition(layer.startPosition +
                                              direction * (layer.intervalDistance * static_cast<float>(k)));
        }
    }
}

void LoopBackground::Update() {
    if (isMoving) Step(Time::deltaTime());
}

void LoopBackground::Step(float dt) {
    const Vector3 direction = backgroundMovingDirection.Normalized();
    for (BackgroundLayer& layer : backgroundLayers) {
        if (layer.items.empty()) continue;
        const Vector3 move = direction * (layer.movingSpeed * speedMultiplier * dt);
        for (const Ref<Background>& item : layer.items) {
            if (Background* b = item.Get()) b->transform().SetPosition(b->transform().position() + move);
        }
        Background* first = layer.items.front().Get();
        Background* last = layer.items.back().Get();
        // A lone item would be both first and last and would jump ahead of itself, so wrapping
        // needs two.
        if (!first || !last || layer.items.size() < 2 || InView(first->transform().position())) continue;
        // Measured from the last item after this frame's move, so the spacing stays exact: heading
        // toward -z with interval 20, a last item at -180 puts this one at -200.
        first->transform().SetPosition(last->transform().position() + direction * layer.intervalDistance);
        Ref<Background> moved = layer.items.front();
        layer.items.erase(layer.items.begin());
        layer.items.push_back(moved);
        onBackgroundReposition.Invoke(&first->transform());
    }
}

bool LoopBackground::InView(Vector3 point) const {
    if (isInView) return isInView(point);
    const Camera* camera = mainCamera ? mainCamera.Get() : Camera::Main();
    // Without a camera everything counts as seen, so nothing wraps.
    if (!camera) return true;
    Vector3 right;
    Vector3 up;
    camera->ScreenAxes(right, up);
    const Vector3 offset = point - camera->FocusPoint();
    const float halfHeight = camera->ViewHalfHeight();
    // With a half height of 10, an aspect of 0.5 and a margin of 2, the limits are 12 along up and
    // 7 along right.
    return std::abs(Vector3::Dot(offset, up)) <= halfHeight + viewMargin &&
           std::abs(Vector3::Dot(offset, right)) <= halfHeight * camera->aspect + viewMargin;
}

}  // namespace rh
