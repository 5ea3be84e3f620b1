// The level-up bonus: the weighted draws of the bonus table, restoring a pending choice, and the choice itself
// from the level-up to the claim, with each pick applied once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "progression/LevelUpBonusChoice.h"
#include "progression/PlayerLevelBonusData.h"
#include "progression/PlayerLevelData.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;
using T = BonusStatsType;
constexpr BonusStatsTier N = BonusStatsTier::Normal;
constexpr BonusStatsTier S = BonusStatsTier::Special;

// The rate is a fraction of one: 0.5 takes part in a draw as a weight of 50. Rows made here are
// all Percent, so tests that need a Number row must get it another way.
PlayerLevelBonusItem Row(BonusStatsTier tier, T type, int value, float rate) {
    return {tier, type, value, StatsValueType::Percent, rate};
}

// Attack stands in both tiers with different values, 3 and 8, so a lookup that ignored the tier
// would show. Each call builds a new table, which lets a test edit its rows without touching
// another test's.
std::shared_ptr<PlayerLevelBonusData> Table() {
    auto table = std::make_shared<PlayerLevelBonusData>();
    table->items = {Row(N, T::Attack, 3, 0.5f), Row(N, T::GoldBonus, 4, 0.3f), Row(N, T::CriticalRate, 1, 0.2f),
                    Row(S, T::Attack, 8, 0.5f), Row(S, T::DmgAgainstBoss, 10, 0.5f)};
    return table;
}

TEST(PlayerLevelBonusDataTest, NormalPicksAreTwoDifferentStatsDrawnByWeight) {
    // A fixed seed repeats the same draws on each run, so the share checks below cannot fail by
    // chance on one run and pass on the next.
    Random::InitState(11);
    PlayerLevelBonusData table = *Table();
    std::map<T, int> first;
    // Over 4000 draws a share of 0.5 has a standard deviation of about 0.008, the root of 0.25 /
    // 4000. The tolerance of 0.03 is more than three times that, yet narrow enough to tell 50, 30
    // and 20 apart.
    for (int i = 0; i < 4000; ++i) {
        LevelUpBonusPicks picks = table.GetRandomNormalItems(false);
        ASSERT_EQ(picks.size(), 2u);
        ASSERT_NE(picks[0].first, picks[1].first);
        for (const auto& [type, value] : picks)
            EXPECT_EQ(value, table.FindItem(N, type)->value);
        // Only the first pick is counted. The second has to differ from the first, so its shares
        // do not follow the table's weights: Attack comes second in about 0.34 of the draws, not
        // 0.5.
        ++first[picks[0].first];
    }
    // Weights 50, 30 and 20.
    EXPECT_NEAR(first[T::Attack] / 4000.0, 0.5, 0.03);
    EXPECT_NEAR(first[T::GoldBonus] / 4000.0, 0.3, 0.03);
    EXPECT_NEAR(first[T::CriticalRate] / 4000.0, 0.2, 0.03);

    // A later row of a stat replaces its weight (here: never drawn), its value stays the first row's.
    table.items.push_back(Row(N, T::GoldBonus, 99, 0.0f));
    // With GoldBonus at weight 0, this row leaves three stats to draw: Attack at 50, CriticalRate
    // at 20 and PetDmg at 10.
    table.items.push_back(Row(N, T::PetDmg, 5, 0.1f));
    for (int i = 0; i < 200; ++i) {
        for (const auto& [type, value] : table.GetRandomNormalItems(false)) {
            EXPECT_NE(type, T::GoldBonus);
        }
    }
    // The Special tier gives one pick where Normal gives two, and the Normal rows added above must
    // not leak into it.
    LevelUpBonusPicks special = table.GetRandomSpecialItems(false);
    ASSERT_EQ(special.size(), 1u);
    EXPECT_TRUE(special[0].first == T::Attack || special[0].first == T::DmgAgainstBoss);
}

