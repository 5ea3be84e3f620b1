#include "modes/expedition/E_ItemCoreBonusLine.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "framework/utils/GameExtension.h"
#include "modes/expedition/ExpeditionData.h"
#include "modes/expedition/screens/E_SelectecNewCoreOptionPanel.h"
#include "shell/GameManager.h"
#include "shell/SpriteCollection.h"

namespace rh {

namespace {

BonusStatsType StatOf(CoreOptionType option) {
    switch (option) {
        case CoreOptionType::Attack:
            return BonusStatsType::Attack;
        case CoreOptionType::CritRate:
            return BonusStatsType::CriticalRate;
        case CoreOptionType::CritDmg:
            return BonusStatsType::CriticalDmg;
        case CoreOptionType::GoldBonus:
            return BonusStatsType::GoldBonus;
        case CoreOptionType::BossDmg:
            return BonusStatsType::DmgAgainstBoss;
        case CoreOptionType::PetDmg:
            return BonusStatsType::PetDmg;
        default:
            return BonusStatsType::None;
    }
}

}  // namespace

void E_ItemCoreBonusLine::SetInfoItem(int index) {
    optionIndex = index;
    const ExpeditionData* table = GameManager::Data<ExpeditionData>();
    const CoreOptionData* row = table ? table->FindCoreOptionByIndex(index) : nullptr;
    std::string text;
    if (row) {
        if (row->coreOption == CoreOptionType::RarityUp) {
            text = "Rarity Up";
        } else {
            text = GameExtension::ToName(StatOf(row->coreOption), false) + " " +
                   E_ItemOfferOptionTrainCore::OptionValueText(*row);
        }
    }
    if (Text* t = valueText.Get()) t->SetText(text);
    if (Image* i = icon.Get()) {
        const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
        const std::string* sprite =
            row && sprites ? sprites->GetIconCoreOption(static_cast<int>(row->coreOption)) : nullptr;
        i->sprite = sprite ? *sprite : std::string();
    }
}

}  // namespace rh
