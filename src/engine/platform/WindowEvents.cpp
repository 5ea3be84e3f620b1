/*
 * Empties SDL's event queue and sorts what it finds into notices, pointer events and key presses
 * for one poll. Each list keeps arrival order, but the order between lists is lost: a click and a
 * key press in the same poll cannot be told apart in time. Events of other types are taken off the
 * queue and dropped, so nothing else can read them afterwards.
 */
#include "engine/platform/WindowEvents.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Renderer.h"

namespace rh {
namespace {

Key ToKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            break;
    }
    // SDL numbers F1 to F12 consecutively, and this needs Key to do the same: SDLK_F3 is SDLK_F1 +
    // 2, which gives Key::F1 + 2, Key::F3.
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    return Key::Other;
}

// The state is a bit mask in which button b is bit b - 1. With left and right held it is binary
// 101 and the result is 1; with only right held it is 100 and the result is 3.
int LowestHeldButton(Uint32 state) {
    for (int b = 1; b <= 5; ++b) {
        if (state & SDL_BUTTON(b)) return b;
    }
    return 0;
}

}  // namespace

// Tells presence, not order: after a quick loss and return of focus in one poll, both FocusLost
// and FocusGained are found.
bool WindowEvents::Has(WindowNotice notice) const {
    return std::find(notices.begin(), notices.end(), notice) != notices.end();
}

bool WindowEvents::BackPressed() const {
    return std::any_of(keys.begin(), keys.end(), [](const KeyEvent& k) { return k.key == Key::Back && !k.repeat; });
}

WindowEvents PollWindowEvents(const IRenderer* renderer) {
    WindowEvents out;
    // Headless runs never start SDL's events, so the queue is left alone and the result is empty.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return out;
    auto toCanvas = [renderer](int x, int y) {
        Vector2 p{static_cast<float>(x), static_cast<float>(y)};
        return renderer ? renderer->WindowToCanvas(p) : p;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.notices.push_back(WindowNotice::QuitRequested);
                break;
            // Shares its notice with a minimised window, and nothing merges the two: if both
            // events come in one poll, Minimised is listed twice.
            case SDL_APP_WILLENTERBACKGROUND:
                out.notices.push_back(WindowNotice::Minimised);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.notices.push_back(WindowNotice::Restored);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.notices.push_back(WindowNotice::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.notices.push_back(WindowNotice::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.notices.push_back(WindowNotice::Minimised);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.notices.push_back(WindowNotice::Restored);
                        break;
                    // SDL sends this for every size change and adds SDL_WINDOWEVENT_RESIZED for
                    // those from outside the program; handling both would report one change twice.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.notices.push_back(WindowNotice::Resized);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                PointerEvent p;
                p.action = e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up;
                p.position = toCanvas(e.button.x, e.button.y);
                p.button = e.button.button;
                // SDL marks mouse events it makes from touches with this id.
                p.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
                out.pointers.push_back(p);
                break;
            }
            case SDL_MOUSEMOTION: {
                PointerEvent p;
                p.action = PointerAction::Move;
                p.position = toCanvas(e.motion.x, e.motion.y);
                p.button = LowestHeldButton(e.motion.state);
                p.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
                out.pointers.push_back(p);
                break;
            }
            case SDL_KEYDOWN: {
                KeyEvent k;
                k.key = ToKey(e.key.keysym.sym);
                // Keys without a character have the SDLK_SCANCODE_MASK bit in their code, so they
                // fail this range and keep character 0. The A key has code 97 and passes as 'a',
                // whether or not Shift is down.
                if (k.key == Key::Other && e.key.keysym.sym > 0 && e.key.keysym.sym < SDLK_SCANCODE_MASK) {
                    k.character = static_cast<char32_t>(e.key.keysym.sym);
                }
                k.repeat = e.key.repeat != 0;
                out.keys.push_back(k);
                break;
            }
            default:
                break;
        }
    }
    return out;
}

}  // namespace rh
