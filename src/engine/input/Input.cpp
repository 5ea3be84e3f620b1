/*
 * Queued reports become changes to one shared finger list, which is updated before the interface
 * and the listeners hear of them. Feed and the Queue methods only append; Process takes the whole
 * batch through Deliver and then looks for presses. Callbacks may change the list, so Deliver and
 * Process look a finger up again by index after calling out, and listeners get copies.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/platform/WindowEvents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace rh {

namespace {

struct Report {
    PointerAction action;
    int finger;
    Vector2 position;
};

struct State {
    std::vector<Report> queue;
    std::vector<Finger> fingers;
    // Follows the window's reports as they are queued, so it can be ahead of `fingers`, which
    // changes on delivery.
    bool mouseDown = false;
};

State& St() {
    static State s;
    return s;
}

Finger* Find(int index) {
    for (Finger& f : St().fingers) {
        if (f.index == index) return &f;
    }
    return nullptr;
}

// The release point counts as a last move, so a finger first seen 40 units away in its up report
// does not tap. Tap comes before up, and both come after the finger has left the list: GetFinger
// returns null for it there.
void Up(int index, Vector2 p, bool cancelled) {
    Finger* f = Find(index);
    if (!f) return;
    if (!(f->position == p)) {
        f->delta += p - f->position;
        f->position = p;
        if (Vector2::Distance(p, f->startPosition) >= Input::TAP_MAX_DISTANCE) f->moved = true;
    }
    f->up = true;
    if (cancelled)
        UiEventSystem::Cancel(index);
    else
        UiEventSystem::PointerUp(index, p);
    const Finger copy = *f;
    std::erase_if(St().fingers, [index](const Finger& x) { return x.index == index; });
    if (!cancelled && !copy.moved && copy.age <= Input::TAP_MAX_SECONDS) Input::onFingerTap.Invoke(copy);
    Input::onFingerUp.Invoke(copy);
}

void Deliver(const Report& r) {
    switch (r.action) {
        case PointerAction::Down: {
            // A second down for a held finger cancels the first touch, keeping each index in the
            // list once.
            if (Find(r.finger)) Up(r.finger, r.position, true);
            Finger f;
            f.index = r.finger;
            f.position = f.startPosition = r.position;
            f.startedOverGui = Ui::IsPointerOverUi(r.position);
            St().fingers.push_back(f);
            UiEventSystem::PointerDown(r.finger, r.position);
            if (const Finger* now = Find(r.finger)) Input::onFingerDown.Invoke(Finger(*now));
            break;
        }
        case PointerAction::Move: {
            Finger* f = Find(r.finger);
            if (!f) break;
            // Moves within a frame add up: 10 to 14 to 20 gives 4 + 6 = 10.
            f->delta += r.position - f->position;
            f->position = r.position;
            // Stays set even if the finger comes back, so the touch can no longer tap or press.
            if (Vector2::Distance(r.position, f->startPosition) >= Input::TAP_MAX_DISTANCE) f->moved = true;
            UiEventSystem::PointerMove(r.finger, r.position);
            if (const Finger* now = Find(r.finger)) Input::onFingerMove.Invoke(Finger(*now));
            break;
        }
        case PointerAction::Up:
            Up(r.finger, r.position, false);
            break;
    }
}

}  // namespace

bool Finger::IsOverGui() const {
    return Ui::IsPointerOverUi(position);
}

void Input::QueueDown(int finger, Vector2 p) {
    St().queue.push_back({PointerAction::Down, finger, p});
}
void Input::QueueMove(int finger, Vector2 p) {
    St().queue.push_back({PointerAction::Move, finger, p});
}
void Input::QueueUp(int finger, Vector2 p) {
    St().queue.push_back({PointerAction::Up, finger, p});
}

void Input::Feed(const PointerEvent& e) {
    State& s = St();
    switch (e.action) {
        case PointerAction::Down:
            if (e.button != 1) return;
            s.mouseDown = true;
            QueueDown(0, e.position);
            break;
        case PointerAction::Move:
            if (s.mouseDown) QueueMove(0, e.position);
            break;
        case PointerAction::Up:
            // After CancelAll the button's real release finds mouseDown false and queues nothing.
            if (e.button != 1 || !s.mouseDown) return;
            s.mouseDown = false;
            QueueUp(0, e.position);
            break;
    }
}

void Input::CancelAll() {
    State& s = St();
    s.queue.clear();
    s.mouseDown = false;
    // Up erases from the list, so the indices are gathered first.
    std::vector<int> ids;
    for (const Finger& f : s.fingers)
        ids.push_back(f.index);
    for (int id : ids) {
        if (const Finger* f = Find(id)) Up(id, f->position, true);
    }
}

void Input::Process(float unscaledDelta) {
    State& s = St();
    // Ageing comes before delivery, so a new finger starts its first frame at age 0.
    for (Finger& f : s.fingers) {
        f.age += unscaledDelta;
        f.delta = {};
    }
    // Reports queued by listeners while delivering wait for the next frame.
    const std::vector<Report> reports = std::move(s.queue);
    s.queue.clear();
    for (const Report& r : reports)
        Deliver(r);
    std::vector<int> held;
    for (const Finger& f : s.fingers) {
        // At exactly 0.5 s an up in this batch has already made a tap; a finger still down becomes
        // a press.
        if (!f.pressed && !f.moved && f.age >= PRESS_SECONDS) held.push_back(f.index);
    }
    for (int id : held) {
        if (Finger* f = Find(id)) {
            f->pressed = true;
            onFingerPress.Invoke(Finger(*f));
        }
    }
}

const std::vector<Finger>& Input::Fingers() {
    return St().fingers;
}

const Finger* Input::GetFinger(int index) {
    return Find(index);
}

// Unlike CancelAll, this raises no onFingerUp.
void Input::Reset() {
    State& s = St();
    s.queue.clear();
    s.fingers.clear();
    s.mouseDown = false;
    UiEventSystem::Reset();
}

}  // namespace rh
