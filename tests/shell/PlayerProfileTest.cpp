/*
 * Runs a player profile through whole sessions and checks what it stores, which events it raises
 * and what a later start changes. Most tests start the world, set public fields or call
 * operations, then restart it, which saves the profile to PlayerStores and loads it again; they
 * fetch the profile anew after that. Some go to the stores directly, to see the saved form or to
 * plant a value that the profile would not save itself. Event recorders, screen hooks and a clock
 * moved by hand stand in for the listeners, the screens and real time.
 */
#include "shell/PlayerProfile.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// For amounts too large for an integer literal. The parse result is dereferenced unchecked, so the
// text must be a valid decimal number.
BigInteger Big(const char* text) {
    return *BigInteger::TryParse(text);
}

// GoogleTest builds a new fixture for each test, so the world is fresh but not yet started: a test
// calls world.Start() before it uses Player(). Player() follows world.player on every call, so
// call it again after a restart instead of carrying a reference across.
class PlayerProfileTest : public ::testing::Test {
protected:
    ProfileWorld world;
    PlayerProfile& Player() { return *world.player; }
};

TEST_F(PlayerProfileTest, AFirstRunStartsFromTheConfiguredDefaults) {
    world.Start();
    const PlayerProfile& p = Player();
    EXPECT_EQ(p.currentGold, BigInteger(0));
    EXPECT_EQ(p.currentDiamond, BigInteger(0));
    EXPECT_EQ(p.trainTicket, BigInteger(0));
    EXPECT_EQ(p.currentZombieDNA, BigInteger(0));
    EXPECT_EQ(p.currentChip, BigInteger(0));
    EXPECT_EQ(p.currentGameStage, 1);
    EXPECT_EQ(p.currentGameLevel, 1);
    EXPECT_EQ(p.currentPlayerLevel, 1);
    EXPECT_EQ(p.currentExp, 0);
    EXPECT_EQ(p.maxWagonCount, 12);
    EXPECT_EQ(p.wagons, (std::vector<int>{3, 2, 1}));  // the preload wagons, largest first
    // The size check catches an extra entry, which the loop below would miss, since it visits only
    // the known types. None has no entry and reads as 0, while the real types start at 1.
    EXPECT_EQ(p.currentLevelUpBonus.size(), 10u);
    for (BonusStatsType type : PlayerProfile::levelUpBonusTypes)
        EXPECT_EQ(p.currentLevelUpBonus.at(type), 1) << PlayerProfile::BonusStatsKey(type);
    EXPECT_EQ(p.GetLevelUpBonus(BonusStatsType::None), 0);
    EXPECT_EQ(p.crUserName, "NewUser");
    EXPECT_TRUE(p.isFirstTimeOpen);
    EXPECT_TRUE(p.hasFreeEditUserName);
    EXPECT_TRUE(p.shouldShowRenameNotiFirstTime);
    EXPECT_EQ(p.LevelUpBonusWaitClaim, std::nullopt);
    // With no earlier session both times are absent rather than zero, so a first run can be told
    // from a very old one.
    EXPECT_EQ(p.lastSessionStartTime, std::nullopt);
    EXPECT_EQ(p.lastSessionEndTime, std::nullopt);
    EXPECT_EQ(p.curSessionStartTime, ProfileWorld::START);

    // The first run is the first only until its first save; the next start knows when it ended.
    world.clock->Advance(600);
    // The restart saves at the advanced time, so the old session ends 600 seconds after START, and
    // its start time becomes the previous one.
    world.Restart();
    EXPECT_FALSE(Player().isFirstTimeOpen);
    // The fallback is 1, so a key that was never written would fail here. The 0 has to come from
    // the store.
    EXPECT_EQ(PlayerStores::Settings().GetInt(PlayerProfile::IS_FIRST_TIME_OPEN, 1), 0);
    EXPECT_EQ(Player().lastSessionStartTime, ProfileWorld::START);
    EXPECT_EQ(Player().lastSessionEndTime, ProfileWorld::START.AddSeconds(600));
}

