/*
 * Supplies the lucky-roll board with its reward rows and draws both its items and its empty floors
 * at random. The constructor fills in built-in rows, FromSheet swaps them for authored ones, and
 * GetRemoteConfig may then change the daily advertisement limit. A board is drawn by filtering the
 * rows by stage through IsUnlocked and picking among the rest by weight. The draws return row ids,
 * which GetItemById turns back into rows. The drawing methods leave the table unchanged but
 * advance the shared random source.
 */
#include "liveops/ChristmasEventLuckyRollData.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

ChristmasEventLuckyRollData::ChristmasEventLuckyRollData() {
    // The board's rows: id, board, type, tier, quantity, weight.
    using T = ItemType;
    // The ten weights add up to 137, so with every type unlocked the first draw gives row 1 with a
    // chance of 30 in 137.
    ItemLuckyRollEventChristmasDatas = {
        {1, "NormalBoard", T::Gold, 0, 500, 30},       {2, "NormalBoard", T::Gold, 1, 2000, 15},
        {3, "NormalBoard", T::Diamond, 0, 10, 20},     {4, "NormalBoard", T::Diamond, 1, 30, 8},
        {5, "NormalBoard", T::EventCoin, 0, 20, 25},   {6, "NormalBoard", T::EventCoin, 1, 60, 10},
        {7, "NormalBoard", T::DiceRollTurn, 0, 1, 12}, {8, "NormalBoard", T::DiceRollTurn, 1, 3, 5},
        {9, "NormalBoard", T::BossHuntKey, 0, 1, 6},   {10, "NormalBoard", T::RescueKey, 0, 1, 6},
    };
}

std::shared_ptr<ChristmasEventLuckyRollData> ChristmasEventLuckyRollData::FromSheet(const std::string& sheetsFolder) {
    // The constructor has already put the built-in rows in place, so they serve as the fallback
    // when the sheet is empty.
    auto data = std::make_shared<ChristmasEventLuckyRollData>();
    const RawShopEventChrismastLuckyRollData sheet = LoadSheet<RawShopEventChrismastLuckyRollData>(sheetsFolder);
    std::vector<ItemLuckyRollEventChristmasSingleData> rows;
    // A negative rate is raised to 0: the row can still be found by its id, but the draw skips it.
    for (const RawShopEventChrismastLuckyRoll& row : sheet.rawShopEventChrismastLuckyRolls)
        rows.push_back({row.Id, row.BoardType, row.Reward, static_cast<int>(row.Tier), row.Qty, std::max(0, row.Rate)});
    if (rows.empty()) {
        Log::Error("ChristmasEventLuckyRollData: the lucky-roll sheet has no rows; the built-in rows stay");
    } else {
        data->ItemLuckyRollEventChristmasDatas = std::move(rows);
    }
    return data;
}

void ChristmasEventLuckyRollData::GetRemoteConfig() {
    if (const RemoteConfigManager* rc = RemoteConfigManager::Instance()) {
        // Without a manager the limit keeps its current value.
        maxAdsGetDice = rc->GetInt(RemoteConfigKeys::EVENT_CHRISTMAS_LUCKY_ROLL_MAX_ADS_GET_DICE_PER_DAY);
    }
}

const ItemLuckyRollEventChristmasSingleData& ChristmasEventLuckyRollData::GetItemById(int id) const {
    // Static, because the method returns a reference that must outlive the call. References to
    // real rows last only until the row list is replaced or resized.
    static const ItemLuckyRollEventChristmasSingleData none{};
    for (const auto& row : ItemLuckyRollEventChristmasDatas)
        if (row.id == id) return row;
    return ItemLuckyRollEventChristmasDatas.empty() ? none : ItemLuckyRollEventChristmasDatas.back();
}

bool ChristmasEventLuckyRollData::IsUnlocked(ItemType type, int stage) {
    const GameConfig* config = GameManager::Data<GameConfig>();
    // Without a loaded configuration no stage limits are known, so every type takes part.
    if (!config) return true;
    switch (type) {
        case ItemType::PetShard: return stage >= config->stageEnableEquipPet;
        case ItemType::BossHuntKey: return stage >= config->stageUnlockBossHunt;
        case ItemType::RescueKey: return stage >= config->stageUnlockRescueCitizen;
        case ItemType::WeaponShard: return stage >= config->stageEnableEquipWeapon;
        default: return true;
    }
}

std::vector<int> ChristmasEventLuckyRollData::GetRandomItemOnNormalBoar(int stage) const {
    std::vector<const ItemLuckyRollEventChristmasSingleData*> pool;
    int total = 0;
    for (const auto& row : ItemLuckyRollEventChristmasDatas) {
        if (row.boarType != "NormalBoard" || row.rate <= 0 || !IsUnlocked(row.itemType, stage)) continue;
        pool.push_back(&row);
        // Only pooled rows count towards the total; otherwise a draw could land beyond the last
        // pooled weight.
        total += row.rate;
    }
    std::vector<int> ids;
    if (pool.empty()) {
        Log::Error("ChristmasEventLuckyRollData: no row can be drawn; the board stays empty");
        return ids;
    }
    // Walks the pool, subtracting weights until the pick falls inside one. With the built-in rows
    // all unlocked, a pick of 50 passes row 1 (20 left) and row 2 (5 left), then stops at row 3
    // because 5 is below 20.
    const auto draw = [&] {
        int pick = Random::Range(0, total);
        for (const auto* row : pool) {
            if (pick < row->rate) return row;
            pick -= row->rate;
        }
        // Not reached while the pick is below the total; it gives the lambda a result on every
        // path.
        return pool.back();
    };
    // Types are compared, not ids, so two gold rows of different tiers also count as a repeat.
    const ItemLuckyRollEventChristmasSingleData* previous = nullptr;
    for (int i = 0; i < numberItemOnBoar; ++i) {
        const ItemLuckyRollEventChristmasSingleData* row = draw();
        // With a single eligible type a repeat cannot be avoided: give up after a bounded number of tries.
        for (int tries = 0; previous && row->itemType == previous->itemType && tries < 64; ++tries) row = draw();
        ids.push_back(row->id);
        previous = row;
    }
    return ids;
}

std::vector<int> ChristmasEventLuckyRollData::GetEmptySlot() const {
    std::vector<int> floors;
    while (static_cast<int>(floors.size()) < numberEmptyItem) {
        // The upper bound is exclusive, so floors run from 1 to 15.
        const int floor = Random::Range(1, 16);
        // Only the pick just before is compared: after 5, the floors 4, 5 and 6 are drawn again,
        // while 5, 9, 5 is a possible result. At most three of the fifteen floors are ruled out,
        // so the loop keeps finding candidates.
        if (!floors.empty() && std::abs(floor - floors.back()) < 2) continue;
        floors.push_back(floor);
    }
    return floors;
}

}  // namespace rh
