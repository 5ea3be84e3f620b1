/*
 * Builds one option line in code and fills it from the option tables. Build creates the nodes and
 * stores references to them, but shows no option yet: optionIndex stays -1 until SetInfoItem is
 * called. SetInfoItem can be called again on the same line, since it rewrites every text, the
 * stars and the icon each time.
 */
#include "modes/expedition/E_ItemCoreBonusLine.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "modes/expedition/ExpeditionData.h"
#include "modes/expedition/screens/E_SelectecNewCoreOptionPanel.h"
#include "shell/GameManager.h"
#include "shell/PopupBuilder.h"
#include "shell/SpriteCollection.h"

namespace rh {

void E_ItemCoreBonusLine::SetInfoItem(int index) {
    optionIndex = index;
    const ExpeditionData* table = GameManager::Data<ExpeditionData>();
    const CoreOptionData* row = table ? table->FindCoreOptionByIndex(index) : nullptr;
    // A missing row clears the text, so a reused line does not keep the previous option's name.
    if (Text* t = typeBonusText.Get()) t->SetText(row ? E_ItemOfferOptionTrainCore::OptionName(row->coreOption) : "");
    if (Text* t = valueBonusText.Get()) t->SetText(row ? E_ItemOfferOptionTrainCore::OptionValueText(*row) : "");
    E_ItemOfferOptionTrainCore::ShowGrade(listStarts, row ? row->grade : 0);
    if (Image* i = icon.Get()) {
        const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
        const std::string* sprite =
            row && sprites ? sprites->GetIconCoreOption(static_cast<int>(row->coreOption)) : nullptr;
        // An empty sprite name replaces the old icon when the row, the collection or its entry is
        // missing.
        i->sprite = sprite ? *sprite : std::string();
    }
}

E_ItemCoreBonusLine* E_ItemCoreBonusLine::Build(RectTransform* parent, const std::string& name, float width, float top,
                                                int row) {
    using popup_ui::AddImage;
    using popup_ui::AddText;
    using popup_ui::Node;
    // Lines are 56 high and 64 apart, which leaves a gap of 8; row 2 sits 128 below top.
    RectTransform* node = Node(name, parent, {0.5f, 1}, {width, 56}, {0, top - 64.0f * static_cast<float>(row)});
    auto* line = node->gameObject()->AddComponent<E_ItemCoreBonusLine>();
    AddImage(node, popup_ui::palette::CARD);
    line->icon = AddImage(Node("Icon", node, {0, 0.5f}, {48, 48}, {34, 0}), Color::white());
    line->typeBonusText = AddText(node, "Type", {0, 0.5f}, {width * 0.45f, 56}, {70 + width * 0.225f, 0}, {}, 30);
    line->valueBonusText = AddText(node, "Value", {1, 0.5f}, {140, 56}, {-210, 0}, {}, 32);
    RectTransform* stars = Node("Stars", node, {1, 0.5f}, {120, 40}, {-70, 0});
    for (int s = 0; s < STAR_COUNT; ++s) {
        // The three stars stand at -38, 0 and 38, so listStarts runs from left to right.
        RectTransform* star = Node("Star" + std::to_string(s), stars, {0.5f, 0.5f}, {34, 34},
                                   {-38.0f + 38.0f * static_cast<float>(s), 0});
        line->listStarts.emplace_back(AddImage(star, popup_ui::palette::GREY));
    }
    return line;
}

}  // namespace rh
