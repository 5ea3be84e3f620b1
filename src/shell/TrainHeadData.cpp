/*
 * Looks up train heads by id or by their main way of unlocking, and works out what an upgrade
 * costs. Lookups walk the table in its authored order, so the first match wins. The price is
 * computed in whole numbers from the head's own milestones.
 */
#include "shell/TrainHeadData.h"

#include "framework/utils/TableMath.h"

namespace rh {

namespace {

bool MainUnlockIs(const TrainHeadSingleData& head, PriceCurrencyType type) {
    return !head.UnlockInfos.empty() && head.UnlockInfos.front().UnlockType == type;
}

}  // namespace

BigInteger TrainHeadSingleData::CalculateUpgradeCost(int targetLevel, int startLevel,
                                                     const BigInteger& startCost) const {
    BigInteger cost = startCost.IsZero() ? BigInteger(BaseUpgradeCost) : startCost;
    BigInteger divisor(1);
    const size_t count = UpgradeMilestones.size();
    size_t i = 0;
    for (; startLevel < targetLevel; ++startLevel) {
        if (count == 0) continue;  // no growth authored: the cost stays as it is
        // The index never moves back, since levels only rise and milestones are ordered by Level.
        // It stops at the last entry, which covers all higher levels.
        while (i + 1 < count && UpgradeMilestones[i].Level < startLevel)
            ++i;
        cost *= BigInteger(WholePercent(UpgradeMilestones[i].IncreaseCostByLevel));
        // Dividing once at the end loses less to rounding. A cost of 5 grown by 150 and 125
        // percent gives 93750 / 10000 = 9, while dividing at each step would give 7, then 8.
        divisor *= BigInteger(100);
    }
    return cost / divisor;
}

const TrainHeadSingleData* TrainHeadData::GetTrainHeadById(int id) const {
    for (const TrainHeadSingleData& head : TrainHeads) {
        if (head.Id == id) return &head;
    }
    return nullptr;
}

TrainHeadSingleData* TrainHeadData::GetTrainHeadById(int id) {
    return const_cast<TrainHeadSingleData*>(static_cast<const TrainHeadData*>(this)->GetTrainHeadById(id));
}

int TrainHeadData::GetTrainHeadIdByUnlockType(PriceCurrencyType priceCurrencyType) const {
    for (const TrainHeadSingleData& head : TrainHeads) {
        if (MainUnlockIs(head, priceCurrencyType)) return head.Id;
    }
    return -1;
}

void TrainHeadData::GetAllTrainHeadIdsByUnlockTypeNonAlloc(std::vector<int>& result,
                                                           PriceCurrencyType priceCurrencyType) const {
    result.clear();
    for (const TrainHeadSingleData& head : TrainHeads) {
        if (MainUnlockIs(head, priceCurrencyType)) result.push_back(head.Id);
    }
}

}  // namespace rh
