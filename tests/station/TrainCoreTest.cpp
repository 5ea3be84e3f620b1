// Train cores: the table's bonus and EXP formulas, the saved inventory with its fallbacks, the expedition's
// temporary core and its option draw, and equip, rank-up, dismantle and re-sort.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerStores.h"
#include "modes/expedition/ExpeditionData.h"
#include "shell/ProfileWorld.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreData.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh {
namespace {

using Status = SlotInventoryTrainCoreStatus;
using Info = SingleInventorySlotTrainCoreInfo;

// Covers train cores from the pure table formulas up to the manager working on a saved profile.
// The formula tests use hand-made rows, one test reads the authored sheets, and the fixture tests
// run TrainCoreManager over a TrainCoreProfile in a small world that can be restarted. Cores live
// in the profile under slot numbers: 0 and up are the grid, and negative numbers are cores waiting
// for room. The manager must be initialised again after the slots are changed behind its back,
// which the fixture's helpers take care of.
const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;

// Gold shares the attack's growth per level and per rank but starts at half its base, using
// integer division. The rank-up cost is the same for every row: 100, plus 40 per rank.
SingleTrainCoreData Row(ItemTier rarity, int baseAtk, int atkPerLevel, float atkRank, int baseExp, int expPerLevel,
                        float expRank) {
    SingleTrainCoreData row;
    row.Rarity = rarity;
    row.BaseAtk = baseAtk;
    row.AtkIncreaseByLevel = atkPerLevel;
    row.AtkMultiplierByRank = atkRank;
    row.BaseGoldBonus = baseAtk / 2;
    row.GoldBonusIncreaseByLevel = atkPerLevel;
    row.GoldBonusMultiplierByRank = atkRank;
    row.BaseExpToRankUp = 100;
    row.IncreaseExpByRankUp = 40;
    row.BaseExp = baseExp;
    row.ExpIncreaseByLevel = expPerLevel;
    row.ExpMultiplierByRank = expRank;
    return row;
}

CoreOptionData Option(int index, CoreOptionType kind, float value, int grade, int rate) {
    return {index, kind, value, grade, rate};
}

// The rank is fixed at 1, so comparing a stored core with Core(...) also checks that its rank was
// not touched.
Info Core(int slot, ItemTier rarity, int level, Status status = Status::HasItem, std::vector<int> lines = {}) {
    Info info;
    info.SlotId = slot;
    info.Status = status;
    info.Rarity = rarity;
    info.Rank = 1;
    info.Level = level;
    info.BonusLineId = std::move(lines);
    return info;
}

// The bonus is base plus growth times level, multiplied by the rank factor once per rank and
// rounded up at the end. Stats other than attack and gold get 0 from the table. For dismantling,
// the result is cut down instead of rounded up.
TEST(TrainCoreDataTest, BonusAndExpFormulas) {
    const SingleTrainCoreData row = Row(ItemTier::Rare, 10, 2, 1.1f, 5, 1, 1.5f);
    struct Case {
        int level, rank;
        BonusStatsType stat;
        int bonus;
    };
    const Case bonus[] = {
        {5, 2, BonusStatsType::Attack, 25},  // 20 x 1.1 x 1.1 = 24.2, rounded up
        {5, 0, BonusStatsType::Attack, 20},
        {5, -3, BonusStatsType::Attack, 20},    // a rank below 1 multiplies nothing
        {5, 1, BonusStatsType::GoldBonus, 17},  // (5 + 10) x 1.1 = 16.5
        {5, 2, BonusStatsType::CriticalRate, 0},
        {5, 2, BonusStatsType::DNABonus, 0},
    };
    for (const Case& c : bonus) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " rank " + std::to_string(c.rank));
        EXPECT_EQ(TrainCoreData::FinalBonus(row, c.level, c.stat, c.rank), c.bonus);
    }
    // 5 + 1 x 3 = 8, then 12, then 18: truncated after every step.
    EXPECT_EQ(TrainCoreData::ExpForDismantle(row, 2, 0), 8);
    // The level part counts one more than the level passed in, so level 2 adds 1 x 3 to the base
    // of 5.
    EXPECT_EQ(TrainCoreData::ExpForDismantle(row, 2, 1), 12);
    EXPECT_EQ(TrainCoreData::ExpForDismantle(row, 2, 2), 18);
    SingleTrainCoreData odd = row;
    odd.ExpMultiplierByRank = 1.3f;
    // 1.3f lies slightly below 1.3, so 10 x 1.3f cut in double precision would give 12. The
    // expected 13 holds only when the product is rounded to float before it is cut.
    EXPECT_EQ(TrainCoreData::ExpForDismantle(odd, 2, 2), 13);  // 8 x 1.3 = 10.4 -> 10, 10 x 1.3 = 13
    // 100 + 40 x 3 = 220.
    EXPECT_EQ(TrainCoreData::ExpToRankUp(row, 3), 220);
    // A damaged rank cannot make the sums run away.
    EXPECT_EQ(TrainCoreData::FinalBonus(row, 5, BonusStatsType::Attack, 2000000000), std::numeric_limits<int>::max());
}

