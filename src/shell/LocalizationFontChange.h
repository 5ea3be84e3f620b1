#pragma once
// Per-language font switchers: each puts the current language's font and one of its materials on the text
// of its object whenever the component is enabled. One for interface texts, one for texts in the 3D scene.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class Text;
class TextVisual;
struct FontData;

// The material of `materialIndex` in the font's list, wrapping (negative indices too); null for an empty list.
const std::string* FontMaterialAt(const FontData& font, int materialIndex);

class UITextLocalizationFontChangeComponent : public Component {
public:
    int materialIndex = 0;
    Ref<Text> text;

    void Refresh();
    void GetMaterialIndex() {}

protected:
    void OnEnable() override { Refresh(); }
};

class WorldTextLocalizationFontChangeComponent : public Component {
public:
    int materialIndex = 0;
    Ref<TextVisual> text;

    void Refresh();
    void GetMaterialIndex() {}

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace rh
