// Summon tables, the summon profiles (level, offer count, daily advertisement summons, saved keys) and the
// weighted shop draw.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "progression/PetManager.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonData.h"
#include "progression/WeaponManager.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

// Keys 0..4; entry k requires 10 * (k + 1) and gives Common the weight 100 + k, so a lookup shows its key.
template <class Table>
std::shared_ptr<Table> FiveLevelTable() {
    auto table = std::make_shared<Table>();
    for (int key = 0; key < 5; ++key)
        table->singleDatas[key] = {10 * (key + 1), {{ItemTier::Common, 100 + key}}};
    // An advertisement summon starts at 5 items and grows by 1 with each use until it has gained
    // 3, so it stops at 8. Three of them are allowed in a day.
    table->AdsSummonTime = 5;
    table->AdsSummonIncreaseTime = 1;
    table->AdsSummonIncreaseTimeMax = 3;
    table->AdsSummonDailyLimit = 3;
    return table;
}

TEST(SummonTableTest, RatesReadTheLevelBelowAndRequirementsTheLevelItselfBothHeldAtTheLastEntry) {
    const auto table = FiveLevelTable<SummonPetData>();
    struct Case {
        int level;
        int ratesKey;
        int requirement;
    };
    // Level 1 takes its rates from key 0 but its requirement from key 1, which is 10 * 2 = 20. At
    // level 5 the rates use key 4, and the requirement, which would need key 5, stays at key 4's
    // 50. At level 9 both are held there.
    for (const Case c : {Case{1, 0, 20}, Case{2, 1, 30}, Case{4, 3, 50}, Case{5, 4, 50}, Case{9, 4, 50}}) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(table->GetItemTierRates(c.level).size(), 1u);
        EXPECT_EQ(table->GetItemTierRates(c.level)[0].rate, 100 + c.ratesKey);
        EXPECT_EQ(table->GetRequireSummon(c.level), c.requirement);
    }
    // Keys start at 0 and levels at 1, so the last key, 4, means level 5.
    EXPECT_EQ(table->GetMaxLevel(), 5);
}

TEST(SummonTableTest, SheetRowsGroupByLevelAndBadRowsFallBack) {
    LogCapture log;
    SummonWeaponData table;
    // Each row is level, requirement, tier and rate. Rows of one level join into a single entry,
    // stored one key below the sheet's level, in the order in which they come.
    FillSummonEntries(table,
                      {{1, 0, ItemTier::Common, 70},
                       {1, 99, ItemTier::Rare, 30},
                       {2, 25, ItemTier::Common, -5},
                       {2, 25, ItemTier::Epic, 10},
                       {0, 5, ItemTier::Legendary, 100}},
                      "RawSummonWeaponData");
    // The row of level 0 has no key to go to and makes no entry, so two levels remain.
    ASSERT_EQ(table.GetMaxLevel(), 2);
    EXPECT_EQ(table.GetRequireSummon(1), 25);  // the requirement of level 2's rows: from 1 to 2
    const auto& first = table.GetItemTierRate(1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].tier, ItemTier::Rare);
    EXPECT_EQ(first[1].rate, 30);
    // The row with the negative rate stays in its entry with a rate of 0, so the Epic row after it
    // keeps its place.
    EXPECT_EQ(table.GetItemTierRate(2)[0].rate, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "read as 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "level 0 is skipped"));

    SummonPetData empty;
    EXPECT_TRUE(empty.GetItemTierRates(1).empty());
    // With no last entry to fall back on, the requirement is NEVER and the rates are an empty
    // list, so a caller can ask an empty table without a check of its own.
    EXPECT_EQ(empty.GetRequireSummon(1), SummonTableData::NEVER);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SummonPetData has no entries"));
}

// Prepares a world with both summon tables and both summon profiles but does not start it, so a
// test can still change the configuration or the tables before it calls Start.
class SummonProfileTest : public ::testing::Test {
protected:
    SummonProfileTest() {
        petTable = FiveLevelTable<SummonPetData>();
        weaponTable = FiveLevelTable<SummonWeaponData>();
        world.offers->offerPetPackageSummonCount = {10, 20};
        world.offers->offerWeaponPackageSummonCount = {15};
        world.extraDatas = {petTable, weaponTable};
        // A factory instead of two fixed objects: each call makes new profiles and points pet and
        // weapon at them. Values read through these pointers after a restart therefore come from
        // the save, not from objects left in memory.
        world.makeExtraProfiles = [this] {
            pet = std::make_shared<ShopSummonProfile>();
            weapon = std::make_shared<ShopSummonWeaponProfile>();
            return std::vector<std::shared_ptr<IProfile>>{pet, weapon};
        };
    }