TEST(TrainCoreDataTest, TheAuthoredTablesHaveARowPerRarityAndUsableOptions) {
    LogCapture log;
    const auto cores = TrainCoreData::FromSheet(CONTENT + "/sheets");
    const auto expedition = ExpeditionData::FromSheet(CONTENT + "/sheets");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    // The loop below fetches rows by index, so a wrong count has to stop the test here.
    ASSERT_EQ(cores->trainCoreDataList.size(), 5u);
    for (int r = 0; r < 5; ++r) {
        const SingleTrainCoreData& row = cores->GetTrainCoreDataByIndex(r);
        SCOPED_TRACE(r);
        EXPECT_EQ(static_cast<int>(row.Rarity), r);
        EXPECT_GT(TrainCoreData::FinalBonus(row, 1, BonusStatsType::Attack, 1), 0);
        EXPECT_GT(TrainCoreData::ExpToRankUp(row, 1), 0);
        EXPECT_GT(TrainCoreData::ExpForDismantle(row, 1, 1), 0);
        if (r > 0) {
            // Compared at equal level and rank, so only the rows themselves can make the
            // difference.
            EXPECT_GT(TrainCoreData::FinalBonus(row, 10, BonusStatsType::Attack, 1),
                      TrainCoreData::FinalBonus(cores->GetTrainCoreDataByIndex(r - 1), 10, BonusStatsType::Attack, 1))
                << "a rarer core is stronger";
        }
    }
    // Three cards, also on a reroll (grades above 1) for a Legendary core (no rarity-up).
    std::set<int> reroll;
    for (const CoreOptionData& o : expedition->coreOptionData) {
        // Both exclusions are applied together because that is the narrowest pool a draw can face.
        // An option with no rate cannot be counted on to appear, and the set counts an index once
        // however many rows use it.
        if (o.grade > 1 && o.rate > 0 && o.coreOption != CoreOptionType::RarityUp) reroll.insert(o.index);
    }
    EXPECT_GE(reroll.size(), 3u);
}

// Gives each test a started world with five predictable rows, seven options and a manager. Tests
// change the profile directly or through the manager, then read the slots back. The table and the
// options stay reachable here so that tests can work out expected values from them.
class TrainCoreTest : public ::testing::Test {
protected:
    // The data and the profile factory have to be in place before the world starts, and the
    // manager comes last because its Init reads the profile. A Rare row, for example, has a base
    // attack of 10 + 2 x 10 = 30.
    TrainCoreTest() {
        table = std::make_shared<TrainCoreData>();
        for (int r = 0; r < 5; ++r)
            table->trainCoreDataList.push_back(Row(static_cast<ItemTier>(r), 10 + r * 10, 2, 1.1f, 5, 1, 1.5f));
        expedition = std::make_shared<ExpeditionData>();
        // Each option's index equals its position, so tests can use either. Grades 2 and 3 belong
        // to options 1, 3, 4 and 6, which are the ones an advertisement reroll may offer. The
        // fractions in options 0 and 1 are there to show how a line is cut.
        expedition->coreOptionData = {
            Option(0, CoreOptionType::Attack, 3.9f, 1, 100), Option(1, CoreOptionType::Attack, 6.5f, 2, 100),
            Option(2, CoreOptionType::CritRate, 2, 1, 100),  Option(3, CoreOptionType::GoldBonus, 8, 2, 100),
            Option(4, CoreOptionType::BossDmg, 12, 3, 100),  Option(5, CoreOptionType::PetDmg, 5, 1, 100),
            Option(6, CoreOptionType::RarityUp, 0, 2, 100),
        };
        world.extraDatas = {table, expedition};
        world.makeExtraProfiles = [] {
            return std::vector<std::shared_ptr<IProfile>>{std::make_shared<TrainCoreProfile>()};
        };
        world.Start();
        manager = std::make_unique<TrainCoreManager>();
        manager->Init();
        // A fixed seed makes the option draws repeat from run to run.
        Random::InitState(7);
    }

