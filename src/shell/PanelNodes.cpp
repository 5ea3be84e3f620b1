/*
 * Builds UI elements by layering small helpers: Node creates and places a rect, Picture adds an
 * image to it, and MakeButton and Bar extend a Picture. Popup and Overlay share MakeElement, which
 * sets up the canvas layer and the panel, and they activate the object as their last step. Parents
 * must exist first, since each helper attaches its node on creation.
 */
#include "shell/MainTabs.h"
#include "shell/PanelNodes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/Anim.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "framework/utils/DeviceUtils.h"

namespace rh {

namespace {

// One set of values serves both directions: alpha 0 is the hidden end, where a fade in begins and
// a fade out finishes.
Anim Fade(AnimationType type) {
    Anim a(type);
    a.fade.enabled = true;
    a.fade.duration = PanelNodes::POPUP_FADE_SECONDS;
    a.fade.alpha = 0.0f;
    a.fade.ease = Ease::Linear;
    return a;
}

// The caller activates the object once this returns, so the animations and startHidden are in
// place before the panel starts. Activating it earlier could let it start with default settings.
UIPanel* MakeElement(std::string name, RectTransform* parent, int sortingOrder) {
    RectTransform* rect = RectTransform::Create(std::move(name), parent, false);
    rect->Stretch();
    Canvas::AddLayer(rect, sortingOrder);
    auto* panel = rect->gameObject()->AddComponent<UIPanel>();
    panel->inAnimations = Fade(AnimationType::In);
    panel->outAnimations = Fade(AnimationType::Out);
    panel->startHidden = true;
    return panel;
}

}  // namespace

RectTransform* PanelNodes::Node(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size,
                                Vector2 position) {
    RectTransform* rect = RectTransform::Create(std::move(name), parent);
    // The anchor is passed again as the pivot, so positions are offsets between matching points:
    // with anchor {1, 1} and position {-20, -20}, the node's top right corner sits 20 units inside
    // its parent's.
    rect->Place(anchor, size, position, anchor);
    return rect;
}

Image* PanelNodes::Picture(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                           Color color, std::string sprite) {
    auto* image = Node(std::move(name), parent, anchor, size, position)->gameObject()->AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

Text* PanelNodes::Label(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                        float fontSize, std::string_view text, std::string_view wordId) {
    auto* label = Node(std::move(name), parent, anchor, size, position)->gameObject()->AddComponent<Text>();
    label->raycastTarget = false;
    label->fontSize = fontSize;
    // A word id wins over `text` when both are given.
    if (!wordId.empty())
        label->SetWordId(wordId);
    else
        label->SetText(text);
    return label;
}

Button* PanelNodes::MakeButton(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                               Color color, std::string_view wordId) {
    Image* image = Picture(std::move(name), parent, anchor, size, position, color);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    RectTransform* label = RectTransform::Create("Label", image->rectTransform());
    label->Stretch();
    Text* text = label->gameObject()->AddComponent<Text>();
    // The label covers the whole button, so it must let touches through to the picture beneath,
    // which is the button's target graphic.
    text->raycastTarget = false;
    text->fontSize = 44.0f;
    // An empty id leaves the text unset, for the caller to fill in through the "Label" child.
    if (!wordId.empty()) text->SetWordId(wordId);
    return button;
}

Slider* PanelNodes::Bar(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                        Color fillColor) {
    Image* back = Picture(std::move(name), parent, anchor, size, position, Color(0.1f, 0.1f, 0.1f, 0.8f));
    back->raycastTarget = false;
    RectTransform* fill = RectTransform::Create("Fill", back->rectTransform());
    fill->Stretch();
    Image* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = fillColor;
    fillImage->raycastTarget = false;
    auto* slider = back->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    // The slider is made non-interactable just below; without a transition, that state does not
    // change the look of the bar.
    slider->transition = SelectableTransition::None;
    slider->SetInteractable(false);
    // Needs fillRect assigned above, as the value is shown by sizing that rect. The bar starts
    // full.
    slider->SetValue(1.0f, false);
    return slider;
}

UIPanel* PanelNodes::Popup(std::string name, RectTransform* parent, int sortingOrder, bool dim) {
    UIPanel* panel = MakeElement(std::move(name), parent, sortingOrder);
    // The backdrop is created before the caller can add content, so it is the first sibling and is
    // drawn behind the rest. With `dim` false there is no such image, and the pop-up itself adds
    // nothing that catches touches.
    if (dim) {
        RectTransform* backdrop = RectTransform::Create("Backdrop", panel->rectTransform());
        backdrop->Stretch();
        backdrop->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    }
    panel->gameObject()->SetActive(true);
    return panel;
}

UIPanel* PanelNodes::Overlay(std::string name, RectTransform* parent, int sortingOrder) {
    UIPanel* panel = MakeElement(std::move(name), parent, sortingOrder);
    panel->gameObject()->SetActive(true);
    return panel;
}

void PanelNodes::MainTabsBackToDefault() {
    // Other tab bars can be found too, hence the check on the name. Only a bar now on STATION is
    // moved; a player on another tab stays there.
    for (TabsUI* tabs : SceneManager::FindObjectsOfType<TabsUI>()) {
        if (tabs->tabName == main_tabs::BAR_NAME && tabs->CurrentTabIndex() == main_tabs::STATION) tabs->SetDefaultTab();
    }
}

float PanelNodes::FrameScale(float tabletScale) {
    return DeviceUtils::GetDeviceType() == DeviceType::Tablet ? tabletScale : 1.0f;
}

}  // namespace rh
