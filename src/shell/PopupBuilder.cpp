/*
 * Assembles pop-up screens from small pieces. The helpers build on each other: Node places an
 * empty rectangle, AddImage and AddText put a component on one, and AddButton and AddBar combine
 * these into a control. PopupRoot supplies the full-screen parent for such pieces, and RootCanvas
 * finds the canvas that parent hangs from. Each returns a pointer to what it made or found, so the
 * caller can go on wiring it.
 */
#include "shell/PopupBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"

namespace rh::popup_ui {

RectTransform* Node(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position) {
    RectTransform* node = RectTransform::Create(std::move(name), parent);
    node->Place(anchor, size, position);
    return node;
}

Image* AddImage(RectTransform* node, Color color, bool takesTouches, std::string sprite) {
    auto* image = node->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = takesTouches;
    image->sprite = std::move(sprite);
    return image;
}

Text* AddText(RectTransform* parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position,
              std::string_view wordId, float fontSize) {
    RectTransform* node = Node(std::move(name), parent, anchor, size, position);
    auto* text = node->gameObject()->AddComponent<Text>();
    text->raycastTarget = false;
    text->fontSize = fontSize;
    if (!wordId.empty()) text->SetWordId(wordId);
    return text;
}

// The picture goes on the button's own node and takes the touches; the label is a child that takes
// none, so a press on the text still lands on the button.
Button* AddButton(RectTransform* parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position, Color color,
                  std::string_view wordId, std::string_view label) {
    RectTransform* node = Node(std::move(name), parent, anchor, size, position);
    Image* image = AddImage(node, color, true);
    auto* button = node->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    // With neither a word nor a label there is no "Label" child at all, so code that looks one up
    // by name must allow for that.
    if (!wordId.empty() || !label.empty()) {
        Text* text = AddText(node, "Label", {0.5f, 0.5f}, size, {}, wordId);
        // The word wins: a fixed label passed along with a word is ignored.
        if (wordId.empty()) text->SetText(label);
        text->rectTransform()->Stretch();
    }
    return button;
}

RectTransform* PopupRoot(std::string name, RectTransform* canvas, int order, PopupLook look) {
    // The false argument makes the node inactive, so the builder can add and wire children before
    // anything on it starts.
    RectTransform* root = RectTransform::Create(std::move(name), canvas, false);
    root->Stretch();
    // Without dimming the root gets no picture, and so has nothing of its own to hold touches
    // meant for what lies behind.
    if (look.dims) AddImage(root, look.dim, true);
    Canvas::AddLayer(root, order);
    auto* panel = root->gameObject()->AddComponent<UIPanel>();
    panel->startHidden = true;
    panel->inAnimations.fade.enabled = true;
    panel->inAnimations.fade.duration = look.fadeInSeconds;
    // Alpha 0 is the far end of both fades: the pop-up comes in from transparent and goes out to
    // it, each with its own duration but the same ease.
    panel->inAnimations.fade.alpha = 0.0f;
    panel->inAnimations.fade.ease = look.fadeEase;
    panel->outAnimations.fade.enabled = true;
    panel->outAnimations.fade.duration = look.fadeOutSeconds;
    panel->outAnimations.fade.alpha = 0.0f;
    panel->outAnimations.fade.ease = look.fadeEase;
    return root;
}

Slider* AddBar(RectTransform* parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position) {
    RectTransform* node = Node(std::move(name), parent, anchor, size, position);
    AddImage(node, palette::GREY);
    RectTransform* fill = RectTransform::Create("Fill", node);
    fill->Stretch();
    AddImage(fill, palette::GOLD);
    auto* slider = node->gameObject()->AddComponent<Slider>();
    slider->transition = SelectableTransition::None;
    // The slider shows its value through this child, while the grey picture on the node itself
    // stays as the track.
    slider->fillRect = fill;
    slider->SetInteractable(false);
    return slider;
}

RectTransform* RootCanvas(Scene& scene, std::string_view screens) {
    // Only root objects are searched, and both the name and the component must match; with several
    // matches the first one wins.
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    Log::Warningf("{}: the scene has no root canvas; one is made", screens);
    return Canvas::CreateRoot("Canvas", &scene)->GetComponent<RectTransform>();
}

}  // namespace rh::popup_ui