    // Looks the profile up on every call instead of keeping a reference, since the world may be
    // restarted in the middle of a test.
    TrainCoreProfile& Cores() { return *GameManager::Profile<TrainCoreProfile>(); }
    // Stores cores in the given slots and re-reads the equipped one.
    void Put(std::vector<Info> cores) {
        // A core goes to the slot named in its own SlotId, so a list may leave gaps, and slots it
        // does not mention stay as they were.
        for (const Info& c : cores)
            Cores().AddNewTrainCore(c);
        manager->Init();
    }
    // An empty slot also reads as Common, so this cannot tell an empty slot from a Common core.
    // Check HasCore() or the status where that matters.
    std::vector<ItemTier> GridRarities(int count) {
        std::vector<ItemTier> out;
        for (int k = 0; k < count; ++k)
            out.push_back(Cores().FindSlot(k)->Rarity);
        return out;
    }
    // The manager goes before the world it works on and a new one is made afterwards, so whatever
    // a test still sees has come through the saved store. Slot pointers taken earlier must not be
    // used after this call.
    void Relaunch() {
        manager.reset();
        world.Restart();
        manager = std::make_unique<TrainCoreManager>();
        manager->Init();
    }

    // Declared before the manager so that it outlives it: members are destroyed in reverse order.
    test::ProfileWorld world;
    std::shared_ptr<TrainCoreData> table;
    std::shared_ptr<ExpeditionData> expedition;
    std::unique_ptr<TrainCoreManager> manager;
};

// The grid is filled with explicit empty entries, keyed and numbered alike, so looking up a free
// slot gives an entry and not null. The repeated line in {1, 1, 4} has to survive the restart as
// well, because two equal cards count twice.
TEST_F(TrainCoreTest, AFirstStartHasThirtyEmptySlotsAndTheInventorySurvivesARestart) {
    ASSERT_EQ(Cores().slotTrainCoreInfos.size(), 30u);
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(Cores().slotTrainCoreInfos[static_cast<size_t>(k)].first, k);
        EXPECT_EQ(Cores().slotTrainCoreInfos[static_cast<size_t>(k)].second, Info::EmptySlot(k));
    }
    EXPECT_EQ(manager->CurrentCoreEquipped(), nullptr);

    Put({Core(0, ItemTier::Epic, 12, Status::Equipped, {1, 1, 4}), Core(1, ItemTier::Common, 3)});
    Cores().AddExpTrainCore(250);
    Cores().ChangeTrainCoreBonusLevel(4);
    Relaunch();
    EXPECT_EQ(*Cores().FindSlot(0), Core(0, ItemTier::Epic, 12, Status::Equipped, {1, 1, 4}));
    EXPECT_EQ(*Cores().FindSlot(1), Core(1, ItemTier::Common, 3));
    EXPECT_EQ(Cores().currentExpTrainCore, 250);
    EXPECT_EQ(Cores().GetTrainCoreBonusLevel(), 4);
    ASSERT_NE(manager->CurrentCoreEquipped(), nullptr);
    EXPECT_EQ(manager->CurrentCoreEquipped()->SlotId, 0);
    // Enumerations as numbers, members in slot order.
    const std::string saved = PlayerStores::Progress().GetString(TrainCoreProfile::SLOT_INFO_KEY);
    // rfind with position 0 tests only whether the text starts with this piece. Equipped is
    // written as 4 and Epic as 3, so renumbering either enumeration would change the meaning of
    // inventories already saved.
    EXPECT_EQ(
        saved.rfind(R"({"0":{"SlotId":0,"Status":4,"Rarity":3,"Rank":1,"Level":12,"BonusLineId":[1,1,4]},"1":)", 0), 0u)
        << saved;
}

