#pragma once
// Building blocks for panels laid out in code, the way an authored layout would hold them: plain nodes,
// pictures, labels, buttons, display bars and the frame of a pop-up (its own canvas layer, a dimming backdrop
// that takes the touches behind it, and a short fade in and out on real time).
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace rh {

class Button;
class Image;
class RectTransform;
class Slider;
class Text;
class UIPanel;

class PanelNodes {
public:
    static constexpr float POPUP_FADE_SECONDS = 0.2f;

    // A node at `anchor` of its parent (0..1 each way, y up) with its pivot there too.
    static RectTransform* Node(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size,
                               Vector2 position = {});
    static Image* Picture(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                          Color color, std::string sprite = {});
    // A label that takes no touches: a fixed text, or the localised text of `wordId` when one is given.
    static Text* Label(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                       float fontSize, std::string_view text = {}, std::string_view wordId = {});
    // A button with a label child named "Label".
    static Button* MakeButton(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                              Color color, std::string_view wordId);
    // A bar that shows a value from 0 to 1 and takes no touches.
    static Slider* Bar(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                       Color fillColor);
    // A full-screen pop-up under `parent` on its own canvas layer, hidden once it starts. Its first child
    // dims the screen and takes the touches behind the pop-up.
    static UIPanel* Popup(std::string name, RectTransform* parent, int sortingOrder, bool dim = true);
    // A full-screen element that shows over the game without taking touches (a heads-up display).
    static UIPanel* Overlay(std::string name, RectTransform* parent, int sortingOrder);

    // A result pop-up that shows while the main screen's bottom bar is on its second tab sends the bar back
    // to its default tab.
    static void MainTabsBackToDefault();
    // The pop-up frame's scale: smaller on tablets.
    static float FrameScale(float tabletScale);
};

}  // namespace rh
