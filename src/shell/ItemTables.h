#pragma once
// Builds the item tables (pets, weapons, train heads), the bonus groups, the sprite collection and the
// small lookup tables from the authored content at start-up, and registers them with the game manager.
//
// Content folder layout (Application::contentPath(), the repository's data/ by default):
//   sheets/RawPetData.csv                         -> PetData
//   sheets/RawWeaponData.csv                      -> WeaponData
//   sheets/RawTrainHeadData.csv, RawTrainSkillData.csv -> TrainHeadData
//   sheets/RawBonusOrderData.csv                  -> BonusOrderData
//   sprites/SpriteCollection.json                 -> SpriteCollection
//   tables/LocalizationSettingsData.json          -> LocalizationSettingsData
//   tables/SlotEquipBaseData.json                 -> SlotEquipPetBaseData and SlotEquipWeaponBaseData
//
// Rules of the pet and weapon imports (one row per item and level):
// - Rows are grouped by Id. Ids run 0, 1, 2, ... without gaps (an item's id is its place in the player's
//   collection); a row with an id below 0 is skipped with an error, and at a missing id the table ends there
//   (logged).
// - The item's columns (name, MaxLevel, rarity, bonuses, battle values, power) come from its first row in
//   the file; a later row that disagrees is warned about.
// - Every row is the shard milestone of its Level; the levels run 1, 2, ... without gaps. A row with a
//   level below 1 or a second row of a level is skipped, and at a missing level the item's milestones end
//   there (all logged). Fewer milestones than MaxLevel is warned about: the last one then repeats.
// - A row whose RewardType is not Empty and whose RewardQuantity is above 0 adds that reward to what
//   unlocking the item grants, in level order.
// Rules of the train-head import (one row per head and upgrade milestone or extra bonus):
// - Rows are grouped by Id in the order of first appearance, which is the table order; ids start at 1 (the
//   head icons count from there), a row below is skipped with an error.
// - The head's columns come from its first row (a later row that disagrees is warned about); the skill's
//   Description comes from the skill sheet's row of the head's Skill.
// - PriceInfo lists the ways to unlock, separated by ';'. The first is the main way, of the head's
//   UnlockType, and holds only its value; each further one is "<PriceCurrencyType>:<value>". A value is the
//   price (a whole number of diamonds or watched advertisements, empty for 0), or for Iap the store package
//   id. Example: "500;Ads:25". A PriceInfo that cannot be read leaves the head out (logged), so that a
//   mistyped price never gives a head away.
// - A row whose IncreaseCostByLevel is not 0 adds the upgrade milestone (Level, IncreaseCostByLevel); the
//   milestones are ordered by Level, and a second one of a level is skipped (logged). A head without any is
//   logged and its upgrade price does not grow.
// - A row whose ExtraBonusType is not None adds the extra bonus (ExtraBonusLevelUnlock, ExtraBonusType,
//   ExtraBonusValue), in file order.
// - The default head is 1; a table without it is logged.
// Bonus groups: the rows of one Layer form a group, the groups ordered by Layer, the sources of a group in
// file order. No rows at all is logged: no bonus source would count.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/BonusOrderData.h"
#include "shell/LocalizationSettingsData.h"
#include "shell/PetData.h"
#include "shell/SlotEquipBaseData.h"
#include "shell/SpriteCollection.h"
#include "shell/TrainHeadData.h"
#include "shell/WeaponData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class GameManager;

struct ItemTables {
    std::shared_ptr<PetData> petData;
    std::shared_ptr<WeaponData> weaponData;
    std::shared_ptr<TrainHeadData> trainHeadData;
    std::shared_ptr<BonusOrderData> bonusOrderData;
    std::shared_ptr<SpriteCollection> spriteCollection;
    std::shared_ptr<LocalizationSettingsData> localizationSettingsData;
    std::shared_ptr<SlotEquipPetBaseData> slotEquipPetBaseData;
    std::shared_ptr<SlotEquipWeaponBaseData> slotEquipWeaponBaseData;
};

// The tables from the rows; `source` names the sheet in messages.
std::shared_ptr<PetData> BuildPetData(const RawPetData& sheet, const std::string& source = "RawPetData");
std::shared_ptr<WeaponData> BuildWeaponData(const RawWeaponData& sheet, const std::string& source = "RawWeaponData");
std::shared_ptr<TrainHeadData> BuildTrainHeadData(const RawTrainHeadData& sheet, const RawTrainSkillData& skills,
                                                  const std::string& source = "RawTrainHeadData");
std::shared_ptr<BonusOrderData> BuildBonusOrderData(const RawBonusOrderData& sheet,
                                                    const std::string& source = "RawBonusOrderData");

// The unlock ways of a PriceInfo cell (format above), or none with the reason in `error`.
std::optional<std::vector<TrainUnlockInfo>> ParsePriceInfo(PriceCurrencyType mainType, std::string_view text,
                                                           std::string& error);

// JSON content; every problem is logged with the file and the place in it, and the bad part is left out
// (an empty list, a missing language, a skipped slot).
std::shared_ptr<SpriteCollection> LoadSpriteCollection(const std::string& file);
std::shared_ptr<LocalizationSettingsData> LoadLocalizationSettingsData(const std::string& file);
std::pair<std::shared_ptr<SlotEquipPetBaseData>, std::shared_ptr<SlotEquipWeaponBaseData>> LoadSlotEquipBaseData(
    const std::string& file);

// Every table above from a content folder. Missing or malformed content is logged and gives empty tables,
// never an exception; every table exists.
ItemTables LoadItemTables(const std::string& contentDir);

// Adds the tables to the game manager's `datas`. Call before GameManager::Initialize.
void RegisterItemTables(GameManager& gameManager, const ItemTables& tables);

// LoadItemTables(Application::contentPath()) registered with `gameManager`.
void LoadItemTables(GameManager& gameManager);

}  // namespace rh
