#pragma once
// The node helpers that the pop-up builders of the gameplay scene share: plain nodes placed by their centre,
// pictures, labels, buttons with a label, and the root of a full-screen pop-up (its own canvas layer, a dimming
// backdrop that holds the touches behind it, a short fade in and out).
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace rh {

class Button;
class Image;
class RectTransform;
class Scene;
class Slider;
class Text;

namespace popup_ui {

inline const Color DIM{0, 0, 0, 0.65f};

// The colours the pop-ups share: window and card backgrounds, and the button colours (go, warn, off, prize).
namespace palette {
inline const Color WINDOW{0.13f, 0.15f, 0.22f, 1};
inline const Color CARD{0.2f, 0.23f, 0.32f, 1};
inline const Color GREEN{0.25f, 0.7f, 0.3f, 1};
inline const Color ORANGE{0.95f, 0.6f, 0.15f, 1};
inline const Color GREY{0.45f, 0.45f, 0.5f, 1};
inline const Color GOLD{1.0f, 0.85f, 0.3f, 1};
}  // namespace palette

// A node at `anchor` of its parent (0..1 each way, y up), placed by its centre.
RectTransform* Node(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position = {});
Image* AddImage(RectTransform* node, Color color, bool takesTouches = false, std::string sprite = {});
// A label that takes no touches, with the localised text of `wordId` when one is given.
Text* AddText(RectTransform* parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position,
              std::string_view wordId = {}, float fontSize = 40.0f);
// A button whose label child "Label" shows the word `wordId`, or else the fixed `label` when one is given.
Button* AddButton(RectTransform* parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position, Color color,
                  std::string_view wordId = {}, std::string_view label = {});

struct PopupLook {
    bool dims = true;
    float fadeInSeconds = 0.2f;
    float fadeOutSeconds = 0.15f;
    Color dim = DIM;  // the backdrop's colour, when it dims
    Ease fadeEase = Ease::OutQuad;
};
// A bar that shows a value, a grey track filled in gold; it takes no presses.
Slider* AddBar(RectTransform* parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position);

// A full-screen pop-up root under the canvas, inactive until its builder has wired it, hidden once it starts.
RectTransform* PopupRoot(std::string name, RectTransform* canvas, int order, PopupLook look = {});

// The scene's root canvas ("Canvas"), where the screens' builders put their pop-ups; without one, `screens` (the
// builder's name for the log) warns and one is made.
RectTransform* RootCanvas(Scene& scene, std::string_view screens);

}  // namespace popup_ui
}  // namespace rh
