/*
 * Builds a dropdown under an existing button and keeps its caption and rows in step with the
 * options. Create makes the fixed nodes, SetOptions rebuilds the rows, and a tap on a row closes
 * the list and goes through SetValue. SetValueWithoutNotify stores the index and refreshes the
 * caption; SetValue adds the change callback on top.
 */
#include "framework/ui/IconDropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace rh {

namespace {

constexpr float ICON_SIZE = 56.0f;
constexpr float ICON_MARGIN = 12.0f;
// The blocker reaches well past the screen on every side, wherever the dropdown sits.
constexpr float BLOCKER_SIZE = 6000.0f;

// The label fills its parent and takes no raycasts, so a tap on the text reaches the button
// underneath.
Text* AddLabel(RectTransform* parent, float fontSize) {
    RectTransform* rect = RectTransform::Create("Label", parent);
    rect->Stretch();
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->raycastTarget = false;
    return text;
}

Image* AddIcon(RectTransform* parent) {
    RectTransform* rect = RectTransform::Create("Icon", parent);
    // Anchor and pivot are both at the left middle, which leaves ICON_MARGIN between the parent's
    // left edge and the icon.
    rect->Place({0, 0.5f}, {ICON_SIZE, ICON_SIZE}, {ICON_MARGIN, 0}, {0, 0.5f});
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->raycastTarget = false;
    return image;
}

// An icon shows while its option has one.
void ShowIcon(Image* image, const std::string& sprite) {
    if (!image) return;
    image->sprite = sprite;
    image->gameObject()->SetActive(!sprite.empty());
}

}  // namespace

IconDropdown* IconDropdown::Create(Button* face, float fontSize, Color rowColor) {
    if (!face) return nullptr;
    auto* dropdown = face->gameObject()->AddComponent<IconDropdown>();
    dropdown->face = face;
    dropdown->fontSize_ = fontSize;
    dropdown->rowColor_ = rowColor;
    RectTransform* faceRect = face->GetComponent<RectTransform>();
    dropdown->captionText = AddLabel(faceRect, fontSize);
    dropdown->captionImage = AddIcon(faceRect);

    const Vector2 size = faceRect->sizeDelta;
    RectTransform* list = RectTransform::Create("List", faceRect, false);
    // The list's top edge hangs on the face's bottom edge. Its height stays 0 until RebuildRows
    // knows the number of options.
    list->Place({0.5f, 0}, {size.x, 0}, {0, 0}, {0.5f, 1});
    // Made before any row, so the rows come later among the siblings and lie over the blocker;
    // otherwise it would take their taps.
    RectTransform* blocker = RectTransform::Create("Blocker", list);
    blocker->Place({0.5f, 1}, {BLOCKER_SIZE, BLOCKER_SIZE}, {0, 0}, {0.5f, 0.5f});
    auto* shade = blocker->gameObject()->AddComponent<Image>();
    // Fully transparent, yet still a graphic that gives the closing button an area to be tapped.
    shade->color = Color(0, 0, 0, 0);
    auto* close = blocker->gameObject()->AddComponent<Button>();
    close->targetGraphic = shade;
    Ref<IconDropdown> self(dropdown);
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    dropdown->list = list;
    face->onClick.AddListener([self] {
        if (self) self->OnFaceClick();
    });
    return dropdown;
}

bool IconDropdown::IsExpanded() const {
    return list && list->gameObject()->activeSelf();
}

bool IconDropdown::IsInteractable() const {
    return face && face->interactable();
}

void IconDropdown::SetInteractable(bool interactable) {
    if (face) face->SetInteractable(interactable);
    // A list left open would still accept a choice, because its rows are separate buttons that the
    // face's state does not reach.
    if (!interactable) Hide();
}

void IconDropdown::SetOptions(std::vector<DropdownOption> newOptions) {
    options = std::move(newOptions);
    // With three options a value of 2 is kept and a value of 4 becomes 0. An empty list also gives
    // 0, so value() can be 0 with no option behind it.
    if (value_ < 0 || value_ >= static_cast<int>(options.size())) value_ = 0;
    RebuildRows();
    RefreshCaption();
}

void IconDropdown::SetValue(int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) {
        Log::Warningf("Dropdown {}: no option {}; the choice stays {}", gameObject()->name(), index, value_);
        return;
    }
    // Compared before the next call overwrites value_; afterwards the two would be equal.
    const bool changed = index != value_;
    SetValueWithoutNotify(index);
    if (changed && onValueChanged) onValueChanged(value_);
}

void IconDropdown::SetValueWithoutNotify(int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) return;
    value_ = index;
    RefreshCaption();
}

void IconDropdown::Show() {
    // With no options there is nothing to choose, so the list stays closed.
    if (!list || options.empty()) return;
    list->gameObject()->SetActive(true);
    // Over the rest of the screen that holds it.
    list->transform().SetAsLastSibling();
    // The list is a child of the face, so it can rise above the face's neighbours only together
    // with the face.
    if (face) face->transform().SetAsLastSibling();
}

void IconDropdown::Hide() {
    if (list) list->gameObject()->SetActive(false);
}

void IconDropdown::OnFaceClick() {
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void IconDropdown::RefreshCaption() {
    // Null when the options are empty; the caption is then blank and its icon hidden.
    const DropdownOption* option =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (captionText) captionText->SetText(option ? option->text : std::string());
    ShowIcon(captionImage.Get(), option ? option->icon : std::string());
}

void IconDropdown::RebuildRows() {
    RectTransform* holder = list.Get();
    if (!holder) return;
    // Walks a copy of the child list, so destroying children cannot disturb the loop.
    for (Transform* child : std::vector<Transform*>(holder->transform().children())) {
        // The blocker is made once in Create and has to survive each rebuild; other children are
        // old rows.
        if (child->gameObject()->name() != "Blocker") Destroy(child->gameObject());
    }
    const float width = holder->sizeDelta.x;
    // Three options give a height of 3 x 80 = 240.
    holder->sizeDelta = {width, ROW_HEIGHT * static_cast<float>(options.size())};
    Ref<IconDropdown> self(this);
    for (size_t i = 0; i < options.size(); ++i) {
        RectTransform* row = RectTransform::Create("Option" + std::to_string(i), holder);
        // Rows are stacked downwards from the list's top edge: row 0 at 0, row 2 at -160.
        row->Place({0.5f, 1}, {width, ROW_HEIGHT}, {0, -ROW_HEIGHT * static_cast<float>(i)}, {0.5f, 1});
        auto* bg = row->gameObject()->AddComponent<Image>();
        bg->color = rowColor_;
        auto* button = row->gameObject()->AddComponent<Button>();
        button->targetGraphic = bg;
        AddLabel(row, fontSize_)->SetText(options[i].text);
        ShowIcon(AddIcon(row), options[i].icon);
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (!self) return;
            // Closed first, so onValueChanged runs with the list already shut and may open it
            // again.
            self->Hide();
            self->SetValue(index);
        });
    }
}

}  // namespace rh
