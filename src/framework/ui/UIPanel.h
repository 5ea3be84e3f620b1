#pragma once
// A panel's element, which can dim the screen behind it with a background from its manager's pool while it is
// shown, and a background: a full-screen dimming element.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ui/UIElement.h"

namespace rh {

class Image;
class UIBackground;

class UIPanel : public UIElement {
public:
    bool useBackground = false;
    bool newColorBackground = false;
    Color backgroundColor{0, 0, 0, 0.7f};
    Ref<UIBackground> bg;
    bool startHidden = false;
    bool animateAtStart = false;

    // With useBackground and no background held: takes one from the manager and shows it right below the panel.
    void CheckShowBackground(bool instantAction);
    // Gives the background held back to the manager.
    void CheckHideBackground(bool instantAction);

protected:
    void SetupElement() override;
    // The background is taken only once the show goes ahead, so that a refused show leaves no dimming behind.
    void OnShowStarted(bool instantAction) override { CheckShowBackground(instantAction); }
    void OnHideStarted(bool instantAction) override { CheckHideBackground(instantAction); }
};

class UIBackground : public Component {
public:
    Ref<UIElement> uiElement;
    Ref<Canvas> canvas;
    Ref<Image> bgImg;
    Color defaultColor;

    // Finds its element, canvas and image on its own object when they are not set, and takes the image's colour
    // as its default (once). Runs when it wakes; the manager calls it for a background that has not woken yet.
    void Resolve();

    // Sets the sort order and restores the default colour / sets both.
    void SetInfo(int canvasSortingOrder);
    void SetInfo(int canvasSortingOrder, Color backgroundColor);

    // A full-screen dimming element under `parent`: an image of `color` on its own canvas layer that fades in
    // and out.
    static UIBackground* Create(Transform* parent, Color color, std::string name = "UIBackground");
    // A copy of a background (its colour and animations) under `parent`.
    static UIBackground* CopyOf(UIBackground& original, Transform* parent);

protected:
    void Awake() override { Resolve(); }

private:
    bool resolved_ = false;
};

}  // namespace rh
