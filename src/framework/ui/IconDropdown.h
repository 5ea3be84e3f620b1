#pragma once
// A dropdown list whose options carry a text and an icon. The face (a button) shows the chosen option; a tap
// on it opens the list of options over the screen, a tap on an option chooses it and closes the list, a tap
// beside the list closes it. Choosing another option (by a tap or by SetValue) calls `onValueChanged`.
//
// Nodes, under the face: "Label" and "Icon" (the chosen option), "List" (shown while open) with "Blocker"
// (the area around the rows) and one row "Option<i>" per option, each with its own "Label" and "Icon".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rh {

class Button;
class Image;
class RectTransform;
class Text;

struct DropdownOption {
    std::string text;
    // A sprite name; empty: the option has no icon.
    std::string icon;
};

class IconDropdown : public Component {
public:
    static constexpr float ROW_HEIGHT = 80.0f;

    // Makes the dropdown on `face` (a button built by its screen): the face's caption and the list of rows
    // below it, `rowColor` the rows' background.
    static IconDropdown* Create(Button* face, float fontSize, Color rowColor);

    Ref<Button> face;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<RectTransform> list;
    std::vector<DropdownOption> options;
    std::function<void(int)> onValueChanged;

    int value() const { return value_; }
    bool IsExpanded() const;
    bool IsInteractable() const;
    void SetInteractable(bool interactable);

    // Replaces the options; the value is kept when it is still an option, else it becomes 0. Nothing is
    // called.
    void SetOptions(std::vector<DropdownOption> newOptions);
    // Chooses option `index` (ignored, logged, outside the options); calls `onValueChanged` when it changes.
    void SetValue(int index);
    // The same without the call.
    void SetValueWithoutNotify(int index);
    // Opens and closes the list.
    void Show();
    void Hide();

private:
    void OnFaceClick();
    void RefreshCaption();
    void RebuildRows();

    int value_ = 0;
    Color rowColor_ = Color::white();
    float fontSize_ = 32.0f;
};

}  // namespace rh