TEST(PlayerLevelBonusDataTest, ATableWithTooFewDrawableStatsGivesWhatItHasInsteadOfDrawingForever) {
    struct Case {
        const char* name;
        std::vector<PlayerLevelBonusItem> items;
        size_t normal, special;
    };
    // The two numbers are the expected Normal and Special picks. Two Attack rows are still one
    // stat, a rate of 0.001 is too small to count as a weight, and a negative rate must not spoil
    // the draw of the stat beside it.
    const Case cases[] = {
        {"one normal stat", {Row(N, T::Attack, 3, 0.5f), Row(N, T::Attack, 3, 0.2f), Row(S, T::Attack, 8, 1)}, 1, 1},
        {"the others weigh nothing", {Row(N, T::Attack, 3, 0.5f), Row(N, T::GoldBonus, 3, 0.001f)}, 1, 0},
        {"a negative weight", {Row(N, T::Attack, 3, 0.5f), Row(N, T::GoldBonus, 3, -0.6f)}, 1, 0},
        {"empty", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerLevelBonusData table;
        table.items = c.items;
        LogCapture log;
        EXPECT_EQ(table.GetRandomNormalItems(false).size(), c.normal);
        EXPECT_EQ(table.GetRandomSpecialItems(false).size(), c.special);
        // Every case has fewer than two drawable Normal stats, so the error is due in each of
        // them, also where one pick was still given.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Normal bonus stats can be drawn, 2 are needed"));
    }
}

TEST(PlayerLevelBonusDataTest, APendingChoiceIsValuedByTheCurrentTableOrGivesNothing) {
    PlayerLevelBonusData table = *Table();
    // A pending list holds stat numbers without values: the two Normal picks first, then the
    // Special one. RestoreItems reads the part that belongs to the tier it is given.
    const std::vector<int> pending{int(T::GoldBonus), int(T::Attack), int(T::DmgAgainstBoss)};
    table.items[1].value = 6;  // the table changed since the choice was drawn
    // The picks come back in the order of the list, not of the table, so each returns to its own
    // place. GoldBonus is worth the new 6, not the 4 it had before.
    EXPECT_EQ(table.RestoreItems(N, pending), (LevelUpBonusPicks{{T::GoldBonus, 6}, {T::Attack, 3}}));
    EXPECT_EQ(table.RestoreItems(S, pending), (LevelUpBonusPicks{{T::DmgAgainstBoss, 10}}));

    LogCapture log;
    EXPECT_TRUE(table.RestoreItems(N, {int(T::GoldBonus), int(T::Attack)}).empty());  // incomplete
    EXPECT_TRUE(table.RestoreItems(S, {0, 3, int(T::PetDmg)}).empty());               // no Special PetDmg row
    // Attack, the second number, does have a Normal row, but one unusable stat empties the whole
    // result; half a choice is not restored.
    EXPECT_TRUE(table.RestoreItems(N, {int(T::PetDmg), 0, 6}).empty());               // no Normal PetDmg row
    EXPECT_TRUE(table.RestoreItems(N, {-4, 0, 6}).empty());
    // Four lists were refused but three warnings match: the list of two numbers fails for its
    // length, not for a stat without a row.
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no"), 3);
}

TEST(PlayerLevelBonusDataTest, TheSheetRowsBecomeItemsAndUnreadableOnesAreSkipped) {
    const auto folder = std::filesystem::temp_directory_path() / ("rh-level-bonus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the sheet is read.
    std::ofstream(folder / "RawPlayerLevelBonusData.csv") << "Type,Bonus,Value,ValueType,Rate\n"
                                                             "Normal,Attack,3,Percent,0.25\n"
                                                             "Special,GoldBonus,8,Number,0.5\n"
                                                             "Rare,Attack,3,Percent,0.25\n"
                                                             "Normal,Luck,3,Percent,0.25\n";
    LogCapture log;
    auto table = PlayerLevelBonusData::FromSheet(folder.string());
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(table->items.size(), 2u);
    EXPECT_EQ(table->items[1].tier, S);
    EXPECT_EQ(table->items[1].type, T::GoldBonus);
    EXPECT_EQ(table->items[1].valueType, StatsValueType::Number);
    EXPECT_FLOAT_EQ(table->items[1].ratePercent, 0.5f);
    // The two skipped rows are the one with the tier Rare and the one with the stat Luck. A bad
    // row costs only itself, and the good rows keep their order.
    EXPECT_EQ(log.Count(LogLevel::Error, "is unknown; skipped"), 2);
}

TEST(PlayerLevelDataTest, TheExperienceFileLoadsItsRowsAndBadOnesAreLogged) {
    const auto folder = std::filesystem::temp_directory_path() / ("rh-player-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "PlayerLevelData.json").string();
    struct Case {
        const char* text;
        size_t rows;
        const char* error;
    };
    // In the second case the negative exp, the row without exp and the bare 7 each drop out, which
    // leaves one row of four. Text that is not valid JSON, or that lacks the playerLevels list,
    // gives no rows at all.
    const Case cases[] = {
        {R"({"playerLevels": [{"level": 0, "exp": 0}, {"level": 1, "exp": 10}]})", 2, ""},
        {R"({"playerLevels": [{"level": 0, "exp": 0}, {"level": 1, "exp": -3}, {"level": 2}, 7]})", 1,
         "needs a whole level and exp from 0"},
        {R"({"levels": []})", 0, "cannot be read"},
        {R"({"playerLevels": [)", 0, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Opening the stream this way truncates the file, so nothing of the previous case remains
        // in it.
        std::ofstream(path) << c.text;
        LogCapture log;
        EXPECT_EQ(PlayerLevelData::FromFile(path)->playerLevels.size(), c.rows);
        // An empty error text marks the good file, which must load without a single warning.
        if (*c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
        }
    }
    std::filesystem::remove_all(folder);
    LogCapture log;
    // The folder is gone by now, so the path leads nowhere. The caller still gets a table it can
    // use, just with no rows.
    EXPECT_TRUE(PlayerLevelData::FromFile(path)->playerLevels.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));
}

TEST(LevelUpBonusChoiceTest, ValueTextIsThePercentInItsShortestForm) {
    EXPECT_EQ(LevelUpBonusChoice::ValueText({T::Attack, 5.0f}), "+5%");
    EXPECT_EQ(LevelUpBonusChoice::ValueText({T::Attack, 2.5f}), "+2.5%");
}

// A level-up choice in a world of profiles: the player levels up, the choice is drawn and shown, and the
// claims add to the player's totals.
class LevelUpChoiceFlowTest : public ::testing::Test {
protected:
    // The table goes into the world before the start, and the world keeps the same object, so a
    // test may edit its rows later and the next level-up sees them. The panel is made last, when
    // the world and the hooks are ready for it.
    void SetUp() override {
        Random::InitState(5);
        table = Table();
        world.extraDatas = {table};
        world.Start();
        ScreenHooks::showLevelUpBonus = [this] { ++shows; };
        ScreenHooks::hideLevelUpBonus = [this] { ++hides; };
        // A speed of 2 differs from both the paused 0 and the usual 1, so a claim that merely
        // reset the time scale to 1 would be caught.
        LevelUpBonusChoice::gameSpeed = [] { return 2.0f; };
        // The advertisement does not end by itself. Its callback is kept in adClosed, and the test
        // decides when it closes and whether it was watched.
        LevelUpBonusChoice::showRewardedVideo = [this](const std::string& placement, std::function<void(bool)> done) {
            adPlacement = placement;
            adClosed = std::move(done);
        };
        LevelUpBonusChoice::trackRewardComplete = [this](const std::string& placement) {
            tracked.push_back(placement);
        };
        choice = MakeChoice();
    }
    // The hooks are static and some capture this fixture, so they are reset before it is
    // destroyed.
    void TearDown() override { LevelUpBonusChoice::ResetHooks(); }

    LevelUpBonusChoice* MakeChoice() {
        return GameObject::Create("LevelUpBonusPanel")->AddComponent<LevelUpBonusChoice>();
    }
    // Runs the engine at 50 steps a second. Adding 0.5 rounds to the nearest step, so a product
    // that falls just below a whole number does not lose one: 5.0 gives 250 steps.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i)
            world.engine->Step(0.02f);
    }
    PlayerProfile& Player() { return *world.player; }
    void LevelUp() { Player().PlayerAddExp(world.levels->GetLevelExpRequire(Player().currentPlayerLevel)); }
    int Total(T type) { return Player().GetLevelUpBonus(type); }
    // A profile without a saved list and one with an empty list read the same here: nothing is
    // pending.
    std::vector<int> Pending() { return Player().LevelUpBonusWaitClaim.value_or(std::vector<int>{}); }

    ProfileWorld world;
    std::shared_ptr<PlayerLevelBonusData> table;
    LevelUpBonusChoice* choice = nullptr;
    int shows = 0, hides = 0;
    std::string adPlacement;
    std::function<void(bool)> adClosed;
    std::vector<std::string> tracked;
};

TEST_F(LevelUpChoiceFlowTest, ALevelUpDrawsAPendingChoiceAndTheFreePickAddsItsValueOnce) {
    EventRecorder<LevelUpBonusChangeEvent> changes;
    EventRecorder<GetNewLevelUpBonusItem> claimed;
    LevelUp();
    EXPECT_EQ(Player().currentPlayerLevel, 2);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(choice->isShowing);
    ASSERT_TRUE(choice->itemBonus1 && choice->itemBonus2 && choice->itemBonusAds);
    // The saved order is first free pick, second free pick, advertisement pick. A restart relies
    // on it to put each stat back in its place.
    EXPECT_EQ(Pending(), (std::vector<int>{int(choice->itemBonus1->type), int(choice->itemBonus2->type),
                                           int(choice->itemBonusAds->type)}));

    // A copy, because the checks after the claim still need the pick's type and value, whatever
    // the panel does with its own items.
    const LevelUpBonusItem pick = *choice->itemBonus2;
    const int before = Total(pick.type);
    // The game is stopped while the choice is open; the claim has to bring back the speed that the
    // gameSpeed hook reports.
    Time::SetTimeScale(0.0f);
    choice->ClaimBonus2();
    choice->ClaimBonus2();  // a second press
    choice->ClaimBonus1();  // and the main screen clearing its pop-ups afterwards
    EXPECT_EQ(Total(pick.type), before + static_cast<int>(pick.value));
    // Three claims were made, but one event of each kind shows that the later two ended without
    // effect.
    EXPECT_EQ(changes.Count(), 1u);
    EXPECT_EQ(claimed.Count(), 1u);
    EXPECT_TRUE(Pending().empty());
    EXPECT_FALSE(choice->isShowing);
    EXPECT_EQ(hides, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);  // the game speed is back
    EXPECT_EQ(LevelUpBonusTotal(pick.type), Total(pick.type));
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(LevelUpChoiceFlowTest, TheAdvertisementAddsAllThreePicksAndNeverOneTwice) {
    // All three, including a Special pick that repeats a Normal stat.
    choice->itemBonus1 = LevelUpBonusItem{T::Attack, 3};
    choice->itemBonus2 = LevelUpBonusItem{T::GoldBonus, 4};
    choice->itemBonusAds = LevelUpBonusItem{T::Attack, 8};
    // The items above were set by hand, so the list of their stat numbers has to be saved by hand
    // too; a claim needs a pending choice.
    Player().SaveLevelUpBonusWaitClaim({0, 3, 0});
    const int attack = Total(T::Attack), gold = Total(T::GoldBonus);

    // Not watched to its end: nothing, and the choice stays open.
    choice->ClaimBonusAds();
    // Calling an empty std::function would throw, so the test stops here if no advertisement was
    // asked for.
    ASSERT_TRUE(adClosed);
    EXPECT_EQ(adPlacement, "level_up_upgrade");
    adClosed(false);
    EXPECT_EQ(Total(T::Attack), attack);
    EXPECT_FALSE(Pending().empty());

    // The main screen clears its pop-ups while the advertisement plays: the free pick is taken then, and the
    // advertisement adds only the other two.
    choice->ClaimBonusAds();
    choice->ClaimBonus1();
    EXPECT_EQ(Total(T::Attack), attack + 3);
    adClosed(true);
    // The Special Attack is a pick of its own: it still adds its 8 although the Normal Attack was
    // already claimed for 3. Picks are told apart by place, not by stat.
    EXPECT_EQ(Total(T::Attack), attack + 3 + 8);
    EXPECT_EQ(Total(T::GoldBonus), gold + 4);
    // Two advertisements were opened but one was watched to its end, and that one alone is
    // reported.
    EXPECT_EQ(tracked, (std::vector<std::string>{"level_up_upgrade"}));
    adClosed(true);  // a repeated report of the same advertisement adds nothing more
    EXPECT_EQ(Total(T::Attack), attack + 3 + 8);
    EXPECT_EQ(Total(T::GoldBonus), gold + 4);

    // Without an advertisement to show nothing is granted.
    LevelUpBonusChoice::showRewardedVideo = nullptr;
    // The earlier choice is used up, so a new level-up provides one that could be lost.
    LevelUp();
    LogCapture log;
    choice->ClaimBonusAds();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no rewarded advertisement"));
    EXPECT_FALSE(Pending().empty());
}

TEST_F(LevelUpChoiceFlowTest, AChoiceLeftOpenComesBackAfterARestartValuedByTheCurrentTable) {
    LevelUp();
    const std::vector<int> pending = Pending();
    ASSERT_EQ(pending.size(), 3u);
    const T first = choice->itemBonus1->type;

    world.Restart();
    // The new panel starts without items, so what it shows later can come only from the saved list
    // and the table.
    DestroyImmediate(choice->gameObject());
    for (auto& item : table->items)
        item.value += 10;
    choice = MakeChoice();
    shows = 0;
    // The new panel does not show the choice at once: after 250 steps it is still hidden, and
    // within the next 50 it appears.
    Seconds(5.0);
    EXPECT_EQ(shows, 0);
    Seconds(1.0);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Pending(), pending);  // restoring does not change the pending list
    ASSERT_TRUE(choice->itemBonus1);
    EXPECT_EQ(choice->itemBonus1->type, first);
    // The table's values rose by 10 after the draw, so a value saved with the choice would be 10
    // too low here.
    EXPECT_FLOAT_EQ(choice->itemBonus1->value, static_cast<float>(table->FindItem(N, first)->value));
    const int before = Total(first);
    choice->ClaimBonus1();
    EXPECT_EQ(Total(first), before + table->FindItem(N, first)->value);

    // Nothing pending, or a pending list the table cannot serve: nothing is shown.
    for (const std::vector<int>& stale : {std::vector<int>{}, std::vector<int>{0, 3}, std::vector<int>{0, 3, 8}}) {
        // The list is saved before the restart so that the new panel finds it. A list of two
        // numbers is incomplete, and in the list of three the last number has no Special row.
        Player().SaveLevelUpBonusWaitClaim(stale);
        world.Restart();
        DestroyImmediate(choice->gameObject());
        choice = MakeChoice();
        shows = 0;
        // Six seconds were enough for a good choice to appear above, so no show by now means that
        // it was refused, not delayed.
        Seconds(6.0);
        EXPECT_EQ(shows, 0) << stale.size();
        EXPECT_FALSE(choice->itemBonus1);
    }
}

TEST_F(LevelUpChoiceFlowTest, ATableThatCannotOfferTwoNormalStatsStillEndsTheLevelUp) {
    // One Normal stat and no Special one: the draw can fill the first place and must leave the
    // other two empty.
    table->items = {Row(N, T::Attack, 3, 0.5f)};
    LogCapture log;
    LevelUp();
    EXPECT_EQ(Player().currentPlayerLevel, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "1 Normal bonus stats can be drawn, 2 are needed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null or empty special item level up bonus."));
    ASSERT_TRUE(choice->itemBonus1);
    EXPECT_FALSE(choice->itemBonus2);
    choice->ClaimBonus2();  // no second pick: nothing happens
    EXPECT_FALSE(Pending().empty());
    // The one pick that could be drawn is enough to settle the choice, so the player is not left
    // with a pending list that cannot be cleared.
    choice->ClaimBonus1();
    EXPECT_TRUE(Pending().empty());
}

}  // namespace
}  // namespace rh
