// The authored offline reward and login calendar tables against the item tables: every id they name exists,
// every calendar item is one the calendar pays, and every offline drop finds a pet of its rarity.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "framework/utils/EnumNames.h"
#include "liveops/idle/IdleRewardData.h"
#include "liveops/login/MonthlyLoginData.h"
#include "shell/ItemTables.h"
#include "shell/PetData.h"
#include "shell/TrainHeadData.h"
#include "shell/WeaponData.h"

namespace rh {
namespace {

const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;
// The tests read the content directory fixed at build time, so an edit to a sheet can fail them
// without any change in the code.
const std::string SHEETS = CONTENT + "/sheets";

TEST(IdleAndLoginContentTest, OfflineRowsStartAtStageOneAndEveryDropFindsAPetOfItsRarity) {
    // The capture must exist before the sheet is loaded, or the errors logged while reading rows
    // would be missed by the last check.
    LogCapture log;
    const auto idle = IdleRewardData::FromSheet(SHEETS);
    const ItemTables items = LoadItemTables(CONTENT);
    ASSERT_FALSE(idle->offlineRewardList.empty());
    EXPECT_EQ(idle->offlineRewardList.front().stage, 1);
    // Collects the rarities that at least one pet has; a drop of another rarity would have no pet
    // to give.
    std::set<ItemTier> petTiers;
    for (const auto& [id, pet] : items.petData->petsData)
        petTiers.insert(pet.Rarity);
    std::map<int, int> weightByStage;
    for (const IdleOffLineRewardSingleData& row : idle->offlineRewardList) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        EXPECT_GT(row.enemyPerMin, 0);
        EXPECT_GT(row.itemDropInterval, 0);
        EXPECT_GT(row.maxTimeOffline, 10);
        EXPECT_GE(row.rate, 0);
        // A row with rate 0 adds no weight to its stage, so its rarity does not need a pet.
        if (row.rate > 0) EXPECT_TRUE(petTiers.contains(row.rarity));
        // A stage may have several rows, and only their sum matters: rates 0 and 30 pass, while a
        // stage with nothing but zeros leaves no drop to choose.
        weightByStage[row.stage] += row.rate;
    }
    for (const auto& [stage, weight] : weightByStage)
        EXPECT_GT(weight, 0) << "stage " << stage;
    EXPECT_FALSE(log.Contains(LogLevel::Error, "IdleRewardData"));
}

TEST(IdleAndLoginContentTest, TheCalendarHasAPaidRewardForEveryDayAndFourCheckpoints) {
    const auto calendar = MonthlyLoginData::FromSheet(SHEETS);
    const ItemTables items = LoadItemTables(CONTENT);
    std::set<int> heads;
    for (const TrainHeadSingleData& head : items.trainHeadData->TrainHeads)
        heads.insert(head.Id);
    // Train heads are missing here on purpose of the check: they are accepted only as a single
    // bonus item and are looked up among the heads instead.
    const std::set<ItemType> paid = {ItemType::Gold,        ItemType::Diamond,     ItemType::PetShard,
                                     ItemType::WeaponShard, ItemType::BossHuntKey, ItemType::RescueKey,
                                     ItemType::TrainTicket};
    // Shared by normal days, bonus rows and checkpoints. The second id is looked up only for pet
    // and weapon shards, where it must name an existing pet or weapon.
    const auto checkItem = [&](const MonthlyLoginItemData& item) {
        EXPECT_TRUE(paid.contains(item.itemRewardType)) << EnumToString(item.itemRewardType) << " is never paid";
        EXPECT_GT(item.itemQuantity, 0);
        if (item.itemRewardType == ItemType::PetShard)
            EXPECT_NE(items.petData->GetPetDataById(item.itemSupId), nullptr) << "pet " << item.itemSupId;
        if (item.itemRewardType == ItemType::WeaponShard)
            EXPECT_NE(items.weaponData->GetWeaponDataById(item.itemSupId), nullptr) << "weapon " << item.itemSupId;
    };
    for (int day = 1; day <= 28; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const auto normal = calendar->GetItemByDayAndRewardType(day, MonthlyLoginData::NORMAL);
        const auto bonus = calendar->GetItemByDayAndRewardType(day, MonthlyLoginData::BONUS);
        // Days 7, 14, 21 and 28 carry the bonus rows. Each other day has exactly one normal item
        // and no bonus.
        if (day % 7 != 0) {
            ASSERT_EQ(normal.size(), 1u);
            EXPECT_TRUE(bonus.empty());
            checkItem(normal[0]);
        } else if (bonus.size() == 1) {
            // A single bonus item is a train head.
            EXPECT_EQ(bonus[0].itemRewardType, ItemType::TrainHead);
            EXPECT_TRUE(heads.contains(bonus[0].itemSupId)) << "head " << bonus[0].itemSupId;
        } else {
            // The bonus row shows up to three items.
            ASSERT_GE(bonus.size(), 2u);
            EXPECT_LE(bonus.size(), 3u);
            for (const auto& item : bonus)
                checkItem(item);
        }
    }
    // The exact keys are asserted before the loop, which dereferences the item of each key.
    ASSERT_EQ(calendar->ProgressKeys(), (std::vector<int>{7, 14, 21, 28}));
    for (int key : calendar->ProgressKeys())
        checkItem(*calendar->GetItemByProgressLoginDay(key));
}

}  // namespace
}  // namespace rh
