/*
 * Turns the imported sheets and the JSON content files into the item tables and adds them to the
 * GameManager. The Build functions work on rows that are already loaded, while the Load functions
 * read a JSON file themselves. LoadItemTables runs them all for one content folder and
 * RegisterItemTables passes the results on. Bad data is logged with its source and costs the row,
 * the entry or the list it stands in, and the builders and loaders still return a table, if need
 * be an empty one. Pets, weapons and train heads all take their shared columns from the first row
 * of an id and their per-level data from its rows.
 */
#include "shell/ItemTables.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "shell/ContentJson.h"
#include "shell/GameManager.h"
#include "shell/sheets/SheetCells.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

using Json = nlohmann::json;

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// ---- pets and weapons -----------------------------------------------------------------------------------

template <class Row>
struct ItemRows {
    // Kept apart from `levels`, because the first row in the file need not be the one of level 1.
    Row first;                // the item's first row in the file
    std::vector<Row> levels;  // one row per level from 1, without gaps
};

// The rows of every item with ids 0, 1, 2, ..., by the import rules of the header.
template <class Row, class SameColumns>
std::vector<ItemRows<Row>> GroupItemRows(const std::vector<Row>& sheetRows, std::string_view kind,
                                         const std::string& source, SameColumns sameColumns) {
    // The map walks the ids in ascending order, which the gap check below relies on, while each
    // vector keeps its rows in file order.
    std::map<int, std::vector<Row>> byId;
    for (const Row& row : sheetRows) {
        if (row.Id < 0) {
            Log::Errorf("{}: {} id {}: ids start at 0; row skipped", source, kind, row.Id);
            continue;
        }
        if (row.Level < 1) {
            Log::Errorf("{}: {} {} level {}: levels start at 1; row skipped", source, kind, row.Id, row.Level);
            continue;
        }
        byId[row.Id].push_back(row);
    }
    std::vector<ItemRows<Row>> items;
    int expectedId = 0;
    for (auto& [id, rows] : byId) {
        // The first gap ends the list: with ids 0, 1 and 3, items 0 and 1 are kept and 3 and
        // everything after it is dropped. If id 0 itself is missing, the result is empty.
        if (id != expectedId) {
            Log::Errorf("{}: {} {} has no rows; the {}s end at id {}", source, kind, expectedId, kind, expectedId - 1);
            break;
        }
        ++expectedId;
        // Copied before the sort below, while front() is still the item's first row in the file.
        ItemRows<Row> item{rows.front(), {}};
        // Stops at the first difference, so an item gives at most one such warning however many
        // rows differ.
        for (const Row& row : rows) {
            if (!sameColumns(item.first, row)) {
                Log::Warningf("{}: {} {} level {}: a later row differs in the {}'s columns; the first row's are kept",
                              source, kind, id, row.Level, kind);
                break;
            }
        }
        // The sort has to be stable: of two rows with the same level, the earlier one in the file
        // stays in front and is the one kept below.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Level < b.Level; });
        for (const Row& row : rows) {
            // Levels are taken without gaps. Rows of levels 1, 2, 2 and 4 keep 1 and 2: the second
            // 2 is below the expected 3 and is skipped, then 4 is above it and ends the list.
            const int expectedLevel = static_cast<int>(item.levels.size()) + 1;
            if (row.Level < expectedLevel) {
                Log::Errorf("{}: {} {} level {} has a second row; it is skipped", source, kind, id, row.Level);
                continue;
            }
            if (row.Level > expectedLevel) {
                Log::Errorf("{}: {} {} level {} has no row; its shard milestones end at level {}", source, kind, id,
                            expectedLevel, expectedLevel - 1);
                break;
            }
            item.levels.push_back(row);
        }
        // An item without a row for level 1 is still added, with no levels, so the items behind it
        // are not lost.
        items.push_back(std::move(item));
    }
    return items;
}

// Collects the rewards of all the given level rows in level order. A row of type Empty or with a
// quantity of 0 or less adds none, and two rewards of the same type stay two entries.
template <class Row>
std::vector<RewardOnUnlock> UnlockRewards(const std::vector<Row>& levels) {
    std::vector<RewardOnUnlock> rewards;
    for (const Row& row : levels) {
        if (row.RewardType != ItemType::Empty && row.RewardQuantity > 0) {
            rewards.push_back({row.RewardType, row.RewardQuantity});
        }
    }
    return rewards;
}

