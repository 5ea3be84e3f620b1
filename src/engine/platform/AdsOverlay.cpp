/*
 * Keeps at most one open card, plus a shown flag and a position per format, in one static state
 * that drawing and input both read. Open stores the card and posts its countdown; FinishCountdown
 * marks it done, which lets CanClose accept formats that must wait; PressClose, called directly or
 * from HandlePointers, removes the card and reports whether it was watched. Callbacks can re-enter
 * these methods, so they are taken out of the card before they run. The state has no lock, so
 * calls must not overlap across threads.
 */
#include "engine/platform/AdsOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace rh {

namespace {

struct OpenCard {
    AdsOverlay::Card card;
    double endsAt = 0.0;  // realtimeSinceStartup
    bool countdownDone = false;
    // Handle of the posted countdown, kept so that closing, replacing or clearing the card can
    // cancel it.
    int countdownPost = 0;
    bool pressed = false;  // a press began on the close button
};

struct ViewState {
    bool shown = false;
    AdViewPosition position = AdViewPosition::BottomCenter;
};

struct State {
    bool windowed = false;
    std::optional<OpenCard> card;
    ViewState views[AD_FORMAT_COUNT];
    int generation = 0;  // tells a countdown of an old card from the current one
};

State& S() {
    static State state;
    return state;
}

const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Advertisement";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "Welcome back";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MRec:
            return "Medium rectangle";
    }
    return "Advertisement";
}

// The position's number is read as a cell of a 3 by 3 grid, row by row, so the enumerator order
// matters: 7 gives column 1, row 2. On a 1080 x 1920 canvas a medium rectangle there lands at x =
// (1080 - 900) / 2 = 90 and y = 1920 - 750 = 1170. A banner spans the full width, so only its row
// counts.
Rect ViewRect(AdFormat format, AdViewPosition position, Vector2 canvas) {
    const bool banner = format == AdFormat::Banner;
    const float w = banner ? canvas.x : 900.0f;
    const float h = banner ? 150.0f : 750.0f;
    const int column = static_cast<int>(position) % 3;
    const int row = static_cast<int>(position) / 3;
    const float x = banner ? 0.0f : column == 0 ? 0.0f : column == 1 ? (canvas.x - w) / 2 : canvas.x - w;
    const float y = row == 0 ? 0.0f : row == 1 ? (canvas.y - h) / 2 : canvas.y - h;
    return {x, y, w, h};
}

// Runs from the posted countdown. A call whose generation is not the current one belongs to a
// replaced or cleared card and does nothing.
void FinishCountdown(int generation) {
    State& s = S();
    if (!s.card || s.generation != generation || s.card->countdownDone) return;
    s.card->countdownDone = true;
    if (s.card->card.onCountdownDone) {
        // Copied, because opening another card inside the callback destroys the stored function
        // while it is still running.
        auto done = s.card->card.onCountdownDone;  // may open another card
        done();
    }
}

}  // namespace

void AdsOverlay::SetWindowed(bool windowed) {
    S().windowed = windowed;
}

bool AdsOverlay::Windowed() {
    return S().windowed;
}

void AdsOverlay::Open(Card card) {
    State& s = S();
    if (s.card) {
        auto closed = std::move(s.card->card.onClosed);
        // Read before the reset. A replaced card whose countdown had already ended reports true
        // here, not false.
        const bool watched = s.card->countdownDone;
        MainThreadDispatcher::Cancel(s.card->countdownPost);
        s.card.reset();
        if (closed) closed(watched);
    }
    const int generation = ++s.generation;
    OpenCard open;
    // This deadline serves only the displayed time; the posted call is what ends the countdown.
    // Negative seconds count as zero.
    open.endsAt = Time::realtimeSinceStartup() + std::max(0.0, card.seconds);
    open.card = std::move(card);
    open.countdownPost =
        MainThreadDispatcher::PostAfter(open.card.seconds, [generation] { FinishCountdown(generation); });
    s.card = std::move(open);
}

bool AdsOverlay::IsShowing() {
    return S().card.has_value();
}

// Gives Interstitial when no card is up, so ask IsShowing first to tell the two apart.
AdFormat AdsOverlay::ShowingFormat() {
    return S().card ? S().card->card.format : AdFormat::Interstitial;
}

double AdsOverlay::SecondsLeft() {
    const State& s = S();
    if (!s.card || s.card->countdownDone) return 0.0;
    // The deadline can pass before the posted call has run; clamping keeps the result from going
    // negative in between.
    return std::max(0.0, s.card->endsAt - Time::realtimeSinceStartup());
}

bool AdsOverlay::CanClose() {
    const State& s = S();
    return s.card && (s.card->countdownDone || s.card->card.format == AdFormat::Rewarded);
}

// Drawing and hit testing share this rectangle, so they must be given the same canvas size. At
// width 1080 it runs from x = 890 to 1020, leaving 60 at the right edge.
Rect AdsOverlay::CloseButtonRect(Vector2 canvasSize) {
    return {canvasSize.x - 190.0f, 60.0f, 130.0f, 130.0f};
}

void AdsOverlay::PressClose() {
    State& s = S();
    if (!CanClose()) return;
    // The callback is moved out and the card removed first, so the callback already sees no card
    // and can open the next one.
    auto closed = std::move(s.card->card.onClosed);
    const bool watched = s.card->countdownDone;
    MainThreadDispatcher::Cancel(s.card->countdownPost);
    s.card.reset();
    if (closed) closed(watched);
}

