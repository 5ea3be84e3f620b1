#pragma once
// The summon tables of pets and weapons: per summon level the draw weight of each rarity and the number of
// items summoned to reach the next level, and the prices and counts of the shop's diamond and advertisement
// summons.
//
// Entries are keyed 0, 1, 2, ...: the rates of summon level L are those of key L - 1, while the requirement
// read at level L (the items that take level L to L + 1) is that of key L. A key the table lacks reads the
// last entry, so levels above the table keep its last rates and requirement.
#include <map>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/ItemTier.h"

namespace rh {

class GameManager;

// The draw weight of every item of one rarity.
struct ItemTierRate {
    ItemTier tier = ItemTier::Common;
    int rate = 0;
};

struct SummonSingleData {
    int RequireSummon = 0;
    std::vector<ItemTierRate> ItemTierRates;
};
using SummonBotSingleData = SummonSingleData;
using SummonWeaponSingleData = SummonSingleData;

// What the pet and weapon tables share.
class SummonTableData : public GameData {
public:
    std::map<int, SummonSingleData> singleDatas;
    // The first diamond option (the 6 and 20 of the names are not the counts; the counts are authored).
    int Summon_6_time = 10;
    int Summon_6_gemPrice = 300;
    int Summon_20_time = 35;
    int Summon_20_gemPrice = 900;
    int AdsSummonTime = 5;              // items of an advertisement summon before any growth
    int AdsSummonIncreaseTime = 1;      // growth per advertisement summon watched
    int AdsSummonIncreaseTimeMax = 10;  // cap of the growth
    int AdsSummonDailyLimit = 3;        // advertisement summons per day

    // The entry of `key`, else the last one; null (logged) when the table is empty.
    const SummonSingleData* EntryOrLast(int key) const;
    const std::vector<ItemTierRate>& RatesAt(int level) const;
    // The items that take `level` to the next; a threshold never reached (logged) for an empty table.
    int GetRequireSummon(int level) const;
    int GetMaxLevel() const { return static_cast<int>(singleDatas.size()); }
    // The advertisement summon's items after `growth` watched: AdsSummonTime + growth.
    int AdsSummonNumber(int growth) const { return AdsSummonTime + growth; }
    int AdsSummonNumberMax() const { return AdsSummonTime + AdsSummonIncreaseTimeMax; }

    static constexpr int NEVER = 0x7fffffff;

protected:
    virtual const char* TableName() const = 0;
};

class SummonPetData : public SummonTableData {
public:
    std::map<int, SummonBotSingleData>& SummonBotSingleDatas() { return singleDatas; }
    const std::vector<ItemTierRate>& GetItemTierRates(int level) const { return RatesAt(level); }

protected:
    const char* TableName() const override { return "SummonPetData"; }
};

class SummonWeaponData : public SummonTableData {
public:
    std::map<int, SummonWeaponSingleData>& SummonWeaponSingleDatas() { return singleDatas; }
    const std::vector<ItemTierRate>& GetItemTierRate(int level) const { return RatesAt(level); }

protected:
    const char* TableName() const override { return "SummonWeaponData"; }
};

// Reads the sheets RawSummonPetData and RawSummonWeaponData (one row per level and rarity: the row's `Level`
// is the summon level whose rates it holds and `RequireSummon` the items that reach that level from the one
// before) and the options of both kinds from tables/SummonData.json, and registers both tables.
void LoadSummonTables(GameManager& gm);

// The rows of one sheet into `table` (tests build tables this way). Rows of a level below 1 or with a
// negative rate are logged and skipped or read as 0.
struct RawSummonRow {
    int Level = 0;
    int RequireSummon = 0;
    ItemTier Rarity = ItemTier::Common;
    int Rate = 0;
};
void FillSummonEntries(SummonTableData& table, const std::vector<RawSummonRow>& rows, const std::string& sheet);

}  // namespace rh