TEST_F(PlayerProfileTest, EveryFieldSurvivesSaveAndLoadThroughTheStores) {
    world.Start();
    PlayerProfile& p = Player();
    // 33 digits, far beyond the 19 of the largest 64-bit integer, so any step through int64 or
    // double on the way to the store would change the value.
    p.currentGold = Big("123456789012345678901234567890123");
    p.currentDiamond = Big("98765432109876543210987654321");
    p.trainTicket = 42;
    p.currentZombieDNA = Big("1000000000000000000000000000000");
    p.currentChip = -5;  // nothing keeps a total at 0, and a negative one is saved as it is
    p.currentGameStage = 7;
    p.currentGameLevel = 3;
    p.currentPlayerLevel = 9;
    p.currentExp = 77;
    p.x2SpeedTime = 540;
    p.maxWagonCount = 20;
    p.watchedAdsCount = 4;
    p.watchAdsCountForOfferNoAds = 2;
    p.timeShowOfferNoAds = 1;
    p.loseTimeCountForShowOfferBooster = 1;
    p.timeShowOfferBooster = 3;
    // The 0 in the middle must come back as an entry, not be taken for an empty place or the end
    // of the list.
    p.SaveLevelUpBonusWaitClaim({3, 0, 8});
    // Unsorted and with 4 twice, to show that saving keeps the order and that loading sorts
    // without dropping duplicates.
    p.SetWagons({4, 9, 4, 6});
    p.interAdsCount = 11;
    p.rewardAdsCount = 13;
    // The types get 2, 3, 4 and so on up to 11, all different from each other and from the default
    // 1, so two swapped keys or an unsaved one would show.
    int value = 2;
    for (BonusStatsType type : PlayerProfile::levelUpBonusTypes)
        p.currentLevelUpBonus[type] = value++;
    p.idCrAvatar = 5;
    // Holds a two-byte and a four-byte character. At 16 characters it is under the cap of 24, so
    // it must come back unchanged.
    p.SetUserName("Zoë the 🚂 driver");
    p.hasFreeEditUserName = false;
    p.shouldShowRenameNotiFirstTime = false;

    world.Restart();
    const PlayerProfile& q = Player();
    EXPECT_EQ(q.currentGold, Big("123456789012345678901234567890123"));
    EXPECT_EQ(q.currentDiamond, Big("98765432109876543210987654321"));
    EXPECT_EQ(q.trainTicket, BigInteger(42));
    EXPECT_EQ(q.currentZombieDNA, Big("1000000000000000000000000000000"));
    EXPECT_EQ(q.currentChip, BigInteger(-5));
    EXPECT_EQ(q.currentGameStage, 7);
    EXPECT_EQ(q.currentGameLevel, 3);
    EXPECT_EQ(q.currentPlayerLevel, 9);
    EXPECT_EQ(q.currentExp, 77);
    EXPECT_EQ(q.x2SpeedTime, 540);
    EXPECT_EQ(q.maxWagonCount, 20);
    EXPECT_EQ(q.watchedAdsCount, 4);
    EXPECT_EQ(q.watchAdsCountForOfferNoAds, 2);
    EXPECT_EQ(q.timeShowOfferNoAds, 1);
    EXPECT_EQ(q.loseTimeCountForShowOfferBooster, 1);
    EXPECT_EQ(q.timeShowOfferBooster, 3);
    EXPECT_EQ(q.LevelUpBonusWaitClaim, (std::vector<int>{3, 0, 8}));
    EXPECT_EQ(q.wagons, (std::vector<int>{9, 6, 4, 4}));  // saved in the train's order, loaded largest first
    // The raw text shows that the sorting belongs to the load: the save wrote the order that
    // SetWagons was given.
    EXPECT_EQ(PlayerStores::Progress().GetString(PlayerProfile::WAGONS), "4,9,4,6");
    EXPECT_EQ(q.interAdsCount, 11);
    EXPECT_EQ(q.rewardAdsCount, 13);
    // Back to the first number, to walk the types in the same order as when they were set. The
    // increment sits in the second check of the loop, so both checks compare the same value.
    value = 2;
    for (BonusStatsType type : PlayerProfile::levelUpBonusTypes) {
        EXPECT_EQ(q.currentLevelUpBonus.at(type), value) << PlayerProfile::BonusStatsKey(type);
        EXPECT_EQ(PlayerStores::Settings().GetInt(PlayerProfile::BonusStatsKey(type)), value++);
    }
    EXPECT_EQ(q.idCrAvatar, 5);
    EXPECT_EQ(q.crUserName, "Zoë the 🚂 driver");
    EXPECT_FALSE(q.hasFreeEditUserName);
    EXPECT_FALSE(q.shouldShowRenameNotiFirstTime);

    // A choice claimed and cleared is an empty list, saved as the empty text: it loads as no list.
    Player().ClearLevelUpBonusWaitClaim();
    EXPECT_EQ(Player().LevelUpBonusWaitClaim, std::vector<int>{});
    world.Restart();
    EXPECT_EQ(Player().LevelUpBonusWaitClaim, std::nullopt);
}

