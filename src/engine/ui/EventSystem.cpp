/*
 * Turns raw finger events into press, click, drag and drop calls on interface components.
 * PointerDown picks the press and drag holders once and stores them per finger id; later events go
 * to those holders, whatever lies under the finger by then. PointerMove decides when a drag
 * begins, and PointerUp or Cancel removes the finger before telling the holders. Holders are kept
 * as references and resolved before each call, since a callback may have destroyed a component.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace rh {

namespace {

// Searches from the hit object towards the root, trying each object's components in order. A
// disabled or dying handler is passed over, so the search can end at one further up.
template <class Wants>
Component* FindHandler(GameObject* from, Wants wants) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && wants(*h)) return c.get();
        }
    }
    return nullptr;
}

IPointerHandler* HandlerOf(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c ? dynamic_cast<IPointerHandler*>(c) : nullptr;
}

GameObject* HitObject(Vector2 p) {
    Graphic* g = Ui::Raycast(p);
    return g ? g->gameObject() : nullptr;
}

}  // namespace

std::unordered_map<int, UiEventSystem::Finger>& UiEventSystem::Fingers() {
    static std::unordered_map<int, Finger> fingers;
    return fingers;
}

void UiEventSystem::PointerDown(int id, Vector2 p) {
    // A second down without an up ends the old touch first, so its holders still get their closing
    // calls.
    if (Fingers().contains(id)) Cancel(id);
    Finger& f = Fingers()[id];
    f.data = {id, p, p, {}, nullptr};
    GameObject* hit = HitObject(p);
    // The finger stays recorded with no holders, so sliding onto a control later does not press
    // it.
    if (!hit) return;
    f.press = FindHandler(hit, [](const IPointerHandler& h) { return h.TakesPress(); });
    f.drag = FindHandler(hit, [](const IPointerHandler& h) { return h.TakesDrag(); });
    if (IPointerHandler* h = HandlerOf(f.press)) h->OnPointerDown(f.data);
}

void UiEventSystem::PointerMove(int id, Vector2 p) {
    auto it = Fingers().find(id);
    if (it == Fingers().end()) return;
    Finger& f = it->second;
    f.data.delta = p - f.data.position;
    f.data.position = p;
    if (!f.dragging && f.drag && Vector2::Distance(p, f.data.pressPosition) >= DRAG_THRESHOLD) {
        f.dragging = true;
        // The press ends before the drag begins, and clearing it rules out a click on release. A
        // component holding both keeps its press until the finger comes up.
        if (f.press && f.press.Get() != f.drag.Get()) {
            if (IPointerHandler* h = HandlerOf(f.press)) h->OnPointerUp(f.data);
            f.press.Reset();
        }
        if (IPointerHandler* h = HandlerOf(f.drag)) h->OnBeginDrag(f.data);
    }
    if (f.dragging) {
        if (IPointerHandler* h = HandlerOf(f.drag)) h->OnDrag(f.data);
    }
}

void UiEventSystem::PointerUp(int id, Vector2 p) {
    auto it = Fingers().find(id);
    if (it == Fingers().end()) return;
    // A release at a new place counts as a move first. Down at (0, 0) and up at (30, 0) passes the
    // threshold of 20, so it starts a drag even with no move event between.
    if (!(it->second.data.position == p)) PointerMove(id, p);
    // Looked up again because callbacks run by that move may have removed the finger.
    it = Fingers().find(id);
    if (it == Fingers().end()) return;
    // Works on a copy with the entry already erased, so callbacks that ask about this finger find
    // it gone.
    Finger f = it->second;
    Fingers().erase(it);
    f.data.delta = {};
    GameObject* hit = HitObject(p);
    if (IPointerHandler* h = HandlerOf(f.press)) {
        h->OnPointerUp(f.data);
        Component* again = FindHandler(hit, [](const IPointerHandler& x) { return x.TakesPress(); });
        if (again == f.press.Get() && !f.dragging) {
            if (IPointerHandler* still = HandlerOf(f.press)) still->OnPointerClick(f.data);
        }
    }
    if (f.dragging) {
        Component* dragged = f.drag.Get();
        if (dragged) {
            PointerData drop = f.data;
            drop.dragged = dragged->gameObject();
            if (Component* target = FindHandler(hit, [](const IPointerHandler& x) { return x.TakesDrop(); })) {
                if (auto* h = dynamic_cast<IPointerHandler*>(target)) h->OnDrop(drop);
            }
        }
        // Sent after OnDrop, and resolved anew in case the drop destroyed the dragged component.
        if (IPointerHandler* h = HandlerOf(f.drag)) h->OnEndDrag(f.data);
    }
}

void UiEventSystem::Cancel(int id) {
    auto it = Fingers().find(id);
    if (it == Fingers().end()) return;
    Finger f = it->second;
    Fingers().erase(it);
    if (IPointerHandler* h = HandlerOf(f.press)) h->OnPointerUp(f.data);
    if (f.dragging) {
        if (IPointerHandler* h = HandlerOf(f.drag)) h->OnEndDrag(f.data);
    }
}

void UiEventSystem::Reset() {
    Fingers().clear();
}

GameObject* UiEventSystem::PressedObject(int id) {
    auto it = Fingers().find(id);
    if (it == Fingers().end() || !it->second.press) return nullptr;
    return it->second.press->gameObject();
}

bool UiEventSystem::IsDragging(int id) {
    auto it = Fingers().find(id);
    return it != Fingers().end() && it->second.dragging;
}

}  // namespace rh
