#pragma once
// Fingers: down, move and up as the window (the mouse stands in for a finger) or the test driver reports them,
// and the gestures made of them, a tap (down and up within TAP_MAX_SECONDS without moving TAP_MAX_DISTANCE) and
// a press (held PRESS_SECONDS without moving that far). Reported positions wait in a queue; Process, once a
// frame before the game's update, delivers them in order to the interface (UiEventSystem) and then to the
// listeners here, and keeps the list of fingers that game code reads.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace rh {

struct PointerEvent;

struct Finger {
    int index = 0;
    Vector2 position;             // canvas units, y down
    Vector2 startPosition;        // where it went down
    Vector2 delta;                // moved since the last frame
    float age = 0.0f;             // real seconds since it went down
    bool startedOverGui = false;  // it went down on the interface
    bool moved = false;           // it has gone TAP_MAX_DISTANCE from where it went down
    bool pressed = false;         // the press (hold) has been reported
    bool up = false;              // set in the up report

    // Whether the interface is under the finger now.
    bool IsOverGui() const;
};

class Input {
public:
    static constexpr float TAP_MAX_SECONDS = 0.5f;
    static constexpr float TAP_MAX_DISTANCE = 30.0f;
    static constexpr float PRESS_SECONDS = 0.5f;

    static inline UiEvent<const Finger&> onFingerDown;
    static inline UiEvent<const Finger&> onFingerMove;
    static inline UiEvent<const Finger&> onFingerUp;
    static inline UiEvent<const Finger&> onFingerTap;
    static inline UiEvent<const Finger&> onFingerPress;

    static void QueueDown(int finger, Vector2 position);
    static void QueueMove(int finger, Vector2 position);
    static void QueueUp(int finger, Vector2 position);
    // A window report: the left mouse button is finger 0; moves with no button held are not fingers.
    static void Feed(const PointerEvent& event);
    // Lets every finger go without a tap (focus lost): the interface lets go of presses and drags.
    static void CancelAll();

    // Ages the fingers by `unscaledDelta` real seconds, then delivers the queued reports.
    static void Process(float unscaledDelta);

    // The fingers that are down now.
    static const std::vector<Finger>& Fingers();
    static const Finger* GetFinger(int index);

    // Forgets every finger and queued report (listeners stay).
    static void Reset();
};

}  // namespace rh
