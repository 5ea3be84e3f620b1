/*
 * Finds the current language's font data and writes its font name and one chosen material to a
 * text. Both components fill an empty text reference from their own object, then share one
 * template, so interface and scene texts follow the same rules.
 */
#include "shell/LocalizationFontChange.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/Graphic.h"
#include "shell/GameManager.h"
#include "shell/LocalizationSettingsData.h"

namespace rh {

namespace {

const FontData* CurrentFont() {
    const LocalizationSettingsData* table = GameManager::Data<LocalizationSettingsData>();
    return table ? table->GetFontData(Localization::CurrentLanguage()) : nullptr;
}

template <class T>
void Apply(T& text, int materialIndex) {
    const FontData* font = CurrentFont();
    // Without a table or font data the text keeps what it had.
    if (!font) return;
    text.font = font->fontAsset;
    if (const std::string* material = FontMaterialAt(*font, materialIndex)) text.fontMaterial = *material;
}

}  // namespace

const std::string* FontMaterialAt(const FontData& font, int materialIndex) {
    const int count = static_cast<int>(font.material.size());
    if (count == 0) return nullptr;
    // The remainder keeps the sign of a negative index, hence the added count: with 3 materials,
    // -1 becomes 2 and 3 becomes 0.
    const int wrapped = ((materialIndex % count) + count) % count;
    return &font.material[static_cast<size_t>(wrapped)];
}

void UITextLocalizationFontChangeComponent::Refresh() {
    if (!text) text = GetComponent<Text>();
    if (Text* t = text.Get()) Apply(*t, materialIndex);
}

void WorldTextLocalizationFontChangeComponent::Refresh() {
    if (!text) text = GetComponent<TextVisual>();
    if (TextVisual* t = text.Get()) Apply(*t, materialIndex);
}

}  // namespace rh
