#pragma once
// Delivers fingers to the interface. A finger going down hits the top graphic under it (see Ui::Raycast); the
// nearest component at or above that graphic that takes presses gets the press, and the nearest one that takes
// drags is ready to be dragged. Once the finger moves DRAG_THRESHOLD canvas units from where it went down, the
// drag starts; a press held by another component (a button inside a scroll view) is then let go without a
// click. When the finger comes up, the press holder gets a click if the graphic under the finger leads to it
// again; a drag ends, and is dropped on the nearest drop target under the finger.
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rh {

class GameObject;

struct PointerData {
    int fingerId = 0;
    Vector2 position;               // canvas units, y down
    Vector2 pressPosition;          // where the finger went down
    Vector2 delta;                  // since the previous event of this finger
    GameObject* dragged = nullptr;  // for drops: the object whose drag ended here
};

// Implemented by components that react to fingers.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }
    virtual bool TakesDrop() const { return false; }
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnPointerClick(const PointerData&) {}
    virtual void OnBeginDrag(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}
    virtual void OnDrop(const PointerData&) {}
};

class UiEventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 20.0f;

    static void PointerDown(int fingerId, Vector2 position);
    static void PointerMove(int fingerId, Vector2 position);
    static void PointerUp(int fingerId, Vector2 position);
    // The finger is gone without coming up (the application lost focus): presses are let go without a click and
    // drags end without a drop.
    static void Cancel(int fingerId);
    static void Reset();

    // The object whose component holds the finger's press, or null.
    static GameObject* PressedObject(int fingerId);
    static bool IsDragging(int fingerId);

private:
    struct Finger {
        PointerData data;
        Ref<Component> press;
        Ref<Component> drag;
        bool dragging = false;
    };
    static std::unordered_map<int, Finger>& Fingers();
};

}  // namespace rh