// Each case runs in a world of its own.
TEST(PlayerProfileStartTest, AStartAtTheVeryBeginningBeforeTheFirstTutorialResetsGoldAndExperience) {
    // The reset needs all three conditions: stage 1, a level of at most 1 (level 0 counts too) and
    // the tutorial not done. The last three rows each break one of them and keep their 500 gold.
    struct Case {
        int stage;
        int level;
        bool tutorialDone;
        bool reset;
    } cases[] = {
        {1, 1, false, true}, {1, 0, false, true}, {1, 1, true, false}, {1, 2, false, false}, {2, 1, false, false},
    };
    for (const auto& c : cases) {
        ProfileWorld w;
        w.Start();
        w.player->currentGameStage = c.stage;
        w.player->currentGameLevel = c.level;
        w.player->currentGold = 500;
        w.player->currentExp = 40;
        w.player->currentDiamond = 9;
        w.tutorial->isCompleteBuyAndMerge = c.tutorialDone;
        // Every start applies the rule again.
        for (int start = 0; start < 2; ++start) {
            // The restart saves the fields set above and then loads them, and the rule runs on the
            // loaded values. The second pass also shows that gold which was kept once is kept
            // again.
            w.Restart();
            EXPECT_EQ(w.player->currentGold, BigInteger(c.reset ? 0 : 500)) << c.stage << "-" << c.level;
            EXPECT_EQ(w.player->currentExp, c.reset ? 0 : 40) << c.stage << "-" << c.level;
            // The reset is limited to gold and experience, so the diamonds stay in every case.
            EXPECT_EQ(w.player->currentDiamond, BigInteger(9));
        }
    }
}

TEST(PlayerProfileStartTest, TutorialsThatTheStageMakesPointlessAreMarkedDoneAndNeverCleared) {
    using Flags = std::vector<bool TutorialProfile::*>;
    // Pointers to members let one loop read any flag of any world's tutorial profile. Each list
    // holds the flags that are marked together.
    const Flags early{&TutorialProfile::isCompleteBuyAndMerge, &TutorialProfile::isCompleteUseBooster,
                      &TutorialProfile::isCompleteClickFightBoss};
    const Flags bossHunt{&TutorialProfile::isCompleteBossHunt, &TutorialProfile::isCompleteSummonPet,
                         &TutorialProfile::isCompleteEquipPet};
    const Flags weapon{&TutorialProfile::isCompleteSummonWeapon};
    const Flags capture{&TutorialProfile::isCompleteZombieCapture, &TutorialProfile::isCompleteZombieLab};
    const Flags camp{&TutorialProfile::isCompleteSurvivalCamp};
    const Flags expedition{&TutorialProfile::isCompleteExpedition, &TutorialProfile::isCompleteChooseCoreOption,
                           &TutorialProfile::isCompleteTrainCore};
    const Flags rescue{&TutorialProfile::isCompleteRescue, &TutorialProfile::isCompleteUpgradeTrainHead};
    const Flags chips{&TutorialProfile::isCompleteTrainEscape, &TutorialProfile::isCompleteChipSocket};
    // The gates of the world: boss hunt 5, weapons 6, capture 8, camp 10, expedition 12, rescue 14, chips 16.
    struct Case {
        int stage;
        int level;
        // The groups expected to be done, while all others must still be open. A gate counts as
        // reached on its own stage, as rows 5 and 16 show. Stage 9 is past 5, 6 and 8 but short of
        // 10, so its row ends at capture. The early group needs no gate, only a position past 1-1.
        std::vector<const Flags*> set;
    } cases[] = {
        {1, 1, {}},
        {1, 2, {&early}},
        {4, 9, {&early}},
        {5, 1, {&early, &bossHunt}},
        {9, 1, {&early, &bossHunt, &weapon, &capture}},
        {13, 1, {&early, &bossHunt, &weapon, &capture, &camp, &expedition}},
        {16, 1, {&early, &bossHunt, &weapon, &capture, &camp, &expedition, &rescue, &chips}},
    };
    const std::vector<const Flags*> all{&early, &bossHunt, &weapon, &capture, &camp, &expedition, &rescue, &chips};
    for (const auto& c : cases) {
        ProfileWorld w;
        w.Start();
        w.player->currentGameStage = c.stage;
        w.player->currentGameLevel = c.level;
        // The flags are set during a start, so changing the stage has no effect on them until the
        // restart.
        w.Restart();
        for (const Flags* group : all) {
            // Groups are compared by address, so the cases and the full list must point at the
            // same vectors; a copy with equal contents would not be found.
            const bool expected = std::find(c.set.begin(), c.set.end(), group) != c.set.end();
            for (auto flag : *group)
                EXPECT_EQ((*w.tutorial).*flag, expected) << "stage " << c.stage << " level " << c.level;
        }
    }

    // A flag already done stays done at a low stage.
    ProfileWorld world;
    world.Start();
    // This world is still at 1-1, far below the chips gate of 16, so a start that computed the
    // flags from the stage alone would clear this one.
    world.tutorial->isCompleteChipSocket = true;
    world.Restart();
    EXPECT_TRUE(world.tutorial->isCompleteChipSocket);
    EXPECT_EQ(PlayerStores::Settings().GetInt("isCompleteChipSocket"), 1);
}