// Damage that leaves an entry unreadable, such as broken JSON, an unknown status or a key that is
// no number, gives an empty slot. A rarity that is merely too high is pulled down to Legendary and
// the core is kept. In every case the grid still has its thirty slots and the load logs an error.
TEST_F(TrainCoreTest, DamagedSavedValuesFallBackWithALoggedError) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> texts;
        std::map<std::string, int> ints;
        int expectSlots;
        int expectExp;
        ItemTier expectRarity0;
        Status expectStatus0;
    };
    // An undamaged entry, holding an unequipped Rare core. The last case pairs it with bad numbers
    // to show that these do not cost the player the inventory.
    const std::string good = R"({"0":{"SlotId":0,"Status":3,"Rarity":2,"Rank":1,"Level":4,"BonusLineId":[]}})";
    const Case cases[] = {
        {"not json", {{"slotTrainCoreInfo", "{oops"}}, {}, 30, 0, ItemTier::Common, Status::Empty},
        {"json array", {{"slotTrainCoreInfo", "[1,2]"}}, {}, 30, 0, ItemTier::Common, Status::Empty},
        {"unknown status",
         {{"slotTrainCoreInfo", R"({"0":{"SlotId":0,"Status":9,"Rarity":2,"Rank":1,"Level":4,"BonusLineId":[]}})"}},
         {},
         30,
         0,
         ItemTier::Common,
         Status::Empty},
        {"rarity past Legendary",
         {{"slotTrainCoreInfo", R"({"0":{"SlotId":0,"Status":3,"Rarity":9,"Rank":1,"Level":4,"BonusLineId":[]}})"}},
         {},
         30,
         0,
         ItemTier::Legendary,
         Status::HasItem},
        {"key that is no number",
         {{"slotTrainCoreInfo", R"({"x":{"SlotId":0,"Status":3,"Rarity":2,"Rank":1,"Level":4,"BonusLineId":[]}})"}},
         {},
         30,
         0,
         ItemTier::Common,
         Status::Empty},
        {"negative exp and slot count",
         {{"slotTrainCoreInfo", good}},
         {{"currentExpTrainCore", -5}, {"slotTrainCoreNumber", -2}},
         30,
         0,
         ItemTier::Rare,
         Status::HasItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.reset();
        // The damaged values are written between Quit and Start, while no manager is running, so
        // the next load is the one that meets them.
        world.Quit();
        PlayerStores::Open(world.folder.Path());
        KeyValueStore& store = PlayerStores::Progress();
        // These two keys may be left over from the launch before. The slot text needs no delete
        // because every case overwrites it.
        store.DeleteKey("currentExpTrainCore");
        store.DeleteKey("slotTrainCoreNumber");
        for (const auto& [k, v] : c.texts)
            store.SetString(k, v);
        for (const auto& [k, v] : c.ints)
            store.SetInt(k, v);
        PlayerStores::Flush();
        PlayerStores::Close();
        // Created after the store is written, so the errors counted below come from this case's
        // load.
        LogCapture log;
        world.Start();
        manager = std::make_unique<TrainCoreManager>();
        manager->Init();
        EXPECT_GE(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_EQ(Cores().currentNumberSlotOpened, c.expectSlots);
        EXPECT_EQ(static_cast<int>(Cores().slotTrainCoreInfos.size()), c.expectSlots);
        EXPECT_EQ(Cores().currentExpTrainCore, c.expectExp);
        EXPECT_EQ(Cores().FindSlot(0)->Rarity, c.expectRarity0);
        EXPECT_EQ(Cores().FindSlot(0)->Status, c.expectStatus0);
    }
}

// A change that would go below zero is refused whole and returns false: -31 on a balance of 30
// leaves 30 and does not empty it. Spending exactly the balance is allowed.
TEST_F(TrainCoreTest, CoreExpIsNeverDrivenBelowZero) {
    EXPECT_TRUE(Cores().AddExpTrainCore(30));
    EXPECT_FALSE(Cores().AddExpTrainCore(-31));
    EXPECT_FALSE(Cores().CheckCanConsumeExpTrainCore(31));
    EXPECT_FALSE(Cores().ConsumeExpTrainCore(31));
    EXPECT_EQ(Cores().currentExpTrainCore, 30);
    EXPECT_TRUE(Cores().ConsumeExpTrainCore(30));
    EXPECT_EQ(Cores().currentExpTrainCore, 0);
}

// Follows one temporary core from creation to storage. It is kept apart from the slots until
// CompleteNewCore, and slot 1 is the gap left between the two stored cores.
TEST_F(TrainCoreTest, TheTemporaryCoreTakesItsCardsAndIsStoredInTheFirstFreeSlot) {
    test::EventRecorder<OnTempTrainCoreInfoChange> changes;
    Put({Core(0, ItemTier::Rare, 5), Core(2, ItemTier::Rare, 5)});
    Cores().ChangeTrainCoreBonusLevel(3);
    // The level adds up from three sources: 10 passed in, 3 from the profile's bonus level and 2
    // from the last argument make 15.
    manager->CreatNewCorePreBattle(10, 1, 2);
    ASSERT_TRUE(manager->TempNewCore());
    EXPECT_EQ(*manager->TempNewCore(), Core(1, ItemTier::Uncommon, 15));
    manager->ApplyNewOptionForNewCore(1);
    manager->ApplyNewOptionForNewCore(1);
    manager->ApplyNewOptionForNewCore(6);  // rarity up: no line
    EXPECT_EQ(manager->TempNewCore()->BonusLineId, (std::vector<int>{1, 1}));
    EXPECT_EQ(manager->TempNewCore()->Rarity, ItemTier::Rare);
    EXPECT_TRUE(manager->CanOfferRarityUp());
    // The second raise, after the card that took the core from Uncommon to Rare, so it is stored
    // as Epic.
    manager->RarityUpCrTempCore();
    manager->CompleteNewCore();
    EXPECT_FALSE(manager->TempNewCore());
    EXPECT_EQ(*Cores().FindSlot(1), Core(1, ItemTier::Epic, 15, Status::HasItem, {1, 1}));
    EXPECT_EQ(changes.Count(), 5u);  // made, three cards, stored (the rarity offer raises nothing)
}

// The requested rarity 7 is already cut to Legendary at creation. After that neither the card nor
// the separate offer may push it further, and the useless card leaves no bonus line behind.
TEST_F(TrainCoreTest, RarityStopsAtLegendary) {
    manager->CreatNewCorePreBattle(1, 7);
    EXPECT_EQ(manager->TempNewCore()->Rarity, ItemTier::Legendary);
    EXPECT_FALSE(manager->CanOfferRarityUp());
    manager->ApplyNewOptionForNewCore(6);
    manager->RarityUpCrTempCore();
    EXPECT_EQ(manager->TempNewCore()->Rarity, ItemTier::Legendary);
    EXPECT_TRUE(manager->TempNewCore()->BonusLineId.empty());
}

// Options are filtered by grade on an advertisement reroll and by rarity-up on a Legendary core.
// The last case leaves exactly three options for three cards, so each draw has to offer all of
// them.
TEST_F(TrainCoreTest, TheOptionDrawOffersDifferentEligibleCards) {
    const std::vector<CoreOptionData> wave = expedition->coreOptionData;
    struct Case {
        const char* what;
        int rarity;
        bool ads;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"first offer", 0, false, {0, 1, 2, 3, 4, 5, 6}},
        {"advertisement reroll: grade 2 and up", 0, true, {1, 3, 4, 6}},
        {"Legendary core: no rarity-up", 4, true, {1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->CreatNewCorePreBattle(1, c.rarity);
        // The draw is random, so one round would prove little. Rounds after the first pass no wave
        // and must still give three eligible cards.
        for (int round = 0; round < 40; ++round) {
            const auto cards = manager->CreatRandomLineBonusForNewCore(round == 0 ? &wave : nullptr, c.ads, 3);
            ASSERT_EQ(cards.size(), 3u);
            std::set<int> seen;
            for (const CoreOptionData& card : cards) {
                EXPECT_TRUE(c.allowed.count(card.index)) << card.index;
                seen.insert(card.index);
            }
            EXPECT_EQ(seen.size(), 3u) << "no card twice";
        }
    }
    EXPECT_TRUE(manager->CreatRandomLineBonusForNewCore(nullptr, false, 0).empty());
}

TEST_F(TrainCoreTest, ADrawWithTooFewOptionsOffersWhatThereIsInsteadOfHanging) {
    const std::vector<CoreOptionData> wave = {expedition->coreOptionData[0], expedition->coreOptionData[1],
                                              expedition->coreOptionData[6]};
    manager->CreatNewCorePreBattle(1, 4);
    LogCapture log;
    // Option 0 fails on its grade and option 6 because the core is already Legendary. Searching on
    // for a second different card would never end.
    const auto cards = manager->CreatRandomLineBonusForNewCore(&wave, true, 3);  // only option 1 is left
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].index, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "3 cards asked for, 1 different options"));
}

