/*
 * Turns ids, rankings and enumeration values into entries of the authored lists. The public
 * getters only choose a list and adapt the index; four file-local helpers hold the policies for an
 * index outside the list: Guarded and Direct log and give null, Wrapping folds it back into the
 * list, and Ranking clamps it to the last entry. All four finish in Entry, which turns an empty
 * name into null without logging. The returned pointers refer to strings inside the lists, so they
 * hold only while those lists stay unchanged.
 */
#include "shell/SpriteCollection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/utils/EnumNames.h"
#include "framework/utils/TableMath.h"

namespace rh {

namespace {

using Pictures = SpriteCollection::Pictures;

// The entry's name, or null for an authored "no picture".
const std::string* Entry(const Pictures& list, long long index) {
    // No bounds check here: the callers must have brought the index into the list first.
    const std::string& name = list[static_cast<size_t>(index)];
    return name.empty() ? nullptr : &name;
}

// The size is cast to a signed type so that a negative index compares as negative instead of
// turning into a huge unsigned number.
bool InRange(const Pictures& list, long long index) {
    return index >= 0 && index < static_cast<long long>(list.size());
}

// The index is appended straight after the message, so the message has to end with its own
// separator, as in "id = ".
const std::string* Guarded(const Pictures& list, long long index, std::string_view message) {
    if (InRange(list, index)) return Entry(list, index);
    Log::Errorf("{}{}", message, index);
    return nullptr;
}

const std::string* Direct(const Pictures& list, long long index, std::string_view listName) {
    if (InRange(list, index)) return Entry(list, index);
    Log::Errorf("SpriteCollection.{} has no entry {}", listName, index);
    return nullptr;
}

const std::string* Wrapping(const Pictures& list, long long index, std::string_view listName) {
    // An empty list has no length to take a modulo by, so it must be caught before WrapIndex. With
    // five entries, index 7 gives entry 2.
    if (list.empty()) {
        Log::Errorf("SpriteCollection.{} is empty", listName);
        return nullptr;
    }
    return Entry(list, WrapIndex(index, static_cast<int>(list.size())));
}

const std::string* Ranking(const Pictures& list, int ranking, std::string_view listName) {
    // Rankings below 1 and empty lists share one message. The empty case must leave here, because
    // the clamp below would otherwise give index -1.
    if (ranking < 1 || list.empty()) {
        Log::Errorf("SpriteCollection.{} has no icon for ranking {}", listName, ranking);
        return nullptr;
    }
    // With three icons, ranking 1 gives entry 0, ranking 3 gives entry 2, and ranking 10 is
    // clamped from 9 to entry 2.
    return Entry(list, std::min<long long>(ranking - 1LL, static_cast<long long>(list.size()) - 1));
}

}  // namespace

const std::string* SpriteCollection::GetItemRewardIconSprite(int id) const {
    return Guarded(spritesItemsIcon, id, "Can't find item reward icon with id = ");
}
// Goes through the id overload, so both forms share one range check and one message; the entry
// order must follow the numbers of ItemType.
const std::string* SpriteCollection::GetItemRewardIconSprite(ItemType type) const {
    return GetItemRewardIconSprite(static_cast<int>(EnumNumber(type)));
}
const std::string* SpriteCollection::GetItemBorderSprite(int id) const {
    return Guarded(spritesItemBorder, id, "Can't find item border with id = ");
}
const std::string* SpriteCollection::GetItemBorderSprite(ItemTier tier) const {
    return GetItemBorderSprite(static_cast<int>(EnumNumber(tier)));
}
const std::string* SpriteCollection::GetPetIconSprite(int id) const {
    return Guarded(spritesPetIcon, id, "Can't find pet icon with id = ");
}
const std::string* SpriteCollection::GetLevelUpBonusIconSprite(int id) const {
    return Guarded(spritesItemLevelUpBonus, id, "Can't find level up bonus icon with id = ");
}
const std::string* SpriteCollection::GetWeaponIconSprite(int weaponId) const {
    return Guarded(spritesWeaponIcon, weaponId, "Can't find weapon icon with id = ");
}
// Logs the same text as GetItemBorderSprite, so the message alone does not tell which of the two
// lists lacked the entry.
const std::string* SpriteCollection::GetItemShopChristmasEventMainBorder(int tier) const {
    return Guarded(itemShopChristmasEventBorder, tier, "Can't find item border with id = ");
}
// Shares its message text with GetItemRewardIconSprite, though it reads a different list.
const std::string* SpriteCollection::GetItemLuckyRollChristmasEventItemSprite(int id) const {
    return Guarded(itemLuckyRollChristmasEventBorder, id, "Can't find item reward icon with id = ");
}

const std::string* SpriteCollection::GetSpiteRankingIconNonHighlight(int ranking) const {
    return Ranking(spritesRankingIconNonHighlight, ranking, "spritesRankingIconNonHighlight");
}
const std::string* SpriteCollection::GetSpiteRankingIconWithHighlight(int ranking) const {
    return Ranking(spritesRankingIconWithHighlight, ranking, "spritesRankingIconWithHighlight");
}

// A mode numbered past the end of the list wraps round to an earlier icon and logs nothing, so a
// new GameMode needs its own entry here to get its own picture.
const std::string* SpriteCollection::GetExtraModeKey(GameMode gameMode) const {
    return Wrapping(extraModeKeyIcons, static_cast<int>(gameMode), "extraModeKeyIcons");
}
// Each list wraps by its own length, so one id can land on different positions: with lists of 8
// and 5, id 6 is entry 6 in the first and entry 1 in the second.
const std::string* SpriteCollection::GetPlayerSpriteByID(int playerId, bool isOurPlayer) const {
    return isOurPlayer ? Wrapping(spriteAllAvatar, playerId, "spriteAllAvatar")
                       : Wrapping(spriteAvatars, playerId, "spriteAvatars");
}
const std::string* SpriteCollection::GetSpriteAvatarByIndex(int index) const {
    return Wrapping(spriteAllAvatar, index, "spriteAllAvatar");
}

const std::string* SpriteCollection::GetCurrencyIconSprite(PriceCurrencyType currencyType) const {
    return Direct(currencyIcons, static_cast<int>(currencyType), "currencyIcons");
}
const std::string* SpriteCollection::GetTrainHeadSkillIcon(TrainHeadSkillType skillType) const {
    return Direct(trainHeadSkillIcons, static_cast<int>(skillType), "trainHeadSkillIcons");
}
// A logged index is the shifted one: head id 0 is reported as entry -1. Subtracting 1LL widens the
// id first, so even the smallest int cannot overflow.
const std::string* SpriteCollection::GetTrainHeadIcon(int trainHeadId) const {
    return Direct(trainHeadIcons, trainHeadId - 1LL, "trainHeadIcons");
}
// Returns a colour by value and so has no null to give; opaque white stands for a missing entry.
// The index is unsigned, which is why only the upper bound is tested.
Color SpriteCollection::GetItemTierColor(ItemTier itemTier) const {
    const size_t index = EnumNumber(itemTier);
    if (index < itemTierColors.size()) return itemTierColors[index];
    Log::Errorf("SpriteCollection.itemTierColors has no entry {}", index);
    return Color(1, 1, 1, 1);
}
const std::string* SpriteCollection::GetLoginRewardBorderSprite(ItemTier tier) const {
    return Direct(loginRewardBorder, EnumNumber(tier), "loginRewardBorder");
}
const std::string* SpriteCollection::GetIconBonusSprite(int id) const {
    return Direct(iconBonus, id, "iconBonus");
}
const std::string* SpriteCollection::GetIconBuildingsSprite(int id) const {
    return Direct(iconBuildings, id, "iconBuildings");
}
const std::string* SpriteCollection::GetWaveDotImage(WaveDotState state) const {
    return Direct(waveDots, static_cast<int>(state), "waveDots");
}
const std::string* SpriteCollection::GetBgSlotChooseTrainInExpeditionSprite(int id) const {
    return Direct(bgSlotChooseTrainInExpedition, id, "bgSlotChooseTrainInExpedition");
}
const std::string* SpriteCollection::GetCircleBgSlotChooseTrainInExpeditionSprite(int id) const {
    return Direct(circleBgSlotChooseTrainInExpedition, id, "circleBgSlotChooseTrainInExpedition");
}
// The same id indexes both lists, so the small and big icons have to be authored in the same
// order.
const std::string* SpriteCollection::GetIconTrainCoreSprite(int id, bool isSmall) const {
    return isSmall ? Direct(smallIconCoreTrain, id, "smallIconCoreTrain")
                   : Direct(bigIconCoreTrain, id, "bigIconCoreTrain");
}
// Uses only entries 0 and 1, so the list needs both for either state to have a picture.
const std::string* SpriteCollection::GetIconStart(bool enable) const {
    return Direct(startsIcon, enable ? 1 : 0, "startsIcon");
}
const std::string* SpriteCollection::GetIconCoreOption(int id) const {
    return Direct(coreOptionIcons, id, "coreOptionIcons");
}
const std::string* SpriteCollection::GetBgTrainCore(int id) const {
    return Direct(trainCoreBgs, id, "trainCoreBgs");
}
// Left and right share a picture, as do the two U-turns, so the result does not tell a caller
// which side the turn goes to.
const std::string* SpriteCollection::GetIconDirection(TE_TurningDirection turningDirection) const {
    switch (turningDirection) {
        case TE_TurningDirection::Straight:
            return Direct(iconDirections, 0, "iconDirections");
        case TE_TurningDirection::Left:
        case TE_TurningDirection::Right:
            return Direct(iconDirections, 1, "iconDirections");
        case TE_TurningDirection::UTurnLeft:
        case TE_TurningDirection::UTurnRight:
            return Direct(iconDirections, 2, "iconDirections");
    }
    // Reached by a value that matches no case; unlike a failed Direct lookup, this gives null
    // without logging.
    return nullptr;
}
// A chip authored with an empty name gives null silently, while a chip type beyond the list gives
// null with an error.
const std::string* SpriteCollection::GetChipIcon(ChipType chipType) const {
    return Direct(chipIcons, EnumNumber(chipType), "chipIcons");
}
const std::string* SpriteCollection::GetChipPieceBorder(ItemTier pieceRarity) const {
    return Direct(chipPieceBorders, EnumNumber(pieceRarity), "chipPieceBorders");
}
const std::string* SpriteCollection::GetIconRarityDropdown(int rarity) const {
    return Direct(iconRarityDropdown, rarity, "iconRarityDropdown");
}
const std::string* SpriteCollection::GetIconChipDropdown(int type) const {
    return Direct(iconChipDropdown, type, "iconChipDropdown");
}
const std::string* SpriteCollection::GetIconPremium(int id) const {
    return Direct(iconPremium, id, "iconPremium");
}
const std::string* SpriteCollection::GetMainIconPremium(int id) const {
    return Direct(mainIconPremium, id, "mainIconPremium");
}
const std::string* SpriteCollection::GetBgPremium(int id) const {
    return Direct(mainBgPremium, id, "mainBgPremium");
}
const std::string* SpriteCollection::GetTitlePremium(int crIdPass) const {
    return Direct(titlePremium, crIdPass, "titlePremium");
}

}  // namespace rh
