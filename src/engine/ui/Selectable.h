#pragma once
// Interface controls: buttons, toggles and sliders. A control refuses input while it is not interactable (its
// own flag, or an alpha group above it with interactable off); it still holds the finger then, so a press on
// a disabled button does not reach what lies below it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace rh {

class Graphic;
class RectTransform;

enum class SelectableTransition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

// The tints of a control's target graphic by state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// The sprites a control's target image shows by state (empty: its own sprite).
struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
};

class Selectable : public Component, public IPointerHandler {
public:
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Its own flag and every alpha group above it allow input.
    bool IsInteractable() const;
    // A finger is down on it.
    bool IsPressed() const { return pressed_; }

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerData& data) override;
    void OnPointerUp(const PointerData& data) override;

    // Shows the current state on the target graphic (colour tint or sprite swap).
    void ApplyVisualState();

protected:
    void Awake() override;
    void LateUpdate() override { ApplyVisualState(); }

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    UiEvent<> onClick;
    void OnPointerClick(const PointerData& data) override;
    // Clicks it from code, as a finger would (nothing when it is not interactable).
    void Click();
};

class Toggle;

// At most one toggle of a group is on; with allowSwitchOff none needs to be.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Toggle*> ActiveToggles() const;

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable {
public:
    // Shown while on (a check mark).
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Switches it; listeners hear of a change when `notify` is set.
    void SetIsOn(bool value, bool notify = true);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.Get(); }

    void OnPointerClick(const PointerData& data) override;

private:
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along its rectangle. The fill rectangle's
// anchors follow the value, and so does the handle.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (rounded with wholeNumbers); listeners hear of a change when `notify` is set.
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);

    bool TakesDrag() const override { return true; }
    void OnPointerDown(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;
    void UpdateVisuals();

private:
    void SetFromPointer(Vector2 canvasPoint);
    float value_ = 0.0f;
};

}  // namespace rh