TEST_F(PlayerProfileTest, ADamagedWalletValueReadsAsZeroWithTheKeyLoggedAndTheRestStillLoads) {
    world.Start();
    Player().currentGold = Big("5000000000000000000000");
    Player().currentDiamond = 77;
    Player().currentGameStage = 6;
    // The damage must come after this: the save on quitting would write the good gold back over
    // it.
    world.Quit();

    // Between two sessions the stores are opened by hand. The flush writes the bad text out, and
    // they are closed again so that the next start reads them from the folder.
    PlayerStores::Open(world.folder.Path());
    // Valid digits with letters behind them. The whole text is refused, where a lenient parser
    // would stop at the letters and keep the amount.
    PlayerStores::Progress().SetString(PlayerProfile::GOLD, "5000000000000000000000oops");
    PlayerStores::Flush();
    PlayerStores::Close();

    LogCapture log;
    world.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"gold\""));
    // Exactly one message, so the other amounts were read without complaint.
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a decimal number"), 1);
    EXPECT_EQ(Player().currentGold, BigInteger(0));
    EXPECT_EQ(Player().currentDiamond, BigInteger(77));
    EXPECT_EQ(Player().currentGameStage, 6);
    EXPECT_EQ(Player().wagons, (std::vector<int>{3, 2, 1}));
    // The profiles after it loaded as well.
    EXPECT_EQ(world.bossHunt->bossHuntKeyCount, 3);
}

TEST_F(PlayerProfileTest, TheTypedNameIsCappedAndReachesTheStoreAsPlainText) {
    world.Start();
    // 34 characters, so the cap of 24 cuts it inside the table name and leaves "x'); DROP TABLE
    // store_se".
    const std::string hostile = "x'); DROP TABLE store_settings; --";
    Player().SetUserName(hostile);
    EXPECT_EQ(Player().crUserName, ProfileDataUtils::CapUtf8(hostile, PlayerProfile::MAX_USER_NAME_LENGTH));
    EXPECT_EQ(ProfileDataUtils::CountUtf8CodePoints(Player().crUserName), 24u);
    // Only 12 characters, so its quote, bracket and comment marks reach the store uncut, which the
    // longer name above could not show.
    Player().SetUserName("Robert'); --");
    world.Restart();
    EXPECT_EQ(Player().crUserName, "Robert'); --");
    EXPECT_EQ(Player().currentLevelUpBonus.at(BonusStatsType::Attack), 1);  // the settings table is intact

    // A name longer than the cap (typed into the field directly, or from an older save) is cut at whole
    // characters, when saved and when loaded.
    std::string longName;
    for (int i = 0; i < 30; ++i)
        longName += "é";
    // Writing the field goes round SetUserName and its cap, so the cut has to happen on the way
    // through the store.
    Player().crUserName = longName;
    world.Restart();
    // The cap counts characters, not bytes: each é takes two bytes in UTF-8, so the 24 that are
    // kept fill 48. A cap of 24 bytes would have left only 12.
    EXPECT_EQ(ProfileDataUtils::CountUtf8CodePoints(Player().crUserName), 24u);
    EXPECT_EQ(Player().crUserName.size(), 48u);

    // Puts 31 characters into the store without a save, then loads at once, so the cut seen here
    // can only be the load's own.
    PlayerStores::Settings().SetString(PlayerProfile::CR_USER_NAME, longName + "!");
    Player().Load();
    EXPECT_EQ(Player().crUserName, ProfileDataUtils::CapUtf8(longName, 24));
}

// One currency's operations, for the table below.
struct Currency {
    const char* name;
    // Returns a reference, so the loop can also set the total directly, without an event.
    std::function<BigInteger&(PlayerProfile&)> total;
    std::function<void(PlayerProfile&, const BigInteger&)> add;
    std::function<bool(PlayerProfile&, const BigInteger&)> consume;
    std::function<size_t()> changeEvents;
    // Reads the last recorded event, so it may be called only once there is one.
    std::function<BigInteger()> lastEventAmount;
    const char* tooltipWord;  // null: no message
};

