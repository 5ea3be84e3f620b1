/*
 * Groups raw sheet rows by upgrade type, sorts each group by UpgradeCount, and answers price,
 * bonus and milestone queries from the result. LoadVariants finds the sheets and passes their rows
 * to FromRows, which builds each table. The queries are const and keep no progress of their own:
 * buy counts, current bonus and milestone come in as arguments. They depend on the ascending
 * order, since they scan the rows forwards.
 */
#include "progression/UpgradeData.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "framework/utils/EnumNames.h"
#include "framework/utils/TableMath.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

namespace {

// Rows already in order pass silently. The comparison is strict, so equal counts do not count as
// disorder, and the stable sort leaves such rows in sheet order.
template <class Row>
void SortByCount(std::vector<Row>& rows, UpgradeType type, const std::string& source) {
    auto byCount = [](const Row& a, const Row& b) { return a.UpgradeCount < b.UpgradeCount; };
    if (std::is_sorted(rows.begin(), rows.end(), byCount)) return;
    Log::Warningf("{}: the {} rows are not in ascending UpgradeCount; they are sorted", source, EnumName(type));
    std::stable_sort(rows.begin(), rows.end(), byCount);
}

// Variant 0 has no number in its name; variant 2 gets ".2" between the sheet name and the
// extension.
std::string VariantPath(const std::string& folder, std::string_view sheetName, int variant) {
    std::string name(sheetName);
    if (variant > 0) name += "." + std::to_string(variant);
    name += SHEET_FILE_EXTENSION;
    return (std::filesystem::path(folder) / name).string();
}

// The error_code overload reports a failure as false instead of throwing, so an unreadable path
// ends the search for variants quietly.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::shared_ptr<UpgradeData> UpgradeData::FromRows(const std::vector<RawUpgradeCost>& costs,
                                                   const std::vector<RawUpgradeBonus>& bonuses,
                                                   const std::string& source) {
    auto data = std::make_shared<UpgradeData>();
    // A type enters the map only when it has a row, so the groups built here are not empty and
    // front() is valid on them.
    for (const RawUpgradeCost& row : costs)
        data->UpgradeCosts[row.UpgradeType].push_back(row);
    for (const RawUpgradeBonus& row : bonuses)
        data->UpgradeBonuses[row.UpgradeType].push_back(row);
    for (auto& [type, rows] : data->UpgradeCosts)
        SortByCount(rows, type, source);
    for (auto& [type, rows] : data->UpgradeBonuses)
        SortByCount(rows, type, source);
    return data;
}

std::vector<std::shared_ptr<UpgradeData>> UpgradeData::LoadVariants(const std::string& sheetsFolder) {
    std::vector<std::shared_ptr<UpgradeData>> variants;
    const std::string plainBonuses = VariantPath(sheetsFolder, RawUpgradeBonusData::SHEET_NAME, 0);
    // Variant 0 is read without an existence check, which is why the result has at least one
    // entry. The numbers must run without a gap: with cost files 1 and 3 but no 2, the loop stops
    // at 2 and 3 is not read.
    for (int k = 0;; ++k) {
        const std::string costPath = VariantPath(sheetsFolder, RawUpgradeCostData::SHEET_NAME, k);
        if (k > 0 && !FileExists(costPath)) break;
        std::string bonusPath = VariantPath(sheetsFolder, RawUpgradeBonusData::SHEET_NAME, k);
        if (k > 0 && !FileExists(bonusPath)) bonusPath = plainBonuses;
        variants.push_back(FromRows(ReadSheetRows(costPath, RawUpgradeCostData::Schema()),
                                    ReadSheetRows(bonusPath, RawUpgradeBonusData::Schema()), costPath));
    }
    return variants;
}