void WarnFewMilestones(const std::string& source, std::string_view kind, int id, size_t milestones, int maxLevel) {
    // The count is cast to a signed type so that a negative MaxLevel compares as negative instead
    // of turning into a huge unsigned number.
    if (static_cast<long long>(milestones) < maxLevel) {
        Log::Warningf("{}: {} {} has shard milestones up to level {} of MaxLevel {}; the last one repeats", source,
                      kind, id, milestones, maxLevel);
    }
}

// The columns that belong to the pet rather than to one of its levels.
auto PetColumns(const RawPet& r) {
    // Level, RequireShard and the reward columns are left out because they differ from row to row.
    // A new column that belongs to the pet has to be added here too, or rows that disagree on it
    // go unreported. The tuple holds references into the row, so it must not outlive it.
    return std::tie(r.Bot, r.MaxLevel, r.Rarity, r.Bonus, r.BonusType, r.OwnedBonus, r.OwnedBonusByLevelUp, r.PetPrefab,
                    r.Dmg, r.DmgBonusByLevelUp, r.AtkSpd, r.AttackRange, r.DmgType, r.AoeRange, r.MoveType, r.BasePower,
                    r.PowerBonusByLevelUp);
}

bool SamePetColumns(const RawPet& a, const RawPet& b) {
    return PetColumns(a) == PetColumns(b);
}

// The columns that belong to the weapon rather than to one of its levels.
auto WeaponColumns(const RawWeapon& r) {
    // Compared in the same way as the pet columns: level, shards and rewards are missing on
    // purpose, and the tuple refers to the row itself.
    return std::tie(r.MaxLevel, r.Gear, r.Rarity, r.Bonus, r.BonusType, r.OwnedBonus, r.OwnedBonusByLevelUp,
                    r.EquippedBonus, r.EquippedBonusByLevelUp, r.BasePower, r.PowerBonusByLevelUp);
}

bool SameWeaponColumns(const RawWeapon& a, const RawWeapon& b) {
    return WeaponColumns(a) == WeaponColumns(b);
}

// ---- train heads ----------------------------------------------------------------------------------------

// The columns that belong to the head rather than to a row's upgrade milestone or extra bonus.
auto HeadColumns(const RawTrainHead& r) {
    // Level, IncreaseCostByLevel and the three ExtraBonus columns are missing on purpose, as each
    // row of a head may carry its own.
    return std::tie(r.Name, r.UnlockType, r.PriceInfo, r.WagonTheme, r.BaseBonusType, r.BaseBonusValue,
                    r.BaseBonusIncreaseByLevelUp, r.UpgradePriceType, r.BaseUpgradeCost, r.Rarity, r.Skill,
                    r.ProjectileCount, r.SkillBaseDamage, r.DmgIncreaseByLevelUp, r.AtkSpeed, r.AttackRange, r.DmgType,
                    r.AoeRange, r.BaseSkillPower, r.SkillPowerIncrease, r.Fuel);
}

bool SameHeadColumns(const RawTrainHead& a, const RawTrainHead& b) {
    return HeadColumns(a) == HeadColumns(b);
}

// One unlock way's value: a price, or for Iap the package id.
bool ParseUnlockValue(PriceCurrencyType type, std::string_view value, TrainUnlockInfo& out, std::string& error) {
    out.UnlockType = type;
    // The package id is kept as text and is not parsed as a number; it is the one value that may
    // not be empty.
    if (type == PriceCurrencyType::Iap) {
        if (value.empty()) {
            error = "an Iap way needs the store package id";
            return false;
        }
        out.iapPackageId = std::string(value);
        return true;
    }
    // An empty cell is accepted and leaves the price at its default.
    if (value.empty()) return true;
    std::string cellError;
    // Text that does not parse and a negative number are refused with the same message, which
    // replaces the cell parser's own error.
    if (!ParseCell(value, out.price, cellError) || out.price < 0) {
        error = "the price of " + std::string(EnumName(type)) + " is not a whole number of 0 or more";
        return false;
    }
    return true;
}