TEST_F(PlayerProfileTest, WalletOperationsChangeTheTotalAndRaiseTheirEvents) {
    world.Start();
    Localization::SetWord("Tooltip_NotEnoughDiamond", "Not enough diamonds");
    Localization::SetWord("Tooltip_NotEnoughTrainTicket", "Not enough tickets");
    Localization::SetWord("Tooltip_NotEnoughZombieDNA", "Not enough DNA");
    Localization::SetWord("Tooltip_NotEnoughChip", "Not enough chips");
    std::vector<std::string> tooltips;
    // The hook writes into a local vector by reference, so it must not be called after this test
    // has returned.
    ScreenHooks::showTooltip = [&](const std::string& text) { tooltips.push_back(text); };

    EventRecorder<GoldChangedEvent> gold;
    EventRecorder<DiamondChangedEvent> diamond;
    EventRecorder<TrainTicketChangeEvent> ticket;
    EventRecorder<ZombieDNAChangeEvent> dna;
    EventRecorder<ChipChangeEvent> chip;
    // The profile is passed in at each call, while the recorders above are captured by reference
    // and must outlive this table.
    const Currency currencies[] = {
        {"gold", [](PlayerProfile& p) -> BigInteger& { return p.currentGold; },
         [](PlayerProfile& p, const BigInteger& a) { p.AddGold(a); },
         [](PlayerProfile& p, const BigInteger& a) { return p.ConsumeGold(a); }, [&] { return gold.Count(); },
         [&] { return gold.events.back().curGold; }, nullptr},
        {"diamond", [](PlayerProfile& p) -> BigInteger& { return p.currentDiamond; },
         [](PlayerProfile& p, const BigInteger& a) { p.AddDiamond(a); },
         [](PlayerProfile& p, const BigInteger& a) { return p.ConsumeDiamond(a); }, [&] { return diamond.Count(); },
         [&] { return diamond.events.back().curDiamond; }, "Not enough diamonds"},
        {"ticket", [](PlayerProfile& p) -> BigInteger& { return p.trainTicket; },
         [](PlayerProfile& p, const BigInteger& a) { p.AddTrainTicket(a); },
         [](PlayerProfile& p, const BigInteger& a) { return p.ConsumeTrainTicket(a); }, [&] { return ticket.Count(); },
         [&] { return ticket.events.back().curTicketTrain; }, "Not enough tickets"},
        {"dna", [](PlayerProfile& p) -> BigInteger& { return p.currentZombieDNA; },
         [](PlayerProfile& p, const BigInteger& a) { p.AddZombieDNA(a); },
         [](PlayerProfile& p, const BigInteger& a) { return p.ConsumeZombieDNA(a); }, [&] { return dna.Count(); },
         [&] { return dna.events.back().curZombieDNA; }, "Not enough DNA"},
        {"chip", [](PlayerProfile& p) -> BigInteger& { return p.currentChip; },
         [](PlayerProfile& p, const BigInteger& a) { p.AddChip(a); },
         [](PlayerProfile& p, const BigInteger& a) { return p.ConsumeChip(a); }, [&] { return chip.Count(); },
         [&] { return chip.events.back().curChip; }, "Not enough chips"},
    };
    const BigInteger balance = Big("340282366920938463463374607431768211456");  // 2^128
    for (const Currency& c : currencies) {
        PlayerProfile& p = Player();
        // The tooltips are shared and start empty for each currency. The recorders are never
        // cleared, so a currency whose operation raised another one's event would upset the counts
        // of 1 and 2 when that one has its turn.
        tooltips.clear();
        c.add(p, balance);
        EXPECT_EQ(c.total(p), balance) << c.name;
        EXPECT_EQ(c.changeEvents(), 1u) << c.name;
        EXPECT_EQ(c.lastEventAmount(), balance) << c.name;

        // Not enough: false, nothing changes, no event, the currency's tooltip (none for gold).
        EXPECT_FALSE(c.consume(p, balance + 1)) << c.name;
        EXPECT_EQ(c.total(p), balance) << c.name;
        EXPECT_EQ(c.changeEvents(), 1u) << c.name;
        if (c.tooltipWord) {
            // The whole list is compared, so a second tooltip for the same refusal would fail as
            // well.
            EXPECT_EQ(tooltips, std::vector<std::string>{c.tooltipWord}) << c.name;
        } else {
            EXPECT_TRUE(tooltips.empty()) << c.name;
        }

        // Exactly the balance: allowed, and the total is "0".
        EXPECT_TRUE(c.consume(p, balance)) << c.name;
        EXPECT_TRUE(c.total(p).IsZero()) << c.name;
        EXPECT_EQ(c.changeEvents(), 2u) << c.name;
        EXPECT_TRUE(c.lastEventAmount().IsZero()) << c.name;

        // A negative add lowers the total, below zero if need be.
        c.add(p, -3);
        EXPECT_EQ(c.total(p), BigInteger(-3)) << c.name;
        EXPECT_EQ(c.lastEventAmount(), BigInteger(-3)) << c.name;
        // Set directly, so it raises no event and the restart below has a plain 0 to save instead
        // of the -3.
        c.total(p) = 0;
    }
    world.Restart();
    // A zero amount is stored as the text "0", not as an empty text or a missing key.
    EXPECT_EQ(PlayerStores::Progress().GetString(PlayerProfile::DIAMOND), "0");
}