    ProfileWorld world;
    std::shared_ptr<SummonPetData> petTable;
    std::shared_ptr<SummonWeaponData> weaponTable;
    std::shared_ptr<ShopSummonProfile> pet;
    std::shared_ptr<ShopSummonWeaponProfile> weapon;
};

TEST_F(SummonProfileTest, ALevelRisesAtMostOncePerSummonAndKeepsTheRest) {
    world.Start();
    // A summon adds to the count, and if the requirement is met it is taken off once. From 0 at
    // level 1, 100 summoned leaves 100 - 20 = 80 at level 2, although 80 would also cover the 30
    // of the next step. Meeting it exactly is enough: 15 + 5 = 20 leaves 0. Level 9 lies beyond
    // the table and still rises, at the last price of 50.
    struct Case {
        int count, level, summoned;
        int countAfter, levelAfter;
    };
    // Level 1 needs 20 (entry 1), level 4 and above 50 (entry 4, the last).
    for (const Case c : {Case{0, 1, 5, 5, 1}, Case{15, 1, 5, 0, 2}, Case{8, 1, 35, 23, 2}, Case{0, 1, 100, 80, 2},
                         Case{0, 9, 120, 70, 10}, Case{3, 2, 0, 3, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.count << " at level " << c.level << " + " << c.summoned);
        pet->petSummonCount = c.count;
        pet->petSummonLevel = c.level;
        pet->AddSummonPetCount(c.summoned);
        EXPECT_EQ(pet->petSummonCount, c.countAfter);
        EXPECT_EQ(pet->petSummonLevel, c.levelAfter);
    }
}

TEST_F(SummonProfileTest, TheOfferFallsDueAtEachThresholdAndCountsEvenWhenSwitchedOff) {
    world.config->enableOfferPackageLegendaryBot = false;
    world.config->enableOfferPackageLegendaryWeapon = true;
    world.Start();
    pet->AddSummonPetCount(12);
    EXPECT_EQ(pet->petSummonCountForIAPOffer, 2);
    EXPECT_EQ(pet->showOfferIAPTime, 1);
    // The threshold of 10 was passed, so the index moved on and 2 remained, but with the pet offer
    // switched off no offer is requested.
    EXPECT_FALSE(pet->requireShowOfferIAP);
    pet->AddSummonPetCount(17);  // 19 < the second threshold, 20
    EXPECT_EQ(pet->showOfferIAPTime, 1);
    pet->AddSummonPetCount(41);  // 60: one threshold per summon, the last one held for later offers
    EXPECT_EQ(pet->petSummonCountForIAPOffer, 40);
    EXPECT_EQ(pet->showOfferIAPTime, 2);

    weapon->AddSummonWeaponCount(15);
    // The weapon offer is switched on and its single threshold of 15 is met exactly, which counts
    // as reached and leaves 0.
    EXPECT_TRUE(weapon->requireShowOfferIAP);
    EXPECT_EQ(weapon->weaponSummonCountForIAPOffer, 0);
}

TEST_F(SummonProfileTest, AdvertisementSummonsGrowToTheirCap) {
    world.Start();
    std::vector<int> numbers;
    for (int i = 0; i < 5; ++i) {
        // The number is read before the use is counted, so the first summon gets the plain 5 and
        // the fourth is the first to reach 8.
        numbers.push_back(pet->NumberSummonAds());
        pet->AddSummonAdsTime();
    }
    EXPECT_EQ(numbers, (std::vector<int>{5, 6, 7, 8, 8}));
}

TEST_F(SummonProfileTest, DailyAdvertisementSummonsRefillOnlyAtAStartOnALaterDay) {
    world.Start();
    EXPECT_EQ(pet->summonAdsTimeTodayRemain, 3);  // the first start of all
    EXPECT_EQ(weapon->summonAdsTimeTodayRemain, 3);
    EXPECT_TRUE(pet->ConsumeSummonAdsTimeRemainToday());
    EXPECT_TRUE(pet->ConsumeSummonAdsTimeRemainToday());
    EXPECT_TRUE(pet->ConsumeSummonAdsTimeRemainToday());
    // A fourth request is refused and leaves the remainder at 0, not below it.
    EXPECT_FALSE(pet->ConsumeSummonAdsTimeRemainToday());
    EXPECT_EQ(pet->summonAdsTimeTodayRemain, 0);
    EXPECT_FALSE(pet->HasSummonAdsTime());

    world.clock->Advance(10 * 3600.0);  // 20:00 the same day
    world.Restart();
    EXPECT_EQ(pet->summonAdsTimeTodayRemain, 0);

    world.Quit();  // saved at 20:00
    // Only 4.5 hours pass, but midnight lies between them. The refill goes by the calendar day of
    // the last save, not by a full 24 hours.
    world.clock->Advance(4.5 * 3600.0);
    world.Start();  // 00:30 the next day
    EXPECT_EQ(pet->summonAdsTimeTodayRemain, 3);
    EXPECT_EQ(pet->LastOnlineTime().Day(), 2);  // the time of the last save, on the day before
}

TEST_F(SummonProfileTest, EveryFieldSurvivesARestartAndTheTwoOfferIndexesStaySeparate) {
    world.Start();
    pet->summonAdsTime = 2;
    pet->petSummonCount = 7;
    pet->petSummonLevel = 3;
    pet->petSummonCountForIAPOffer = 4;
    pet->showOfferIAPTime = 2;
    pet->requireShowOfferIAP = true;
    // Pet and weapon get different values, offer index 2 against 1 and level 3 against 5, so a key
    // shared by both profiles would show after the restart.
    weapon->weaponSummonLevel = 5;
    weapon->showOfferIAPTime = 1;
    world.Restart();
    EXPECT_EQ(pet->summonAdsTime, 2);
    EXPECT_EQ(pet->petSummonCount, 7);
    EXPECT_EQ(pet->petSummonLevel, 3);
    EXPECT_EQ(pet->petSummonCountForIAPOffer, 4);
    EXPECT_EQ(pet->showOfferIAPTime, 2);
    // The request to show an offer is the exception: it was true before the restart and is not
    // carried over, while the index that counts the offers is.
    EXPECT_FALSE(pet->requireShowOfferIAP);
    EXPECT_EQ(weapon->weaponSummonLevel, 5);
    EXPECT_EQ(weapon->showOfferIAPTime, 1);
    // Reads the store directly to pin the key's name. A renamed key would still pass the checks
    // above but would lose the level in existing saves.
    EXPECT_EQ(PlayerStores::Progress().GetInt("pet_summon_level"), 3);
    EXPECT_EQ(PlayerStores::Progress().GetInt("weapon_summon_last_time_online") > 0, true);
}

TEST_F(SummonProfileTest, AnOlderSaveWithOneSharedOfferIndexGivesItToBothKinds) {
    world.Start();
    // The world quits first so that its own save cannot overwrite the edits below. The stores are
    // then flushed and closed before the next start reads them.
    world.Quit();
    PlayerStores::Open(world.folder.Path());
    PlayerStores::Progress().DeleteKey("show_offer_iap_weapon_time");
    PlayerStores::Progress().SetInt("show_offer_iap_pet_time", 4);
    // Levels start at 1, so a stored 0 is read as 1, with a warning that names the key.
    PlayerStores::Progress().SetInt("weapon_summon_level", 0);  // damaged
    PlayerStores::Flush();
    PlayerStores::Close();
    LogCapture log;
    world.Start();
    EXPECT_EQ(pet->showOfferIAPTime, 4);
    EXPECT_EQ(weapon->showOfferIAPTime, 4);
    EXPECT_EQ(weapon->weaponSummonLevel, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "weapon_summon_level"));
    // The shared index is used only while the weapon key is absent. Once both are saved they part
    // for good: 6 must come back for the weapon and 4 for the pet.
    weapon->showOfferIAPTime = 6;
    world.Restart();
    EXPECT_EQ(pet->showOfferIAPTime, 4);
    EXPECT_EQ(weapon->showOfferIAPTime, 6);
}