TEST_F(TrainCoreTest, CoresMadeWithEverySlotTakenAllWaitOutsideTheGridUntilResortsMakeRoom) {
    // The slot count is changed first and the grid is then rebuilt from it, which gives a full
    // inventory with only three cores.
    Cores().currentNumberSlotOpened = 3;
    Cores().RenderFirstOpenData();
    Put({Core(0, ItemTier::Common, 1, Status::Equipped), Core(1, ItemTier::Rare, 1), Core(2, ItemTier::Uncommon, 1)});
    // Three runs end with a full inventory: none of their cores replaces another.
    for (int rarity : {3, 1, 4}) {
        manager->CreatNewCorePreBattle(9, rarity);
        // The temporary core carries -1 in all three runs. Its final number is settled only when
        // it is stored, and the waiting cores end up under -1, -2 and -3.
        EXPECT_EQ(manager->TempNewCore()->SlotId, -1);
        manager->CompleteNewCore();
    }
    EXPECT_EQ(Cores().WaitingCoreCount(), 3);
    EXPECT_EQ(Cores().FindSlot(-1)->Rarity, ItemTier::Epic);
    EXPECT_EQ(Cores().FindSlot(-2)->Rarity, ItemTier::Uncommon);
    EXPECT_EQ(Cores().FindSlot(-3)->Rarity, ItemTier::Legendary);
    // Here -1 is the answer for no free grid slot, even though a waiting core is stored under that
    // number.
    EXPECT_EQ(Cores().CheckAddNewTrainCoreAble(), -1);
    // They are saved with the inventory.
    Relaunch();
    ASSERT_EQ(Cores().WaitingCoreCount(), 3);
    EXPECT_EQ(Cores().FindSlot(-3)->Rarity, ItemTier::Legendary);

    // A dismantle frees one slot: the best waiting core takes it, the others keep waiting, the best first.
    manager->DismantleTrainCore(2);
    // Grid and waiting cores are sorted together, not merely topped up. With the Uncommon core
    // gone, Legendary and Epic take slots 1 and 2, and the Rare core that stood in the grid has to
    // wait. Only the equipped Common core keeps its place regardless of rarity.
    EXPECT_EQ(GridRarities(3), (std::vector<ItemTier>{ItemTier::Common, ItemTier::Legendary, ItemTier::Epic}));
    EXPECT_EQ(Cores().WaitingCoreCount(), 2);
    EXPECT_EQ(Cores().FindSlot(-1)->Rarity, ItemTier::Rare);
    EXPECT_EQ(Cores().FindSlot(-2)->Rarity, ItemTier::Uncommon);
    EXPECT_EQ(Cores().FindSlot(0)->Status, Status::Equipped);
    EXPECT_EQ(manager->CurrentCoreEquipped(), Cores().FindSlot(0));
    // Waiting cores are not equipped.
    manager->EquipTrainCore(-1);
    EXPECT_EQ(manager->CurrentCoreEquipped(), Cores().FindSlot(0));

    // Dismantling down to room for everyone empties the waiting list; no core was ever lost.
    manager->DismantleTrainCore(2);
    // The first call removes the Epic core and lets the Rare one back in. This one removes that
    // Rare core, so the last waiting core, the Uncommon one, gets slot 2.
    manager->DismantleTrainCore(2);
    EXPECT_EQ(Cores().WaitingCoreCount(), 0);
    EXPECT_EQ(GridRarities(3), (std::vector<ItemTier>{ItemTier::Common, ItemTier::Legendary, ItemTier::Uncommon}));
    // The waiting entries are gone from the list altogether and leave no empty negative slots
    // behind.
    EXPECT_EQ(Cores().slotTrainCoreInfos.size(), 3u);
}