TEST_F(PlayerProfileTest, AddsWithoutReloadWaitForTheReloadToRaiseTheAnimationEvent) {
    world.Start();
    EventRecorder<GoldChangedEvent> gold;
    EventRecorder<GoldChangedNeedAnimationEvent> goldAnimated;
    EventRecorder<DiamondChangedEvent> diamond;
    EventRecorder<DiamondChangedNeedAnimationEvent> diamondAnimated;
    EventRecorder<ZombieDNAChangeEvent> dna;
    EventRecorder<ChipChangeEvent> chip;
    Player().AddGoldWithoutReload(250);
    Player().AddDiamondWithoutReload(7);
    EXPECT_EQ(Player().currentGold, BigInteger(250));
    // Counts cannot be negative, so a sum of 0 means that none of the four events was raised,
    // although both totals have already changed.
    EXPECT_EQ(gold.Count() + goldAnimated.Count() + diamond.Count() + diamondAnimated.Count(), 0u);
    Player().ReloadGold();
    Player().ReloadDiamond();
    // Gold and diamonds answer a reload with the animation event only; the plain event stays at 0.
    ASSERT_EQ(goldAnimated.Count(), 1u);
    EXPECT_EQ(goldAnimated.events[0].curGold, BigInteger(250));
    ASSERT_EQ(diamondAnimated.Count(), 1u);
    EXPECT_EQ(diamondAnimated.events[0].curDiamond, BigInteger(7));
    EXPECT_EQ(gold.Count() + diamond.Count(), 0u);
    // Set without any add, so the reload has to report the current total and not an amount
    // remembered from an add.
    Player().currentChip = 4;
    Player().ReloadChip();
    // The DNA total was never touched, yet its event is raised: a reload does not check whether
    // anything changed. Chips and DNA use their plain event here.
    Player().ReloadZombieDNA();
    ASSERT_EQ(chip.Count(), 1u);
    EXPECT_EQ(chip.events[0].curChip, BigInteger(4));
    EXPECT_EQ(dna.Count(), 1u);
}

TEST_F(PlayerProfileTest, WatchedAdsAreACurrencyOfTheirOwn) {
    world.Start();
    Localization::SetWord("Tooltip_NotEnoughAdsWatched", "Watch more ads");
    std::vector<std::string> tooltips;
    ScreenHooks::showTooltip = [&](const std::string& text) { tooltips.push_back(text); };
    EventRecorder<AdsCountChangeEvent> ads;
    Player().AddWatchAdsCount(2);
    ASSERT_EQ(ads.Count(), 1u);
    EXPECT_EQ(ads.events[0].adsCount, 2);
    // 3 against 2 is refused like the wallet currencies: false, one tooltip and no event, with
    // both ads still there to be spent below.
    EXPECT_FALSE(Player().ConsumeAdsWatchedCount(3));
    EXPECT_EQ(tooltips, std::vector<std::string>{"Watch more ads"});
    EXPECT_EQ(ads.Count(), 1u);
    EXPECT_TRUE(Player().ConsumeAdsWatchedCount(2));
    EXPECT_EQ(Player().watchedAdsCount, 0);
    EXPECT_EQ(ads.events.back().adsCount, 0);
}

