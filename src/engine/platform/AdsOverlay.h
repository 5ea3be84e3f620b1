#pragma once
// What the local advertising service puts on the screen in a window: a full-screen card for an interstitial,
// rewarded video or app-open advertisement (its format, a countdown and a close button), and the banner and
// medium-rectangle boxes while they are shown. The frame loop draws it after everything else and hands it the
// pointer events first; while a card is up it takes every pointer event, so nothing behind it is pressed.
//
// Without a window (SetWindowed(false), the default) no card opens: the service plays its advertisements at
// once.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/WindowEvents.h"

namespace rh {

class IRenderer;

class AdsOverlay {
public:
    struct Card {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        double seconds = 5.0;  // the countdown, in real time
        // The countdown has ended (a rewarded video has been watched to its end).
        std::function<void()> onCountdownDone;
        // The player closed the card; `watched` when the countdown had ended.
        std::function<void(bool watched)> onClosed;
    };

    static void SetWindowed(bool windowed);
    static bool Windowed();

    // Opens a card; a card already open is closed first (as not watched).
    static void Open(Card card);
    static bool IsShowing();
    static AdFormat ShowingFormat();
    // Seconds of the countdown left (0 when it has ended or no card is up).
    static double SecondsLeft();
    // Whether the close button can be pressed: at once for a rewarded video (closing early skips it), after
    // the countdown for the other formats.
    static bool CanClose();
    // The close button on a canvas of that size.
    static Rect CloseButtonRect(Vector2 canvasSize);
    // Closes the card as the close button does (ignored while it cannot be closed).
    static void PressClose();

    // The banner and medium-rectangle boxes the service shows.
    static void SetView(AdFormat format, bool shown, AdViewPosition position);

    // Draws the boxes and the card on top of the frame.
    static void Draw(IRenderer& renderer);
    // Takes the pointer events meant for the card (all of them while a card is up) out of `pointers`;
    // a press and release on the close button closes it.
    static void HandlePointers(std::vector<PointerEvent>& pointers, Vector2 canvasSize);
    // Drops the card and the boxes without any notice (the run is over).
    static void Clear();
};

}  // namespace rh
