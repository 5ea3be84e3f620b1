#pragma once
// What the window system reported since the last poll: the application notices the game pauses, resumes and
// quits on, the mouse (which stands in for the finger: a touch screen's touches arrive as mouse events too), and
// key presses. Positions are canvas units, already mapped through the renderer's letterbox.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace rh {

class IRenderer;

enum class WindowNotice {
    QuitRequested,  // the window was closed, or the system is ending the program
    FocusLost,
    FocusGained,
    Minimised,  // also: the application went to the background
    Restored,   // also: the application came back to the foreground
    Resized,
};

enum class PointerAction { Down, Up, Move };

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    Vector2 position;        // canvas units; may lie outside the canvas (on the letterbox bars)
    int button = 1;          // 1 left, 2 middle, 3 right; for Move, the lowest held button or 0 for none
    bool fromTouch = false;  // synthesised from a touch screen
};

enum class Key {
    Other,  // see `character`
    Back,   // Escape on a keyboard, the system back button on a phone
    Enter,
    Space,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct KeyEvent {
    Key key = Key::Other;
    char32_t character = 0;  // for Other: the key's unshifted character ('a', '1', ...), 0 when it has none
    bool repeat = false;     // sent again because the key is held
};

struct WindowEvents {
    std::vector<WindowNotice> notices;  // in the order they arrived
    std::vector<PointerEvent> pointers;
    std::vector<KeyEvent> keys;  // presses only

    bool Has(WindowNotice notice) const;
    bool QuitRequested() const { return Has(WindowNotice::QuitRequested); }
    // A press of the back key, not counting repeats.
    bool BackPressed() const;
    bool Empty() const { return notices.empty() && pointers.empty() && keys.empty(); }
};

// Drains the window system's queue. Mouse positions are mapped to the canvas with renderer->WindowToCanvas
// (as given when the renderer is null). Returns nothing when SDL's events are not running (headless).
WindowEvents PollWindowEvents(const IRenderer* renderer);

}  // namespace rh
