#pragma once
// The pictures and tier colours that the screens of every subsystem take by an id, a rarity or an
// enumeration value. Pictures are asset names that the engine layer resolves; an authored empty name means
// "no picture" (the none chip, the skill of a head without one).
//
// Every lookup gives the picture's name, or null when there is none; the screen then shows no picture.
// - Guarded lookups log their own message with the id when it is outside the list.
// - Wrapping lookups take the index modulo the list's length (never negative).
// - The other lookups index the list directly; the authored lists cover every id, type and tier the game
//   uses, and an index outside the list is logged as "SpriteCollection.<list> has no entry <index>".
// An empty list that a wrapping lookup needs is logged as "SpriteCollection.<list> is empty".
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "minigames/TE_TurningDirection.h"
#include "modes/WaveDotState.h"
#include "shell/GameData.h"
#include "shell/GameMode.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"
#include "shell/PriceCurrencyType.h"
#include "shell/TrainHeadSkillType.h"
#include "station/ChipType.h"

namespace rh {

class SpriteCollection : public GameData {
public:
    using Pictures = std::vector<std::string>;

    Pictures spritesItemsIcon;                // by ItemType
    Pictures spritesItemBorder;               // by rarity
    Pictures spritesItemLevelUpBonus;         // by BonusStatsType
    Pictures spritesPetIcon;                  // by pet id
    Pictures spritesRankingIconNonHighlight;  // ranking 1 first; the last serves every ranking beyond
    Pictures spritesRankingIconWithHighlight;
    Pictures spritesWeaponIcon;  // by weapon id
    Pictures extraModeKeyIcons;  // by GameMode
    Pictures spriteAvatars;      // the other players' avatars
    std::string spriteOurPlayerAvatar;
    Pictures spriteAllAvatar;                    // the avatars a player can choose
    Pictures itemShopChristmasEventBorder;       // by rarity
    Pictures itemLuckyRollChristmasEventBorder;  // by rarity
    Pictures tabBtnStatus;                       // 0 the selected tab, 1 an unselected one
    Pictures trainHeadSkillIcons;                // by TrainHeadSkillType
    std::vector<Color> itemTierColors;           // by rarity
    Pictures trainHeadIcons;                     // head id 1 first
    Pictures currencyIcons;                      // by PriceCurrencyType
    Pictures loginRewardBorder;                  // by rarity
    Pictures waveDots;                           // by WaveDotState
    Pictures bigIconCoreTrain;                   // by train core rarity
    Pictures smallIconCoreTrain;
    Pictures bgSlotChooseTrainInExpedition;
    Pictures circleBgSlotChooseTrainInExpedition;
    Pictures startsIcon;        // 0 an empty star, 1 a filled one
    Pictures coreOptionIcons;   // by CoreOptionType
    Pictures trainCoreBgs;      // by rarity
    Pictures chipIcons;         // by ChipType
    Pictures chipPieceBorders;  // by rarity
    Pictures iconBonus;         // by BonusStatsType
    Pictures iconBuildings;     // building id 1 first
    Pictures iconDirections;    // straight, a quarter turn, a U-turn
    Pictures iconRarityDropdown;
    Pictures iconChipDropdown;
    Pictures iconPremium;  // by pass id
    Pictures mainIconPremium;
    Pictures mainBgPremium;
    Pictures titlePremium;

    // Guarded lookups.
    const std::string* GetItemRewardIconSprite(int id) const;  // "Can't find item reward icon with id = <id>"
    const std::string* GetItemRewardIconSprite(ItemType type) const;
    const std::string* GetItemBorderSprite(int id) const;  // "Can't find item border with id = <id>"
    const std::string* GetItemBorderSprite(ItemTier tier) const;
    const std::string* GetPetIconSprite(int id) const;           // "Can't find pet icon with id = <id>"
    const std::string* GetLevelUpBonusIconSprite(int id) const;  // "Can't find level up bonus icon with id = <id>"
    const std::string* GetWeaponIconSprite(int weaponId) const;  // "Can't find weapon icon with id = <id>"
    const std::string* GetItemShopChristmasEventMainBorder(int tier) const;     // "Can't find item border with id = "
    const std::string* GetItemLuckyRollChristmasEventItemSprite(int id) const;  // "Can't find item reward icon ..."

    // Rankings count from 1; a ranking past the last icon gets the last one. A ranking below 1 has none.
    const std::string* GetSpiteRankingIconNonHighlight(int ranking) const;
    const std::string* GetSpiteRankingIconWithHighlight(int ranking) const;

    // Wrapping lookups.
    const std::string* GetExtraModeKey(GameMode gameMode) const;
    // Our own player's avatar comes from the choosable ones, another player's from spriteAvatars.
    const std::string* GetPlayerSpriteByID(int playerId, bool isOurPlayer) const;
    const std::string* GetSpriteAvatarByIndex(int index) const;
    int GetSpriteAvatarCount() const { return static_cast<int>(spriteAllAvatar.size()); }

    // Direct lookups.
    const std::string* GetCurrencyIconSprite(PriceCurrencyType currencyType) const;
    const std::string* GetTrainHeadSkillIcon(TrainHeadSkillType skillType) const;
    const std::string* GetTrainHeadIcon(int trainHeadId) const;  // head id 1 is entry 0
    // White, logged, for a tier without a colour.
    Color GetItemTierColor(ItemTier itemTier) const;
    const std::string* GetLoginRewardBorderSprite(ItemTier tier) const;
    const std::string* GetIconBonusSprite(int id) const;
    const std::string* GetIconBuildingsSprite(int id) const;
    const std::string* GetWaveDotImage(WaveDotState state) const;
    const std::string* GetBgSlotChooseTrainInExpeditionSprite(int id) const;
    const std::string* GetCircleBgSlotChooseTrainInExpeditionSprite(int id) const;
    const std::string* GetIconTrainCoreSprite(int id, bool isSmall) const;
    const std::string* GetIconStart(bool enable) const;
    const std::string* GetIconCoreOption(int id) const;
    const std::string* GetBgTrainCore(int id) const;
    // Straight is entry 0, Left and Right entry 1, the two U-turns entry 2; any other value has none.
    const std::string* GetIconDirection(TE_TurningDirection turningDirection) const;
    const std::string* GetChipIcon(ChipType chipType) const;
    const std::string* GetChipPieceBorder(ItemTier pieceRarity) const;
    const std::string* GetIconRarityDropdown(int rarity) const;
    const std::string* GetIconChipDropdown(int type) const;
    const std::string* GetIconPremium(int id) const;
    const std::string* GetMainIconPremium(int id) const;
    const std::string* GetBgPremium(int id) const;
    const std::string* GetTitlePremium(int crIdPass) const;
};

}  // namespace rh
