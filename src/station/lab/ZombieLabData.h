#pragma once
// The zombie lab's research tree: one row per node, in the order used everywhere (the saved profile is built
// in it and the screen pairs its node widgets with it). The first row's node is open from the start.
//
// For a node at level L (integer arithmetic):
//   value(L) = 0 for L <= 0, else baseValue + L * valueIncreaseByLevel   (percent the node adds)
//   cost(L)  = cost + L * costIncreaseByLevel                            (DNA to research level L + 1)
//   time(L)  = researchTime + L * researchTimeIncreaseByLevel            (minutes of that research)
//   at maximum(L) = maxLevel != -1 and L >= maxLevel
#include <memory>
#include <string>
#include <vector>

#include "progression/BonusStatsType.h"
#include "shell/GameData.h"

namespace rh {

struct SingleZombieLabSkillNodeData {
    int nodeId = 0;
    int maxLevel = -1;  // -1: no cap
    BonusStatsType bonusType = BonusStatsType::None;
    std::string des;  // shown as written
    int baseValue = 0;
    int valueIncreaseByLevel = 0;
    int cost = 0;
    int costIncreaseByLevel = 0;
    int researchTime = 0;  // minutes
    int researchTimeIncreaseByLevel = 0;
};

class ZombieLabData : public GameData {
public:
    std::vector<SingleZombieLabSkillNodeData> zombieLabSkillNodeData;

    // Rows of RawZombieLabData.csv in the sheets folder; a row whose id repeats an earlier one is logged and
    // left out.
    static std::shared_ptr<ZombieLabData> FromSheet(const std::string& sheetsFolder);

    const SingleZombieLabSkillNodeData* GetZombieLabSkillNodeDataById(int id) const;
    // -1 (logged) for an index outside the table.
    int GetSkillNodeIdByIndex(int index) const;
    int GetNumberOfSkillNodes() const { return static_cast<int>(zombieLabSkillNodeData.size()); }

    // The lookups below give 0 (false for CheckMaxLevel) for an id outside the table.
    int GetMaxLevel(int id) const;
    bool CheckMaxLevel(int id, int level) const;
    int GetFinalValueByLevel(int id, int level) const;
    int GetFinalCostByLevel(int id, int level) const;
    int GetFinalResearchTimeByLevel(int id, int level) const;

    static int ValueAt(const SingleZombieLabSkillNodeData& row, int level);
    static int CostAt(const SingleZombieLabSkillNodeData& row, int level);
    static int TimeAt(const SingleZombieLabSkillNodeData& row, int level);
    static bool AtMaximum(const SingleZombieLabSkillNodeData& row, int level);
};

}  // namespace rh