TEST_F(PlayerProfileTest, ExperienceLevelsUpOnePointEarlyAndAtMostOneLevelPerAward) {
    world.Start();
    int shown = 0;
    // Counts the requests for the bonus screen, which must match the number of levels gained.
    ScreenHooks::showLevelUpBonus = [&] { ++shown; };
    EventRecorder<ExpChangedEvent> exp;
    PlayerProfile& p = Player();

    // Level 1 needs 100: 98 is not enough, 99 is.
    p.PlayerAddExp(98);
    EXPECT_EQ(p.currentPlayerLevel, 1);
    EXPECT_EQ(p.currentExp, 98);
    // 98 and 1 make 99, one short of 100, and that is already enough. The experience then restarts
    // at 0.
    p.PlayerAddExp(1);
    EXPECT_EQ(p.currentPlayerLevel, 2);
    EXPECT_EQ(p.currentExp, 0);
    EXPECT_EQ(shown, 1);
    // One event per award, whether or not it brings a level.
    EXPECT_EQ(exp.Count(), 2u);

    // 250 at once from 0 against 200: one level, the rest is lost.
    p.PlayerAddExp(250);
    // 250 is 50 more than level 2 needs. The surplus is not carried over, and a much larger award
    // would still bring just one level.
    EXPECT_EQ(p.currentPlayerLevel, 3);
    EXPECT_EQ(p.currentExp, 0);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(exp.Count(), 3u);

    // Past the table the requirement grows by 50 a level: level 4 needs 350.
    p.currentPlayerLevel = 4;
    p.PlayerAddExp(348);
    // 348 is two short of 350, so the level holds. The point added next makes 349, which is where
    // it rises, by the same early rule as at level 1.
    EXPECT_EQ(p.currentPlayerLevel, 4);
    p.PlayerAddExp(1);
    EXPECT_EQ(p.currentPlayerLevel, 5);
}

TEST_F(PlayerProfileTest, TheNoAdsOfferFallsDueAtItsThresholdAndTheRemainderCarriesOver) {
    world.Start();
    PlayerProfile& p = Player();
    // First run: thresholds 3, then 5.
    p.AddWatchAdsCount(1);
    p.AddWatchAdsCount(1);
    EXPECT_FALSE(p.requireShowOfferNoAds);
    p.AddWatchAdsCount(1);
    EXPECT_TRUE(p.requireShowOfferNoAds);
    // The number of showings so far also picks the next threshold: after one showing, the second
    // entry, 5, applies.
    EXPECT_EQ(p.timeShowOfferNoAds, 1);
    // The offer's counter pays the threshold of 3 and is left with 0, while the watched ads, which
    // can be spent, keep all 3.
    EXPECT_EQ(p.watchAdsCountForOfferNoAds, 0);
    EXPECT_EQ(p.watchedAdsCount, 3);
    p.requireShowOfferNoAds = false;  // the offer pop-up closed
    p.AddWatchAdsCount(1);
    EXPECT_FALSE(p.requireShowOfferNoAds);
    EXPECT_EQ(p.watchAdsCountForOfferNoAds, 1);
    // 1 carried over and 6 new make 7 against the threshold of 5, so the offer falls due and 2
    // remain.
    p.AddWatchAdsCount(6);
    EXPECT_TRUE(p.requireShowOfferNoAds);
    EXPECT_EQ(p.watchAdsCountForOfferNoAds, 2);
    EXPECT_EQ(p.timeShowOfferNoAds, 2);

    // Later runs read the later-run list (4); owning no-ads or the offer switched off suppresses the flag,
    // but the showing is counted all the same.
    world.Restart();
    PlayerProfile& q = Player();
    EXPECT_FALSE(q.isFirstTimeOpen);
    // The 2 left over from the first run were saved, so this makes 3 against the later-run
    // threshold of 4, and the next ad reaches it.
    q.AddWatchAdsCount(1);
    EXPECT_FALSE(q.requireShowOfferNoAds);
    q.AddWatchAdsCount(1);
    EXPECT_TRUE(q.requireShowOfferNoAds);
    EXPECT_EQ(q.timeShowOfferNoAds, 3);
    q.requireShowOfferNoAds = false;
    world.shop->isNoAds = true;
    // The remainder is 0 by now, so 4 ads meet the threshold exactly. The showing count goes from
    // 3 to 4, but the flag stays down.
    q.AddWatchAdsCount(4);
    EXPECT_FALSE(q.requireShowOfferNoAds);
    EXPECT_EQ(q.timeShowOfferNoAds, 4);
    world.shop->isNoAds = false;
    world.config->enableOfferPackageNoAds = false;
    // Here no-ads is not owned, so it is the switch alone that keeps the flag down, and the count
    // still goes on to 5.
    q.AddWatchAdsCount(4);
    EXPECT_FALSE(q.requireShowOfferNoAds);
    EXPECT_EQ(q.timeShowOfferNoAds, 5);
}

