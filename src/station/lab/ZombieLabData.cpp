/*
 * Loads the lab's skill nodes from a sheet and answers questions about a node's value, cost,
 * research time and level cap. FromSheet fills the table once, keeping the sheet's order and one
 * row per node id. The queries by id find the row and pass it to the static formulas, which grow
 * linearly with the level; an unknown id yields a neutral result instead of an error.
 */
#include "station/lab/ZombieLabData.h"

#include <filesystem>
#include <unordered_set>

#include "engine/core/Log.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

std::shared_ptr<ZombieLabData> ZombieLabData::FromSheet(const std::string& sheetsFolder) {
    auto table = std::make_shared<ZombieLabData>();
    const std::string file = SheetPath<RawZombieLabData>(sheetsFolder);
    std::unordered_set<int> ids;
    for (const RawZombieLab& row : ReadSheetRows(file, RawZombieLabData::Schema())) {
        if (!ids.insert(row.NodeId).second) {
            Log::Errorf("{}: zombie lab node {} is listed twice; the later row is left out", file, row.NodeId);
            continue;
        }
        SingleZombieLabSkillNodeData node;
        node.nodeId = row.NodeId;
        node.maxLevel = row.MaxLevel;
        node.bonusType = row.BonusType;
        node.des = row.Des;
        node.baseValue = row.Value;
        node.valueIncreaseByLevel = row.ValueIncreaseByLevel;
        node.cost = row.Cost;
        node.costIncreaseByLevel = row.CostIncreaseByLevel;
        node.researchTime = row.ResearchTime;
        node.researchTimeIncreaseByLevel = row.ResearchTimeIncreaseByLevel;
        table->zombieLabSkillNodeData.push_back(std::move(node));
    }
    return table;
}

// A linear search that returns a pointer into the table's vector, so the pointer must not be kept
// across a change to the rows.
const SingleZombieLabSkillNodeData* ZombieLabData::GetZombieLabSkillNodeDataById(int id) const {
    for (const auto& row : zombieLabSkillNodeData) {
        if (row.nodeId == id) return &row;
    }
    return nullptr;
}

// Indexes follow the sheet's order with duplicates left out. Callers must check for -1, which
// marks an index out of range.
int ZombieLabData::GetSkillNodeIdByIndex(int index) const {
    if (index < 0 || index >= GetNumberOfSkillNodes()) {
        Log::Errorf("GetSkillNodeIdByIndex: no node at index {}", index);
        return -1;
    }
    return zombieLabSkillNodeData[static_cast<size_t>(index)].nodeId;
}

// Level 0 gives nothing, and level 1 already includes one increase: with base 10 and increase 5,
// levels 0, 1 and 3 give 0, 15 and 25.
int ZombieLabData::ValueAt(const SingleZombieLabSkillNodeData& row, int level) {
    return level <= 0 ? 0 : row.baseValue + level * row.valueIncreaseByLevel;
}
// Unlike ValueAt, level 0 yields the base figure: cost 100 with increase 50 gives 100 at level 0
// and 200 at level 2. TimeAt follows the same rule.
int ZombieLabData::CostAt(const SingleZombieLabSkillNodeData& row, int level) {
    return row.cost + level * row.costIncreaseByLevel;
}
int ZombieLabData::TimeAt(const SingleZombieLabSkillNodeData& row, int level) {
    return row.researchTime + level * row.researchTimeIncreaseByLevel;
}
// A maxLevel of -1 means no cap, so such a node never reaches its maximum.
bool ZombieLabData::AtMaximum(const SingleZombieLabSkillNodeData& row, int level) {
    return row.maxLevel != -1 && level >= row.maxLevel;
}

// Returns 0 for an unknown id, which differs from the -1 of an uncapped node.
int ZombieLabData::GetMaxLevel(int id) const {
    const auto* row = GetZombieLabSkillNodeDataById(id);
    return row ? row->maxLevel : 0;
}
bool ZombieLabData::CheckMaxLevel(int id, int level) const {
    const auto* row = GetZombieLabSkillNodeDataById(id);
    return row && AtMaximum(*row, level);
}
int ZombieLabData::GetFinalValueByLevel(int id, int level) const {
    const auto* row = GetZombieLabSkillNodeDataById(id);
    return row ? ValueAt(*row, level) : 0;
}
int ZombieLabData::GetFinalCostByLevel(int id, int level) const {
    const auto* row = GetZombieLabSkillNodeDataById(id);
    return row ? CostAt(*row, level) : 0;
}
int ZombieLabData::GetFinalResearchTimeByLevel(int id, int level) const {
    const auto* row = GetZombieLabSkillNodeDataById(id);
    return row ? TimeAt(*row, level) : 0;
}

}  // namespace rh
