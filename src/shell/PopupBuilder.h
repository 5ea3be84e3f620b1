#pragma once
// The node helpers that the pop-up builders of the gameplay scene share: plain nodes placed by their centre,
// pictures, labels, buttons with a label, and the root of a full-screen pop-up (its own canvas layer, a dimming
// backdrop that holds the touches behind it, a short fade in and out).
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace rh {

class Button;
class Image;
class RectTransform;
class Text;

namespace popup_ui {

inline const Color DIM{0, 0, 0, 0.65f};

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
};
// A full-screen pop-up root under the canvas, inactive until its builder has wired it, hidden once it starts.
RectTransform* PopupRoot(std::string name, RectTransform* canvas, int order, PopupLook look = {});

}  // namespace popup_ui
}  // namespace rh
