#pragma once
// Dragging an interface item and dropping it on a target. While dragged, the item follows the finger (its
// anchored position moves by the finger's movement in canvas units) and its graphic lets touches through, so
// that the target under the finger receives the drop. A target moves a dropped item onto its own anchored
// position and tells OnDropObject.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace rh {

class Graphic;
class RectTransform;

class DraggableUIItem : public Component, public IPointerHandler {
public:
    bool IsDraggable = true;
    RectTransform* rectTransform = nullptr;
    Graphic* graphic = nullptr;

    bool TakesDrag() const override { return IsDraggable; }
    void OnBeginDrag(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;
    void OnEndDrag(const PointerData& data) override;

protected:
    void Awake() override;
};

class DropableUIItem : public Component, public IPointerHandler {
public:
    std::function<void(GameObject*)> OnDropObject;
    RectTransform* rectTransform = nullptr;

    bool TakesDrop() const override { return true; }
    void OnDrop(const PointerData& data) override;

protected:
    void Awake() override;
};

}  // namespace rh
