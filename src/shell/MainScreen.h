#pragma once
// The main screen on the gameplay scene's canvas, laid out as the authored canvas would be: the canvas's
// manager, the top bar, the side columns, the bottom tab bar with its pages, the loading cover, the reward
// particle layer and the floating tooltips.
//
// Paths of the nodes other screens attach to:
//   Canvas/HomePanel/UpgradeButtons   the upgrade buttons of the home page
#include <string>

#include "engine/core/Math.h"

namespace rh {

class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class UIMainManager;

UIMainManager* BuildMainScreen(Scene& scene);

// Node helpers of the main screen's builders, in layout space (y up).
namespace main_screen {
RectTransform* Node(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position = {},
                    Vector2 pivot = {0.5f, 0.5f});
Image* ImageNode(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                 Vector2 position = {}, Vector2 pivot = {0.5f, 0.5f});
// A text filling its parent (or placed when a size is given).
Text* TextNode(const std::string& name, RectTransform* parent, const std::string& text, float fontSize,
               Color color = Color::white());
Button* ButtonNode(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                   Vector2 position = {}, Vector2 pivot = {0.5f, 0.5f});
// Gives a node the element of a panel: shown and hidden with a short fade.
void MakePanelElement(RectTransform* node, bool startHidden, float seconds = 0.2f);
// A column button whose screen is not part of this build: greyed, with its "Lock" child shown.
void ShowLocked(Button* button);
// What a tap on such a button does: the log names the screen, the player reads "Coming soon".
void ReportLocked(const std::string& what);
// Shows or hides a button's object.
void SetShown(Button* button, bool shown);
}  // namespace main_screen

}  // namespace rh