void AdsOverlay::SetView(AdFormat format, bool shown, AdViewPosition position) {
    ViewState& v = S().views[static_cast<int>(format)];
    v.shown = shown;
    v.position = position;
}

void AdsOverlay::Draw(IRenderer& r) {
    const State& s = S();
    const Vector2 canvas = r.CanvasSize();
    // SetView stores any format, but only these two have a box to draw.
    for (AdFormat f : {AdFormat::Banner, AdFormat::MRec}) {
        const ViewState& v = s.views[static_cast<int>(f)];
        if (!v.shown) continue;
        const Rect box = ViewRect(f, v.position, canvas);
        r.FillRect(box, Color(0.93f, 0.93f, 0.88f));
        r.DrawRect(box, Color(0.55f, 0.55f, 0.5f), 4);
        r.DrawText(fmt::format("Ad - {}", Title(f)), box.center(), f == AdFormat::Banner ? 48 : 60,
                   Color(0.2f, 0.2f, 0.2f), TextAnchor::MiddleCenter);
    }
    if (!s.card) return;
    const OpenCard& c = *s.card;
    r.FillRect({0, 0, canvas.x, canvas.y}, Color(0.05f, 0.06f, 0.09f, 0.96f));
    const Rect panel{90, canvas.y * 0.25f, canvas.x - 180, canvas.y * 0.45f};
    r.FillRect(panel, Color(0.96f, 0.86f, 0.45f));
    r.DrawRect(panel, Color(1, 1, 1), 6);
    r.DrawText(Title(c.card.format), {canvas.x / 2, panel.y + 140}, 96, Color(0.15f, 0.12f, 0.05f),
               TextAnchor::MiddleCenter);
    r.DrawText(fmt::format("unit {}", c.card.unitId), {canvas.x / 2, panel.y + 260}, 40, Color(0.3f, 0.25f, 0.1f),
               TextAnchor::MiddleCenter);
    const double left = SecondsLeft();
    std::string status;
    if (c.card.format == AdFormat::Rewarded) {
        // Rounded up, so 4.2 seconds left reads as 5 and the text does not reach 0 while time
        // remains.
        status = c.countdownDone ? "Reward earned - close to collect"
                                 : fmt::format("Reward in {} s", static_cast<int>(std::ceil(left)));
    } else {
        status = c.countdownDone ? "You can close this advertisement"
                                 : fmt::format("Close in {} s", static_cast<int>(std::ceil(left)));
    }
    r.DrawText(status, {canvas.x / 2, panel.yMax() - 150}, 64, Color(0.15f, 0.12f, 0.05f), TextAnchor::MiddleCenter);
    // The countdown bar.
    const float total = static_cast<float>(std::max(0.001, c.card.seconds));
    // The bar fills as time passes: 2 of 5 seconds left gives 1 - 0.4 = 0.6. The floor of 0.001 on
    // the total avoids a division by zero for a card without a countdown.
    const float shownPart = c.countdownDone ? 1.0f : std::clamp(1.0f - static_cast<float>(left) / total, 0.0f, 1.0f);
    const Rect bar{panel.x + 60, panel.yMax() - 70, panel.width - 120, 24};
    r.FillRect(bar, Color(0.4f, 0.35f, 0.2f));
    r.FillRect({bar.x, bar.y, bar.width * shownPart, bar.height}, Color(0.25f, 0.7f, 0.35f));
    if (CanClose()) {
        const Rect close = CloseButtonRect(canvas);
        r.FillCircle(close.center(), close.width / 2, Color(0.2f, 0.2f, 0.22f));
        r.DrawCircle(close.center(), close.width / 2, Color(1, 1, 1), 5);
        r.DrawText("X", close.center(), 70, Color(1, 1, 1), TextAnchor::MiddleCenter);
    }
}

void AdsOverlay::HandlePointers(std::vector<PointerEvent>& pointers, Vector2 canvasSize) {
    State& s = S();
    if (!s.card) return;
    const Rect close = CloseButtonRect(canvasSize);
    // All events are taken out first; only those arriving after the card has closed are put back,
    // in their order.
    std::vector<PointerEvent> taken = std::move(pointers);
    pointers.clear();
    for (const PointerEvent& p : taken) {
        if (!s.card) {
            pointers.push_back(p);  // the card closed: what follows goes to the game
            continue;
        }
        // Presses and releases of other buttons are swallowed without touching the pressed flag.
        if (p.button != 1 && p.action != PointerAction::Move) continue;
        if (p.action == PointerAction::Down) {
            s.card->pressed = close.Contains(p.position);
        } else if (p.action == PointerAction::Up) {
            // Both ends of the click must be on the button: sliding off before release, or
            // releasing a press begun before the card opened, closes nothing.
            const bool click = s.card->pressed && close.Contains(p.position);
            // Reset before PressClose, which may leave no card to write to.
            s.card->pressed = false;
            if (click) PressClose();
        }
    }
}

void AdsOverlay::Clear() {
    State& s = S();
    if (s.card) MainThreadDispatcher::Cancel(s.card->countdownPost);
    s.card.reset();
    // Makes a countdown of the dropped card stale even if it still runs. The windowed flag is left
    // as it was.
    ++s.generation;
    for (ViewState& v : s.views)
        v = ViewState{};
}

}  // namespace rh
