/*
 * Checks that the weapon group opens at the smallest candidate stage: 6 from the weapon and pet
 * gates while the raid pass waits at 99, 3 once the pass shows there, 2 after a purchase at stage
 * 2.
 */
#include <gtest/gtest.h>

#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

TEST(GameConfigUnlocksTest, TheWeaponGroupOpensAtTheEarliestGateFirstPurchaseOrRaidPassStage) {
    ProfileWorld world;  // weapons 6, pets 6, train heads 8
    world.Start();
    world.raid->stageShow = 99;
    EXPECT_EQ(world.config->GetWeaponGroupUnlockStage(), 6);
    world.raid->stageShow = 3;
    EXPECT_EQ(world.config->GetWeaponGroupUnlockStage(), 3);
    world.raid->stageShow = 99;
    world.player->currentGameStage = 2;
    world.shop->AddBoughtPackage(ProfileWorld::StoreId("GemPack1"), false);
    EXPECT_EQ(world.config->GetWeaponGroupUnlockStage(), 2);
}

}  // namespace
}  // namespace rh