// The return value is the slot the core went to, negative when it has to wait. Values out of range
// are pulled in before storing: rarity 9 becomes Legendary and level -4 becomes 0.
TEST_F(TrainCoreTest, ARewardCoreTakesTheLowestFreeSlotOrWaits) {
    Cores().currentNumberSlotOpened = 2;
    Cores().RenderFirstOpenData();
    Put({Core(1, ItemTier::Rare, 1)});
    EXPECT_EQ(manager->AddRewardCore(ItemTier::Epic, 12), 0);
    const Info* core = Cores().FindSlot(0);
    EXPECT_EQ(*core, Core(0, ItemTier::Epic, 12));
    EXPECT_EQ(manager->AddRewardCore(static_cast<ItemTier>(9), -4), -1) << "full: it waits";
    EXPECT_EQ(Cores().FindSlot(-1)->Rarity, ItemTier::Legendary);
    EXPECT_EQ(Cores().FindSlot(-1)->Level, 0);
    EXPECT_EQ(manager->AddRewardCore(ItemTier::Common, 3), -2);
    EXPECT_EQ(Cores().WaitingCoreCount(), 2);
}

// The slot is picked when the temporary core is made, but the grid can change before the core is
// stored. CompleteNewCore therefore has to look again: slot 2 is taken by then and the core goes
// to slot 3. Three cores left after the dismantle plus the new one make four.
TEST_F(TrainCoreTest, AStoredCoreNeverOverwritesACoreThatARecentResortMovedIntoItsSlot) {
    Put({Core(0, ItemTier::Rare, 1), Core(1, ItemTier::Rare, 1), Core(3, ItemTier::Rare, 1),
         Core(4, ItemTier::Rare, 1)});
    manager->CreatNewCorePreBattle(1);
    ASSERT_EQ(manager->TempNewCore()->SlotId, 2);
    manager->DismantleTrainCore(0);  // the re-sort moves the cores of slots 3 and 4 into slots 1 and 2
    ASSERT_TRUE(Cores().FindSlot(2)->HasCore());
    manager->CompleteNewCore();
    int cores = 0;
    for (const auto& [key, info] : Cores().slotTrainCoreInfos)
        cores += info.HasCore() ? 1 : 0;
    EXPECT_EQ(cores, 4);
    EXPECT_EQ(Cores().FindSlot(3)->Rarity, ItemTier::Common);
    // The rarity check alone would also pass on an empty slot, which reads as Common.
    EXPECT_TRUE(Cores().FindSlot(3)->HasCore());
}