// Pets made here differ in id and rarity alone, so a difference in how often they are drawn can
// come only from the rarity.
SinglePetData PetRow(int id, ItemTier rarity) {
    SinglePetData p;
    p.Id = id;
    p.Bot = "Bot" + std::to_string(id);
    p.MaxLevel = 5;
    p.Rarity = rarity;
    p.shareMilestones = {{1, 0}, {2, 10}};
    return p;
}

// Adds four pets, their profile and a manager to the summon fixture. The base constructor has
// already made the tables and the profile factory, which this one then changes.
class SummonDrawTest : public SummonProfileTest {
protected:
    SummonDrawTest() {
        pets = std::make_shared<PetData>();
        const ItemTier rarities[] = {ItemTier::Common, ItemTier::Common, ItemTier::Rare, ItemTier::Epic};
        for (int id = 0; id < 4; ++id)
            pets->petsData[id] = PetRow(id, rarities[id]);
        petTable->singleDatas.clear();
        // Common is listed twice, with 70 and then 5, to show that the first rate counts. Epic is
        // not listed, so the Epic pet weighs 0.
        petTable->singleDatas[0] = {0, {{ItemTier::Common, 70}, {ItemTier::Rare, 30}, {ItemTier::Common, 5}}};
        // The 1000 keeps the 400 draws of the first test at level 1. The rates of level 2 name
        // only Legendary, a rarity that none of the pets has.
        petTable->singleDatas[1] = {1000, {{ItemTier::Legendary, 100}}};
        world.extraDatas.push_back(pets);
        // The base factory is copied before it is replaced. Calling world.makeExtraProfiles from
        // inside the new one would make it call itself without end.
        auto base = world.makeExtraProfiles;
        world.makeExtraProfiles = [this, base] {
            auto list = base();
            petProfile = std::make_shared<PetProfile>();
            list.push_back(petProfile);
            return list;
        };
    }
    // Tests of this fixture call this instead of world.Start, because the manager is initialised
    // only once the world and its profiles are running.
    void Start() {
        world.Start();
        manager = std::make_unique<PetManager>();
        manager->Init();
    }

