/*
 * Drives a GameManager inside a real Engine to check how it registers data tables, loads and saves
 * profiles, and runs processes. Tables and profiles are small local types that carry a tag or
 * count their calls, so a test can tell which object was chosen and how often it was used. Tests
 * fill the manager's lists first and then call Initialize or InitData, since the lookups answer
 * from what those calls registered. Time passes only through explicit engine steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
#include "framework/process/CountDownProcess.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {
namespace {

struct TableA : GameData {
    int tag = 0;
    explicit TableA(int t = 0) : tag(t) {}
};
// Has no variants in any test, which makes it the type for lookups and slots that find nothing.
struct TableB : GameData {};
struct TableADerived : TableA {};

// Points at the running fixture's list so that profiles of different types write into one common
// sequence; null outside a test.
std::vector<std::string>* g_order = nullptr;

struct RecordingProfile : IProfile {
    explicit RecordingProfile(std::string n) : name(std::move(n)) {}
    void Save() override {
        ++saves;
        if (g_order) g_order->push_back("save " + name);
    }
    void Load() override {
        ++loads;
        if (g_order) g_order->push_back("load " + name);
    }
    std::string name;
    int saves = 0, loads = 0;
};
// A type of its own, because profiles are looked up by type and two plain RecordingProfile objects
// could not be told apart that way.
struct OtherProfile : RecordingProfile {
    OtherProfile() : RecordingProfile("other") {}
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        PlayerStores::Open({});
        engine = std::make_unique<Engine>();
        g_order = &order;
        // The engine exists before the object is created, and the configuration takes index 0 of
        // the tables, so whatever a test appends starts at index 1.
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        config = std::make_shared<GameConfig>();
        gm->datas.push_back(config);
    }
    void TearDown() override {
        // The engine goes first, while the list and the stores are still there for anything that
        // saves during shutdown. The pointer is cleared next because the list dies with the
        // fixture.
        engine.reset();
        g_order = nullptr;
        PlayerStores::Close();
    }
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    std::shared_ptr<GameConfig> config;
    std::vector<std::string> order;
};

// The derived table answers only for its own type. Of the two TableA entries the one with tag 1 is
// found, and the null entry is logged and skipped without stopping the rest.
TEST_F(GameManagerTest, TablesAreFoundByExactTypeFirstEntryWinsNullsAreLogged) {
    auto first = std::make_shared<TableA>(1);
    gm->datas.push_back(nullptr);
    gm->datas.push_back(first);
    gm->datas.push_back(std::make_shared<TableA>(2));
    gm->datas.push_back(std::make_shared<TableADerived>());
    LogCapture log;
    gm->Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Data is null, index = 1"));
    EXPECT_EQ(gm->GetData<TableA>(), first.get());
    EXPECT_NE(gm->GetData<TableADerived>(), nullptr);
    EXPECT_EQ(gm->GetData<TableB>(), nullptr);
    EXPECT_EQ(GameManager::Data<GameConfig>(), config.get());
    EXPECT_TRUE(gm->isInitialized);
}

// With the switch on, the configured index selects among the variants tagged 10, 11 and 12, so
// index 2 gives 12. An index outside the list, 5 or -1, logs an error and takes the first variant,
// not the base table with tag 0.
TEST_F(GameManagerTest, ConfigurationIndexesPickTableVariants) {
    auto base = std::make_shared<TableA>(0);
    gm->datas.push_back(base);
    for (int i = 10; i < 13; ++i)
        gm->dataCollection.Add(std::make_shared<TableA>(i));
    // A slot holds a pointer to member, so the index is read afresh on each InitData and later
    // changes to the configuration count.
    gm->AddVariantSlot<TableA>("TableA", &GameConfig::stageDataIndex);
    gm->AddVariantSlot<TableB>("TableB", &GameConfig::wagonDataIndex);
    struct Case {
        bool byConfig;
        int index;
        int expectTag;
        const char* log;
    } cases[] = {
        {false, 2, 0, nullptr},
        {true, 2, 12, nullptr},
        {true, 0, 10, nullptr},
        {true, 5, 10, "TableA data _ index :5 Index out of range"},
        {true, -1, 10, "TableA data _ index :-1 Index out of range"},
    };
    for (const Case& c : cases) {
        gm->getDataByConfig = c.byConfig;
        config->stageDataIndex = c.index;
        LogCapture log;
        // The cases share one manager, so each call must replace the choice of the case before.
        gm->InitData();
        EXPECT_EQ(gm->GetData<TableA>()->tag, c.expectTag) << c.index;
        if (c.log) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.log)) << c.index;
        }
        if (c.byConfig) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "TableB : No data found"));
        }
    }
}

// The same object stands in the list twice and is loaded and saved twice; the manager does not
// merge duplicates.
TEST_F(GameManagerTest, ProfilesLoadAndSaveInAuthoredOrderDuplicatesIncluded) {
    auto a = std::make_shared<RecordingProfile>("a");
    auto other = std::make_shared<OtherProfile>();
    gm->profiles = {a, other, a};
    gm->Initialize();
    EXPECT_EQ(order, (std::vector<std::string>{"load a", "load other", "load a"}));
    EXPECT_EQ(gm->GetProfile<RecordingProfile>(), a.get());
    EXPECT_EQ(gm->GetProfile<OtherProfile>(), other.get());
    order.clear();
    gm->SaveProfileData();
    EXPECT_EQ(order, (std::vector<std::string>{"save a", "save other", "save a"}));
}

TEST_F(GameManagerTest, AutoSaveAfterMoreThan120RealSecondsWhateverTheTimeScale) {
    auto a = std::make_shared<RecordingProfile>("a");
    gm->profiles = {a};
    // This second passes before Initialize. If the interval ran from the start of time, the 120
    // steps below would make 121 seconds and save too early.
    engine->Step(1.0f);
    gm->Initialize();
    // At scale 0 game time stands still, so a save can only come from real time. The limit is
    // strict: 120 seconds save nothing, 120.5 do.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 120; ++i)
        engine->Step(1.0f);  // exactly 120 s: not yet
    EXPECT_EQ(a->saves, 0);
    engine->Step(0.5f);
    EXPECT_EQ(a->saves, 1);
    Time::SetTimeScale(2.0f);
    for (int i = 0; i < 121; ++i)
        engine->Step(1.0f);
    EXPECT_EQ(a->saves, 2);
}

// Outside gameplay a pause neither saves nor notifies on resume; inside gameplay it does both.
// Quitting saves in either state, which brings the count from 1 to 2.
TEST_F(GameManagerTest, PauseSavesOnlyInGameplayQuitAlwaysSaves) {
    auto a = std::make_shared<RecordingProfile>("a");
    gm->profiles = {a};
    gm->Initialize();
    engine->Step(0.016f);
    engine->SendApplicationPause(true);
    EXPECT_EQ(a->saves, 0);
    int resumed = 0;
    gm->onResume.push_back([&] { ++resumed; });
    engine->SendApplicationPause(false);
    EXPECT_EQ(resumed, 0);
    gm->isInGameplay = true;
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(a->saves, 1);
    EXPECT_EQ(resumed, 1);
    gm->isInGameplay = false;
    engine->SendApplicationQuit();
    EXPECT_EQ(a->saves, 2);
}

TEST_F(GameManagerTest, ProcessesAdvanceOnScaledTime) {
    CountDownProcess countdown;
    countdown.SetInfo(5, 0);
    gm->processManager.LaunchProcess(&countdown);
    engine->Step(1.0f);
    Time::SetTimeScale(0.0f);
    // Five frames at scale 0 must leave the count at 5; the next frame at normal scale takes it to
    // 4.
    for (int i = 0; i < 5; ++i)
        engine->Step(1.0f);
    EXPECT_EQ(countdown.Current(), 5);
    Time::SetTimeScale(1.0f);
    engine->Step(1.0f);
    EXPECT_EQ(countdown.Current(), 4);
}

}  // namespace
}  // namespace rh