// At most one core carries the mark, so equipping slot 1 has to turn slot 0 back to HasItem. The
// event is raised for each accepted call, even when nothing changes.
TEST_F(TrainCoreTest, EquipMovesTheMarkAndRefusesASlotWithoutACore) {
    test::EventRecorder<OnTrainCoreEquipChange> changes;
    Put({Core(0, ItemTier::Rare, 1, Status::Equipped), Core(1, ItemTier::Epic, 1)});
    manager->EquipTrainCore(1);
    EXPECT_EQ(Cores().FindSlot(0)->Status, Status::HasItem);
    EXPECT_EQ(Cores().FindSlot(1)->Status, Status::Equipped);
    manager->EquipTrainCore(1);  // again: stays equipped, raises again
    EXPECT_EQ(Cores().FindSlot(1)->Status, Status::Equipped);
    EXPECT_EQ(changes.Count(), 2u);
    LogCapture log;
    // An empty grid slot, a number past the grid and a waiting number with no core behind it. Each
    // is refused without raising the event and leaves the current core equipped.
    for (int id : {5, 99, -1}) {
        manager->EquipTrainCore(id);
        EXPECT_EQ(manager->CurrentCoreEquipped(), Cores().FindSlot(1)) << id;
    }
    EXPECT_EQ(changes.Count(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holds no core to equip"));
    manager->UpgradeTrainCore(1);
    manager->UpgradeTrainCore(42);  // no slot: still raised
    EXPECT_EQ(Cores().FindSlot(1)->Rank, 2);
    // Two equips and two upgrades. The upgrade of slot 42 changes no core but still counts.
    EXPECT_EQ(changes.Count(), 4u);
}

// Lines {0} and {1} act as labels on two otherwise equal Rare cores, so the test can see that the
// sort is stable. The gap at slot 5 closes as well, and every moved core has its SlotId rewritten
// to match its new place.
TEST_F(TrainCoreTest, DismantleResortsByRarityThenLevelWithTheEquippedCoreFirst) {
    Put({Core(0, ItemTier::Uncommon, 3, Status::Equipped), Core(1, ItemTier::Rare, 5, Status::HasItem, {0}),
         Core(2, ItemTier::Rare, 5, Status::HasItem, {1}), Core(3, ItemTier::Legendary, 1), Core(4, ItemTier::Rare, 8),
         Core(6, ItemTier::Common, 2)});
    manager->DismantleTrainCore(3);
    EXPECT_EQ(*Cores().FindSlot(0), Core(0, ItemTier::Uncommon, 3, Status::Equipped));
    EXPECT_EQ(*Cores().FindSlot(1), Core(1, ItemTier::Rare, 8));
    EXPECT_EQ(*Cores().FindSlot(2), Core(2, ItemTier::Rare, 5, Status::HasItem, {0}));  // equal ones keep their order
    EXPECT_EQ(*Cores().FindSlot(3), Core(3, ItemTier::Rare, 5, Status::HasItem, {1}));
    EXPECT_EQ(*Cores().FindSlot(4), Core(4, ItemTier::Common, 2));
    // The slots behind the last core must be reset completely, or a moved core would appear twice.
    for (int k = 5; k < 30; ++k)
        EXPECT_EQ(*Cores().FindSlot(k), Info::EmptySlot(k));
    EXPECT_EQ(Cores().slotTrainCoreInfos.size(), 30u);

    LogCapture log;
    manager->DismantleTrainCore(0);
    EXPECT_EQ(Cores().FindSlot(0)->Status, Status::Equipped) << "the equipped core is not dismantled";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holds the equipped core"));
}

TEST_F(TrainCoreTest, TheBonusSumsTheTableAndTheMatchingOptionLines) {
    // Rare row: base 30, 2 per level, x1.1 per rank. Lines 0 (Atk 3.9) and 1 (Atk 6.5) count 3 and 6.
    Put({Core(0, ItemTier::Rare, 5, Status::Equipped, {0, 1, 1, 2, 3, 4, 5, 99})});
    const int base = TrainCoreData::FinalBonus(table->trainCoreDataList[2], 5, BonusStatsType::Attack, 1);
    // 1.1f lies slightly above 1.1, yet rounding up must still give 44 here and not 45.
    EXPECT_EQ(base, 44);  // 40 x 1.1
    struct Case {
        BonusStatsType stat;
        long expected;
    };
    const Case cases[] = {
        {BonusStatsType::Attack, 44 + 3 + 6 + 6},
        {BonusStatsType::CriticalRate, 2},
        {BonusStatsType::GoldBonus,
         TrainCoreData::FinalBonus(table->trainCoreDataList[2], 5, BonusStatsType::GoldBonus, 1) + 8},
        {BonusStatsType::DmgAgainstBoss, 12},
        {BonusStatsType::PetDmg, 5},
        {BonusStatsType::CriticalDmg, 0},
        {BonusStatsType::DNABonus, 0},
        {BonusStatsType::IdleRewardBonus, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->GetBonusStats(c.stat, false), BigInteger(c.expected)) << static_cast<int>(c.stat);

    manager->CreatNewCorePreBattle(0);  // Common, level 0, rank 1: 10 x 1.1 = 11
    manager->ApplyNewOptionForNewCore(2);
    // The flag decides whether the temporary core counts. Without it the result stays at the
    // equipped core's 44 + 15 = 59.
    EXPECT_EQ(manager->GetBonusStats(BonusStatsType::Attack, false), BigInteger(59));
    EXPECT_EQ(manager->GetBonusStats(BonusStatsType::Attack, true), BigInteger(59 + 11));
    EXPECT_EQ(manager->GetBonusStats(BonusStatsType::CriticalRate, true), BigInteger(4));
    // With no core at all the bonus is zero, so a caller may pass on an empty slot pointer.
    EXPECT_EQ(manager->GetFinalBonusFromCore(nullptr, BonusStatsType::Attack), BigInteger(0));
}

}  // namespace
}  // namespace rh
