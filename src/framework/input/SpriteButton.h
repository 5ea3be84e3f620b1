#pragma once
// A button made of world shapes. A finger pressing it (through its pointer trigger) shows the pressed state and
// letting go the normal one; a non-interactable button shows the disabled state and hears no fingers. How a
// state shows depends on the transition: SpriteSwap changes the picture of spriteRenderer (the normal state
// shows the highlighted picture), ColorTint tints every shape of spriteList, None leaves the look alone.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rh {

class ShapeVisual;
class TextVisual;
class WorldPointerTrigger;

enum class SpriteButtonTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };
enum class ButtonState { Normal = 0, Pressed = 1, Disable = 2 };

struct SpriteButtonSprites {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
};

struct SpriteButtonColors {
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class SpriteButton : public Component {
public:
    // Authored; applied when it wakes. Change it with SetInteractable.
    bool interactable = true;
    ShapeVisual* spriteRenderer = nullptr;
    SpriteButtonTransition transitionType = SpriteButtonTransition::ColorTint;
    SpriteButtonSprites spriteState;
    SpriteButtonColors colorState;
    // Found on the button's object (or added there) when it wakes unless set before.
    WorldPointerTrigger* eventTrigger = nullptr;
    // Shapes tinted together; null entries are skipped.
    std::vector<ShapeVisual*> spriteList;
    std::vector<TextVisual*> textList;

    bool Interactable() const { return interactable; }
    // Turns the pointer trigger on or off and shows the normal or the disabled state.
    void SetInteractable(bool value);
    void SetTransitionState(ButtonState state);
    // Ignored while not interactable, so that a disabled button keeps its look.
    void OnPointerDown();
    void OnPointerUp();

    const SpriteButtonSprites& SpriteState() const { return spriteState; }
    void SetSpriteState(const SpriteButtonSprites& value) { spriteState = value; }
    ShapeVisual* SpriteRenderer() const { return spriteRenderer; }
    void SetSpriteRenderer(ShapeVisual* value) { spriteRenderer = value; }
    WorldPointerTrigger* Trigger() const { return eventTrigger; }
    // Moves the button's presses to another trigger.
    void SetTrigger(WorldPointerTrigger* value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Listen(WorldPointerTrigger* trigger);
    void StopListening();
    Ref<WorldPointerTrigger> listened_;
};

}  // namespace rh