    std::shared_ptr<PetData> pets;
    std::shared_ptr<PetProfile> petProfile;
    std::unique_ptr<PetManager> manager;
};

TEST_F(SummonDrawTest, EachItemWeighsItsRaritysFirstRateAndEveryDrawGrantsOneShard) {
    Start();
    const std::vector<int> ids = manager->GetResultSummon(1, 400);
    ASSERT_EQ(ids.size(), 400u);
    std::map<int, int> weights;
    for (const auto& entry : manager->Randomizer.ElementList())
        weights[entry.Value] = entry.Weight;
    // Each pet carries the whole rate of its rarity; the two Common pets do not share the 70. The
    // sum is 170, so pet 2 is drawn about 30 times in 170.
    EXPECT_EQ(weights, (std::map<int, int>{{0, 70}, {1, 70}, {2, 30}, {3, 0}}));
    std::map<int, int> drawn;
    for (int id : ids)
        ++drawn[id];
    EXPECT_EQ(drawn.count(3), 0u);  // the Epic pet weighs nothing at these rates
    int shards = 0;
    for (const ItemPetProfileData& item : manager->currentPets()) {
        if (drawn.count(item.petId)) {
            EXPECT_EQ(item.petStatus, PetStatus::Unlocked);
            // The first shard unlocked the pet and was spent on it.
            EXPECT_EQ(item.shardCount, drawn[item.petId] - 1);
        }
        shards += item.shardCount;
    }
    // Each pet that was drawn spent one shard on its unlock. If three different pets came up, 400
    // - 3 = 397 shards remain.
    EXPECT_EQ(shards, 400 - static_cast<int>(drawn.size()));
    EXPECT_EQ(pet->petSummonCount, 400);  // level 1 needs the 1000 of key 1
    EXPECT_EQ(pet->petSummonLevel, 1);
}

TEST_F(SummonDrawTest, RatesThatMatchNoItemSummonNothingInsteadOfHandingOutTheFirstItem) {
    Start();
    LogCapture log;
    pet->petSummonLevel = 2;  // only Legendary has a rate; no pet is Legendary
    const std::vector<int> ids = manager->GetResultSummon(2, 10);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(manager->GetPetInfosById(0)->petStatus, PetStatus::Lock);
    // A summon that gives nothing does not count towards the next summon level either.
    EXPECT_EQ(pet->petSummonCount, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing is summoned"));
}

}  // namespace
}  // namespace rh