// ---- JSON -----------------------------------------------------------------------------------------------

bool ReadColor(const JsonFile& json, const Json& v, const std::string& place, Color& out) {
    std::string text;
    if (!json.Text(v, place, text)) return false;
    if (!Color::TryParseHtml(text.c_str(), out)) {
        json.Error(place, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    return true;
}

}  // namespace

// The pet's own columns come from its first row in the file, the shard milestones and unlock
// rewards from its sorted level rows.
std::shared_ptr<PetData> BuildPetData(const RawPetData& sheet, const std::string& source) {
    auto data = std::make_shared<PetData>();
    for (const ItemRows<RawPet>& item : GroupItemRows(sheet.rawPets, "pet", source, SamePetColumns)) {
        const RawPet& r = item.first;
        SinglePetData pet;
        pet.Id = r.Id;
        pet.Bot = r.Bot;
        pet.MaxLevel = r.MaxLevel;
        pet.Rarity = r.Rarity;
        pet.Bonus = r.Bonus;
        pet.BonusType = r.BonusType;
        pet.OwnedBonus = r.OwnedBonus;
        pet.OwnedBonusByLevelUp = r.OwnedBonusByLevelUp;
        pet.petPrefab = r.PetPrefab;
        pet.Dmg = r.Dmg;
        pet.DmgBonusByLevelUp = r.DmgBonusByLevelUp;
        pet.AtkSpd = r.AtkSpd;
        pet.AttackRange = r.AttackRange;
        pet.DmgType = r.DmgType;
        pet.AoeRange = r.AoeRange;
        pet.MoveType = r.MoveType;
        pet.BasePower = r.BasePower;
        pet.PowerBonusByLevelUp = r.PowerBonusByLevelUp;
        for (const RawPet& level : item.levels)
            pet.shareMilestones.push_back({level.Level, level.RequireShard});
        // Built from the cleaned levels, so a reward on a duplicate row or on a row behind a gap
        // does not count.
        pet.rewardOnUnlocked = UnlockRewards(item.levels);
        // Has to stand before the emplace, which moves the pet and its milestones away.
        WarnFewMilestones(source, "pet", pet.Id, pet.shareMilestones.size(), pet.MaxLevel);
        data->petsData.emplace(pet.Id, std::move(pet));
    }
    return data;
}

// Follows the same steps as BuildPetData, with the weapon's gear and equipped bonus in place of
// the pet's fighting values.
std::shared_ptr<WeaponData> BuildWeaponData(const RawWeaponData& sheet, const std::string& source) {
    auto data = std::make_shared<WeaponData>();
    for (const ItemRows<RawWeapon>& item : GroupItemRows(sheet.rawWeapons, "weapon", source, SameWeaponColumns)) {
        const RawWeapon& r = item.first;
        SingleWeaponData weapon;
        weapon.Id = r.Id;
        weapon.Gear = r.Gear;
        weapon.Maxlevel = r.MaxLevel;
        weapon.Rarity = r.Rarity;
        weapon.Bonus = r.Bonus;
        weapon.BonusType = r.BonusType;
        weapon.OwnedBonus = r.OwnedBonus;
        weapon.OwnedBonusByLevelUp = r.OwnedBonusByLevelUp;
        weapon.EquippedBonus = r.EquippedBonus;
        weapon.EquippedBonusByLevelUp = r.EquippedBonusByLevelUp;
        weapon.BasePower = r.BasePower;
        weapon.PowerBonusByLevelUp = r.PowerBonusByLevelUp;
        for (const RawWeapon& level : item.levels)
            weapon.shareMilestones.push_back({level.Level, level.RequireShard});
        weapon.rewardOnUnlocked = UnlockRewards(item.levels);
        WarnFewMilestones(source, "weapon", weapon.Id, weapon.shareMilestones.size(), weapon.Maxlevel);
        data->weaponsData.emplace(weapon.Id, std::move(weapon));
    }
    return data;
}

// Splits the cell into unlock ways. The first part is a bare value whose type is mainType; each
// further part names its own type. With a priced mainType, the parts "500" and "Iap:<id>" give a
// way that costs 500 and a second one through a store package. One bad part fails the whole cell,
// with the reason in `error`. A successful result holds at least one way, because even an empty
// text counts as one part.
std::optional<std::vector<TrainUnlockInfo>> ParsePriceInfo(PriceCurrencyType mainType, std::string_view text,
                                                           std::string& error) {
    std::vector<TrainUnlockInfo> ways;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(SHEET_LIST_SEPARATOR, start);
        // When no separator is left, the part runs to the end of the text and the loop ends after
        // it.
        const std::string_view part =
            TrimCell(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        TrainUnlockInfo way;
        // Only the first part has no way stored before it, so this test tells the two notations
        // apart.
        if (ways.empty()) {
            if (!ParseUnlockValue(mainType, part, way, error)) return std::nullopt;
        } else {
            // The first colon separates type and value, so the value itself may contain more
            // colons.
            const size_t colon = part.find(':');
            if (colon == std::string_view::npos) {
                error = "a further way is written \"<PriceCurrencyType>:<value>\", not " + QuoteCell(part);
                return std::nullopt;
            }
            const auto type = EnumFromName<PriceCurrencyType>(TrimCell(part.substr(0, colon)));
            if (!type) {
                error = QuoteCell(part.substr(0, colon)) + " is not a PriceCurrencyType (one of " +
                        EnumNameList<PriceCurrencyType>() + ")";
                return std::nullopt;
            }
            if (!ParseUnlockValue(*type, TrimCell(part.substr(colon + 1)), way, error)) return std::nullopt;
        }
        ways.push_back(std::move(way));
        if (end == std::string_view::npos) break;
        // May equal the text's length when the text ends in a separator. The next part is then
        // empty, has no colon and is refused as a badly written way.
        start = end + 1;
    }
    return ways;
}

// Groups the rows by head, then builds each head from its first row and adds milestones and extra
// bonuses from all its rows. Unlike pets and weapons, ids may have gaps here and the heads keep
// the order of the file.
std::shared_ptr<TrainHeadData> BuildTrainHeadData(const RawTrainHeadData& sheet, const RawTrainSkillData& skills,
                                                  const std::string& source) {
    auto data = std::make_shared<TrainHeadData>();
    std::map<TrainHeadSkillType, std::string> descriptions;
    // emplace does not overwrite, so the first row of a skill gives the description when the sheet
    // has several.
    for (const RawTrainSkill& s : skills.rawTrainSkills)
        descriptions.emplace(s.Skill, s.Description);

    // Remembers in which order the ids first appear, since byId sorts them by number.
    std::vector<int> order;
    std::map<int, std::vector<RawTrainHead>> byId;
    for (const RawTrainHead& row : sheet.rawTrainHeads) {
        if (row.Id < 1) {
            Log::Errorf("{}: train head id {}: ids start at 1; row skipped", source, row.Id);
            continue;
        }
        auto& rows = byId[row.Id];
        // The id is noted just once, when its first row arrives and before that row is stored.
        if (rows.empty()) order.push_back(row.Id);
        rows.push_back(row);
    }

    for (int id : order) {
        const std::vector<RawTrainHead>& rows = byId[id];
        const RawTrainHead& r = rows.front();
        for (const RawTrainHead& row : rows) {
            if (!SameHeadColumns(r, row)) {
                Log::Warningf(
                    "{}: train head {} level {}: a later row differs in the head's columns; the first "
                    "row's are kept",
                    source, id, row.Level);
                break;
            }
        }
        std::string error;
        std::optional<std::vector<TrainUnlockInfo>> ways = ParsePriceInfo(r.UnlockType, r.PriceInfo, error);
        // Without a readable price the head cannot be offered, so it is left out with all its rows
        // while the other heads go on.
        if (!ways) {
            Log::Errorf("{}: train head {}: PriceInfo {}: {}; the head is left out", source, id, QuoteCell(r.PriceInfo),
                        error);
            continue;
        }

        TrainHeadSingleData head;
        head.Id = id;
        head.Name = r.Name;
        head.WagonTheme = r.WagonTheme;
        head.Rarity = r.Rarity;
        head.BaseBonusType = r.BaseBonusType;
        head.BaseBonusValue = r.BaseBonusValue;
        head.BaseBonusIncreaseByLevelUp = r.BaseBonusIncreaseByLevelUp;
        head.UnlockInfos = std::move(*ways);
        head.UpgradePriceType = r.UpgradePriceType;
        head.BaseUpgradeCost = r.BaseUpgradeCost;
        head.Fuel = r.Fuel;

        TrainHeadSkillData& skill = head.skillData;
        skill.Skill = r.Skill;
        auto description = descriptions.find(r.Skill);
        // A missing skill row costs only the description; the skill's numbers come from the head's
        // own row.
        if (description != descriptions.end()) {
            skill.Description = description->second;
        } else {
            Log::Warningf("{}: train head {}: the skill sheet has no row for {}; its description is empty", source, id,
                          EnumToString(r.Skill));
        }
        skill.ProjectileCount = r.ProjectileCount;
        skill.BaseDamage = r.SkillBaseDamage;
        skill.DmgIncreaseByLevelUp = r.DmgIncreaseByLevelUp;
        skill.AtkSpeed = r.AtkSpeed;
        skill.AttackRange = r.AttackRange;
        skill.DmgType = r.DmgType;
        skill.AoeRange = r.AoeRange;
        skill.BasePower = r.BaseSkillPower;
        skill.PowerIncreaseByLevelUp = r.SkillPowerIncrease;

        // A row may add a milestone, an extra bonus, both or neither. The milestone counts from
        // the row's Level, but the bonus has its own unlock level in ExtraBonusLevelUnlock. An
        // IncreaseCostByLevel of 0 means no milestone and is not logged.
        for (const RawTrainHead& row : rows) {
            if (row.IncreaseCostByLevel < 0) {
                Log::Errorf("{}: train head {} level {}: IncreaseCostByLevel {} is below 0; no milestone", source, id,
                            row.Level, row.IncreaseCostByLevel);
            } else if (row.IncreaseCostByLevel != 0) {
                head.UpgradeMilestones.push_back({row.Level, row.IncreaseCostByLevel});
            }
            if (row.ExtraBonusType != BonusStatsType::None) {
                head.ExtraBonus.push_back({row.ExtraBonusLevelUnlock, row.ExtraBonusType, row.ExtraBonusValue});
            }
        }
        auto& milestones = head.UpgradeMilestones;
        // Stable, so that of two milestones for one level the earlier row comes first and survives
        // the loop below.
        std::stable_sort(
            milestones.begin(), milestones.end(),
            [](const TrainUpgradeMilestone& a, const TrainUpgradeMilestone& b) { return a.Level < b.Level; });
        // The index stays where it is after an erase, because the next milestone has moved into
        // that place. With levels 10, 20, 20 and 30, the second 20 goes at index 2 and 30 is
        // checked there next.
        for (size_t i = 1; i < milestones.size();) {
            if (milestones[i].Level == milestones[i - 1].Level) {
                Log::Errorf("{}: train head {}: a second upgrade milestone of level {}; it is skipped", source, id,
                            milestones[i].Level);
                milestones.erase(milestones.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (milestones.empty()) {
            Log::Errorf("{}: train head {} has no upgrade milestone; its upgrade price does not grow", source, id);
        }
        data->TrainHeads.push_back(std::move(head));
    }
    // Only logged; the table is returned without the default head. An empty table skips the check,
    // as it holds no head at all.
    if (!data->TrainHeads.empty() && !data->GetTrainHeadById(data->defaultTrainHeadId)) {
        Log::Errorf("{}: the default train head {} has no rows", source, data->defaultTrainHeadId);
    }
    return data;
}

// Each layer becomes one group, in ascending layer order, with its bonus types in file order. The
// layer numbers serve for sorting and are not kept: layers 1 and 5 become groups 0 and 1.
std::shared_ptr<BonusOrderData> BuildBonusOrderData(const RawBonusOrderData& sheet, const std::string& source) {
    auto data = std::make_shared<BonusOrderData>();
    std::map<int, std::vector<BonusFeatureType>> layers;
    for (const RawBonusOrder& row : sheet.rawBonusOrders)
        layers[row.Layer].push_back(row.BonusType);
    for (auto& [layer, sources] : layers)
        data->BonusOrders.push_back(std::move(sources));
    if (data->BonusOrders.empty()) Log::Errorf("{}: no bonus groups; no bonus source counts", source);
    return data;
}

std::shared_ptr<SpriteCollection> LoadSpriteCollection(const std::string& file) {
    auto data = std::make_shared<SpriteCollection>();
    using Pictures = SpriteCollection::Pictures;
    // Pairs each JSON key with the member it fills, so one loop can read all the lists. A new list
    // of the collection needs a row here; without it the list stays empty and its key is reported
    // as unknown.
    const std::vector<std::pair<const char*, Pictures SpriteCollection::*>> lists = {
        {"spritesItemsIcon", &SpriteCollection::spritesItemsIcon},
        {"spritesItemBorder", &SpriteCollection::spritesItemBorder},
        {"spritesItemLevelUpBonus", &SpriteCollection::spritesItemLevelUpBonus},
        {"spritesPetIcon", &SpriteCollection::spritesPetIcon},
        {"spritesRankingIconNonHighlight", &SpriteCollection::spritesRankingIconNonHighlight},
        {"spritesRankingIconWithHighlight", &SpriteCollection::spritesRankingIconWithHighlight},
        {"spritesWeaponIcon", &SpriteCollection::spritesWeaponIcon},
        {"extraModeKeyIcons", &SpriteCollection::extraModeKeyIcons},
        {"spriteAvatars", &SpriteCollection::spriteAvatars},
        {"spriteAllAvatar", &SpriteCollection::spriteAllAvatar},
        {"itemShopChristmasEventBorder", &SpriteCollection::itemShopChristmasEventBorder},
        {"itemLuckyRollChristmasEventBorder", &SpriteCollection::itemLuckyRollChristmasEventBorder},
        {"tabBtnStatus", &SpriteCollection::tabBtnStatus},
        {"trainHeadSkillIcons", &SpriteCollection::trainHeadSkillIcons},
        {"trainHeadIcons", &SpriteCollection::trainHeadIcons},
        {"currencyIcons", &SpriteCollection::currencyIcons},
        {"loginRewardBorder", &SpriteCollection::loginRewardBorder},
        {"waveDots", &SpriteCollection::waveDots},
        {"bigIconCoreTrain", &SpriteCollection::bigIconCoreTrain},
        {"smallIconCoreTrain", &SpriteCollection::smallIconCoreTrain},
        {"bgSlotChooseTrainInExpedition", &SpriteCollection::bgSlotChooseTrainInExpedition},
        {"circleBgSlotChooseTrainInExpedition", &SpriteCollection::circleBgSlotChooseTrainInExpedition},
        {"startsIcon", &SpriteCollection::startsIcon},
        {"coreOptionIcons", &SpriteCollection::coreOptionIcons},
        {"trainCoreBgs", &SpriteCollection::trainCoreBgs},
        {"chipIcons", &SpriteCollection::chipIcons},
        {"chipPieceBorders", &SpriteCollection::chipPieceBorders},
        {"iconBonus", &SpriteCollection::iconBonus},
        {"iconBuildings", &SpriteCollection::iconBuildings},
        {"iconDirections", &SpriteCollection::iconDirections},
        {"iconRarityDropdown", &SpriteCollection::iconRarityDropdown},
        {"iconChipDropdown", &SpriteCollection::iconChipDropdown},
        {"iconPremium", &SpriteCollection::iconPremium},
        {"mainIconPremium", &SpriteCollection::mainIconPremium},
        {"mainBgPremium", &SpriteCollection::mainBgPremium},
        {"titlePremium", &SpriteCollection::titlePremium},
    };
    // An exception ends the reading but not the load: the lists filled before it stay in the
    // collection that is returned.
    try {
        JsonFile json(file);
        if (!json.Load()) return data;
        const Json& root = json.root();
        if (!root.is_object()) {
            json.Error("", "expected an object of picture lists");
            return data;
        }
        for (const auto& [key, member] : lists) {
            // A key that is not in the file leaves its list empty.
            if (const Json* v = json.Member(root, "", key)) json.TextList(*v, key, (*data).*member);
        }
        if (const Json* v = json.Member(root, "", "spriteOurPlayerAvatar")) {
            json.Text(*v, "spriteOurPlayerAvatar", data->spriteOurPlayerAvatar);
        }
        if (const Json* v = json.Member(root, "", "itemTierColors")) {
            if (!v->is_array()) {
                json.Error("itemTierColors", "expected a list of colours");
            } else {
                // Collected apart and taken over only when every entry parsed. One bad colour
                // drops the whole list, so the colours behind it cannot move to another index.
                std::vector<Color> colors;
                bool ok = true;
                for (size_t i = 0; i < v->size() && ok; ++i) {
                    Color c;
                    ok = ReadColor(json, (*v)[i], JsonFile::Place("itemTierColors", i), c);
                    colors.push_back(c);
                }
                if (ok) data->itemTierColors = std::move(colors);
            }
        }
        // Goes through the file's own keys as well, so that a misspelt list name is reported and
        // does not just look like an absent list.
        for (const auto& item : root.items()) {
            const std::string& key = item.key();
            const bool known = key == "spriteOurPlayerAvatar" || key == "itemTierColors" ||
                               std::any_of(lists.begin(), lists.end(), [&](const auto& l) { return key == l.first; });
            if (!known) json.Error(key, "not a list of the sprite collection; it is ignored");
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    return data;
}

// Reads one font and its materials for each language. A bad entry loses only its own language, and
// a file without fontData gives an empty table.
std::shared_ptr<LocalizationSettingsData> LoadLocalizationSettingsData(const std::string& file) {
    auto data = std::make_shared<LocalizationSettingsData>();
    try {
        JsonFile json(file);
        if (!json.Load()) return data;
        const Json* fonts = json.Member(json.root(), "", "fontData");
        if (!fonts) return data;
        if (!fonts->is_object()) {
            json.Error("fontData", "expected an object of language -> fonts");
            return data;
        }
        for (const auto& [language, entry] : fonts->items()) {
            const std::string place = JsonFile::Place("fontData", language);
            FontData font;
            const Json* asset = json.Member(entry, place, "fontAsset");
            const Json* materials = json.Member(entry, place, "material");
            // The order matters: both pointers are tested before they are dereferenced, and only
            // then are the values read into `font`.
            if (!asset || !materials || !json.Text(*asset, JsonFile::Place(place, "fontAsset"), font.fontAsset) ||
                !json.TextList(*materials, JsonFile::Place(place, "material"), font.material)) {
                json.Error(place, "language left out");
                continue;
            }
            // Well-formed but empty values are refused as well, so a stored language has a font
            // name and at least one material.
            if (font.fontAsset.empty() || font.material.empty()) {
                json.Error(place, "a language needs a font and at least one material; it is left out");
                continue;
            }
            data->fontData.emplace(language, std::move(font));
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
        // Unlike the sprite collection, nothing read before the exception is kept.
        data->fontData.clear();
    }
    return data;
}

// Both tables come from one file, so it is read once and they are returned together. Neither
// pointer is null, even when the file cannot be loaded.
std::pair<std::shared_ptr<SlotEquipPetBaseData>, std::shared_ptr<SlotEquipWeaponBaseData>> LoadSlotEquipBaseData(
    const std::string& file) {
    auto pets = std::make_shared<SlotEquipPetBaseData>();
    auto weapons = std::make_shared<SlotEquipWeaponBaseData>();
    try {
        JsonFile json(file);
        if (!json.Load()) return {pets, weapons};
        // Fills `out` (slot -> row) from one list of {slot, stageUnlock, levelUnlock}.
        auto readSlots = [&](const char* key, auto& out) {
            // Generic in `out` so that the same checks serve the pet and the weapon slots. A
            // missing or malformed list leaves just its own table empty.
            const Json* list = json.Member(json.root(), "", key);
            if (!list) return;
            if (!list->is_array()) {
                json.Error(key, "expected a list of slots");
                return;
            }
            for (size_t i = 0; i < list->size(); ++i) {
                const Json& entry = (*list)[i];
                const std::string place = JsonFile::Place(key, i);
                int slot = 0, stage = 0, level = 0;
                const Json* s = json.Member(entry, place, "slot");
                const Json* st = json.Member(entry, place, "stageUnlock");
                const Json* lv = json.Member(entry, place, "levelUnlock");
                // The three pointers are tested before any of them is dereferenced. All three
                // numbers are required; there is no default for a missing one.
                if (!s || !st || !lv || !json.Integer(*s, JsonFile::Place(place, "slot"), slot) ||
                    !json.Integer(*st, JsonFile::Place(place, "stageUnlock"), stage) ||
                    !json.Integer(*lv, JsonFile::Place(place, "levelUnlock"), level)) {
                    json.Error(place, "slot left out");
                    continue;
                }
                if (slot < 0 || stage < 1 || level < 1) {
                    json.Error(place, "slots count from 0, stages and levels from 1; slot left out");
                    continue;
                }
                // The first row of a slot wins. Without this test the assignment below would let a
                // later row overwrite it.
                if (out.count(slot)) {
                    json.Error(place, "slot " + std::to_string(slot) + " has a second row; it is left out");
                    continue;
                }
                out[slot] = {stage, level};
            }
        };
        // The pet slots are read first, so an exception in the weapon list leaves them in place.
        readSlots("slotsUnlockData", pets->slotsUnlockData);
        readSlots("unlockDataSlotEquipWeapon", weapons->unlockDataSlotEquipWeapon);
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
    }
    return {pets, weapons};
}

// The tables are built independently of one another, so bad content in one of them still lets the
// others load.
ItemTables LoadItemTables(const std::string& contentDir) {
    ItemTables tables;
    const std::string sheets = Join(contentDir, "sheets");
    // The sheet's path is passed along as the source named in the log messages.
    tables.petData = BuildPetData(LoadSheet<RawPetData>(sheets), SheetPath<RawPetData>(sheets));
    tables.weaponData = BuildWeaponData(LoadSheet<RawWeaponData>(sheets), SheetPath<RawWeaponData>(sheets));
    // Train heads need two sheets, the heads and the skill descriptions; the messages name the
    // head sheet.
    tables.trainHeadData = BuildTrainHeadData(LoadSheet<RawTrainHeadData>(sheets), LoadSheet<RawTrainSkillData>(sheets),
                                              SheetPath<RawTrainHeadData>(sheets));
    tables.bonusOrderData =
        BuildBonusOrderData(LoadSheet<RawBonusOrderData>(sheets), SheetPath<RawBonusOrderData>(sheets));
    tables.spriteCollection = LoadSpriteCollection(Join(contentDir, "sprites/SpriteCollection.json"));
    tables.localizationSettingsData =
        LoadLocalizationSettingsData(Join(contentDir, "tables/LocalizationSettingsData.json"));
    // Unpacks the returned pair into the two table members.
    std::tie(tables.slotEquipPetBaseData, tables.slotEquipWeaponBaseData) =
        LoadSlotEquipBaseData(Join(contentDir, "tables/SlotEquipBaseData.json"));
    return tables;
}

// Adds the tables behind those the manager already holds and replaces none, so a second call would
// add them again. The manager shares ownership with `tables`.
void RegisterItemTables(GameManager& gameManager, const ItemTables& tables) {
    const std::vector<std::shared_ptr<GameData>> all = {tables.petData,
                                                        tables.weaponData,
                                                        tables.trainHeadData,
                                                        tables.bonusOrderData,
                                                        tables.spriteCollection,
                                                        tables.localizationSettingsData,
                                                        tables.slotEquipPetBaseData,
                                                        tables.slotEquipWeaponBaseData};
    for (const auto& table : all) {
        // An ItemTables that was filled only in part is accepted; its null tables are left out.
        if (table) gameManager.datas.push_back(table);
    }
}

// Loads from the application's own content folder and registers the result in one step.
void LoadItemTables(GameManager& gameManager) {
    RegisterItemTables(gameManager, LoadItemTables(Application::contentPath()));
}

}  // namespace rh