// Compounds the price one buy at a time, dropping the fraction at each step. With a first BaseCost
// of 100 and 110 percent throughout, targetCount 3 from startCount 0 and price 0 gives 110, 121,
// then 133 (from 133.1). When startCount has already reached targetCount, no step is taken.
BigInteger UpgradeData::CalculateUpgradeCost(UpgradeType type, int targetCount, int startCount,
                                             BigInteger startCost) const {
    auto it = UpgradeCosts.find(type);
    if (it == UpgradeCosts.end() || it->second.empty()) return startCost;
    const std::vector<RawUpgradeCost>& rows = it->second;
    if (startCost == BigInteger(0)) startCost = BigInteger(TruncateToInt(rows.front().BaseCost));
    size_t index = 0;
    for (; startCount < targetCount; ++startCount) {
        // The index only moves forward because startCount only rises. With rows at 5 and 10, buy
        // counts 0 to 5 use the first row and 6 to 10 the second; higher counts stay on the
        // second, as the bound stops the index at the last row.
        while (rows[index].UpgradeCount < startCount && index + 1 < rows.size())
            ++index;
        // Multiplies before dividing: 15 at 110 percent is 1650 / 100 = 16, whereas dividing first
        // would give 0.
        startCost = startCost * BigInteger(WholePercent(rows[index].IncreaseParam)) / BigInteger(100);
    }
    return startCost;
}

int UpgradeData::CalculateUpgradeBonus(UpgradeType type, int currentBonus, int bonusMilestone) const {
    auto it = UpgradeBonuses.find(type);
    if (it == UpgradeBonuses.end() || it->second.empty()) return 0;
    const RawUpgradeBonus* milestone = GetBonusMilestone(type, bonusMilestone);
    // Truncated before it is added, so fractions in the sheet never accumulate: a step of 5.9
    // takes an AttackBonus of 20 to 25.
    const int step = TruncateToInt(milestone ? milestone->Bonus : it->second.front().BaseBonus);
    switch (type) {
        case UpgradeType::BuyWagon:
        case UpgradeType::MergeWagon:
            return step;
        case UpgradeType::AttackBonus:
        case UpgradeType::GoldBonus:
            return currentBonus + step;
        default:
            return 0;
    }
}

const RawUpgradeBonus* UpgradeData::GetBonusMilestone(UpgradeType type, int milestone) const {
    if (milestone < 0) return nullptr;
    auto it = UpgradeBonuses.find(type);
    if (it == UpgradeBonuses.end() || it->second.empty()) return nullptr;
    const auto& rows = it->second;
    return &rows[std::min(static_cast<size_t>(milestone), rows.size() - 1)];
}

// With rows at 10, 20 and 30 and 25 buys, a player with no milestone taken is offered the row at
// 10, then the one at 20 after taking it, then nothing until 30 buys.
const RawUpgradeBonus* UpgradeData::FindLevelUpBonus(UpgradeType type, int upgradeCount, int curMilestone) const {
    auto it = UpgradeBonuses.find(type);
    if (it == UpgradeBonuses.end() || it->second.empty()) return nullptr;
    const auto& rows = it->second;
    // A saved milestone below "none taken" counts as none taken.
    curMilestone = std::max(curMilestone, -1);
    const int last = static_cast<int>(rows.size()) - 1;
    int k = last;
    for (int i = 0; i < last; ++i) {
        if (rows[i].UpgradeCount > upgradeCount) {
            k = i;
            break;
        }
    }
    // k is at most the last index, so passing this test also guarantees that curMilestone + 1 is a
    // valid row.
    if (curMilestone >= k) return nullptr;
    const RawUpgradeBonus& next = rows[curMilestone + 1];
    if (upgradeCount < next.UpgradeCount) return nullptr;
    return &next;
}

void UpgradeData::TestCalculateUpgradeCost(UpgradeType type, int buyCount) const {
    Log::Infof("Upgrade Cost {} buyCount {}  : {}", EnumName(type), buyCount,
               CalculateUpgradeCost(type, buyCount, 0, BigInteger(0)).ToString());
}

}  // namespace rh