TEST_F(PlayerProfileTest, TheBoosterOfferFallsDueAfterEnoughDefeats) {
    world.Start();
    PlayerProfile& p = Player();
    p.AddLoseTimeCountForShowOfferBooster(1);
    EXPECT_FALSE(p.requireShowOfferBooster);
    // Two defeats meet the first threshold exactly and leave nothing over. The second threshold is
    // 3, so the next two defeats are not enough.
    p.AddLoseTimeCountForShowOfferBooster(1);
    EXPECT_TRUE(p.requireShowOfferBooster);
    EXPECT_EQ(p.timeShowOfferBooster, 1);
    EXPECT_EQ(p.loseTimeCountForShowOfferBooster, 0);
    p.requireShowOfferBooster = false;
    p.AddLoseTimeCountForShowOfferBooster(2);
    EXPECT_FALSE(p.requireShowOfferBooster);
    p.AddLoseTimeCountForShowOfferBooster(2);  // 4 against 3: due, 1 carried over
    EXPECT_TRUE(p.requireShowOfferBooster);
    EXPECT_EQ(p.loseTimeCountForShowOfferBooster, 1);
}

TEST_F(PlayerProfileTest, WagonsAndLevelUpBonuses) {
    world.Start();
    PlayerProfile& p = Player();
    EventRecorder<WagonChangeEvent> wagonEvents;
    EventRecorder<LevelUpBonusChangeEvent> bonusEvents;
    p.SetWagons({2, 5, 1, 3});
    EXPECT_EQ(p.wagons, (std::vector<int>{2, 5, 1, 3}));  // the train's order, not sorted
    EXPECT_EQ(wagonEvents.Count(), 1u);
    // Raises each wagon below 3 to 3 and leaves the others and the order alone: 2 and 1 go up,
    // while 5 and 3 stay.
    p.ValidateWagon(3);
    EXPECT_EQ(p.wagons, (std::vector<int>{3, 5, 3, 3}));
    p.AddWagonLimit(2);
    EXPECT_EQ(p.maxWagonCount, 14);

    // The fraction is dropped towards zero: 2.9 adds only 2, so the gold bonus goes from 1 to 3
    // and then to 6. For PetDmg, 1 with -1.5 gives 0, where rounding down would give -1.
    p.UpdateNewLevelUpBonus({BonusStatsType::GoldBonus, 2.9f});
    p.UpdateNewLevelUpBonus({BonusStatsType::GoldBonus, 3.0f});
    p.UpdateNewLevelUpBonus({BonusStatsType::PetDmg, -1.5f});
    EXPECT_EQ(p.GetLevelUpBonus(BonusStatsType::GoldBonus), 1 + 2 + 3);
    EXPECT_EQ(p.GetLevelUpBonus(BonusStatsType::PetDmg), 0);
    EXPECT_EQ(bonusEvents.Count(), 3u);
    // An update for None is not kept, so it still reads as 0. It comes after the event count above
    // and has no part in it.
    p.UpdateNewLevelUpBonus({BonusStatsType::None, 4});
    EXPECT_EQ(p.GetLevelUpBonus(BonusStatsType::None), 0);

    std::vector<int> sorted{1, 4, 4, 9, -2};
    // std::sort needs a strict order, in which equal values never come before each other; the two
    // 4s test that.
    std::sort(sorted.begin(), sorted.end(), SortIntDescending());
    EXPECT_EQ(sorted, (std::vector<int>{9, 4, 4, 1, -2}));
    EXPECT_EQ(SortIntDescending::Compare(3, 3), 0);
    // Compare is three-way: 0 for equal values, and negative when the first belongs in front,
    // which for a descending order means that it is the larger.
    EXPECT_LT(SortIntDescending::Compare(5, 3), 0);
}

TEST_F(PlayerProfileTest, AResumeTakesTheSessionThatEndedWithThePauseSave) {
    world.Start();
    world.clock->Advance(300);
    // This save stamps the end of the session, so it has to happen before the hour passes. The end
    // read on resuming must be 300 seconds after START, not the time of the resume.
    world.gm->SaveProfileData();  // the save at pause
    const DateTime pausedAt = world.clock->LocalNow();
    world.clock->Advance(3600);
    // Pausing alone does not fill in the previous session. Only the call with false takes over the
    // saved times.
    Player().ProcessApplicationPause(true);
    EXPECT_EQ(Player().lastSessionEndTime, std::nullopt);
    Player().ProcessApplicationPause(false);
    EXPECT_EQ(Player().lastSessionStartTime, ProfileWorld::START);
    EXPECT_EQ(Player().lastSessionEndTime, pausedAt);
    // The new session begins at the resume, 3900 seconds after START, so the hour away belongs to
    // neither session.
    EXPECT_EQ(Player().curSessionStartTime, world.clock->LocalNow());
}

}  // namespace
}  // namespace rh
