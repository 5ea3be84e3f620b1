/*
 * Follows remote config values from the authored list through the manager to the file-backed local
 * service, checking the values read, the lines logged and the results announced. The data tests
 * call the list code directly, while the manager tests run a whole fetch against a scripted or
 * local service and read its end from the shared recorder. Service answers arrive on later frames,
 * so a test starts the work, steps Frames and then looks at the outcome. A scripted service has to
 * be installed, and an override file written, before the fetch that uses it starts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "services/RemoteConfigTestSupport.h"

namespace rh {
namespace {

using testing_support::Entry;
using testing_support::RemoteConfigFixture;
using T = RemoteConfigType;

// Looks the key up without adding it, which operator[] would do. Null means the key is absent, so
// callers can tell that apart from a stored 0, false or empty text. The pointer refers into the
// map of d and must not be used once SetDefaultValue has rebuilt that map.
const RemoteConfigValue* Value(const RemoteConfigData& d, const std::string& key) {
    auto it = d.RemoteConfigDict.find(key);
    return it == d.RemoteConfigDict.end() ? nullptr : &it->second;
}

// ---- defaults and the authoring check ----

TEST(RemoteConfigDataTest, DefaultsAreTrimmedReadAsTheirTypeAndUnreadableOnesLeftOut) {
    // valueText is the text SetDefaultValue leaves in the list entry, and expected is the typed
    // value in the map. For rows with inMap false, expected is a filler that is not compared.
    struct Case {
        RemoteConfigEntry entry;
        bool inMap;
        RemoteConfigValue expected;
        std::string valueText;
    };
    // 2147483648 is one above the largest 32-bit int, and such a default is left out rather than
    // clamped. An unreadable default leaves an empty text in its entry, and so does string_empty;
    // what tells them apart is that the empty string is still stored in the map.
    const std::vector<Case> cases = {
        {Entry("int_padded", T::INT, " 12 "), true, 12, "12"},
        {Entry("int_negative", T::INT, "-7"), true, -7, "-7"},
        {Entry("int_plus", T::INT, "+5"), true, 5, "5"},
        {Entry("int_text", T::INT, "twelve"), false, 0, ""},
        {Entry("int_fraction", T::INT, "1.5"), false, 0, ""},
        {Entry("int_too_big", T::INT, "2147483648"), false, 0, ""},
        {Entry("bool_capitals", T::BOOL, "TRUE"), true, true, "True"},
        {Entry("bool_padded", T::BOOL, " false "), true, false, "False"},
        {Entry("bool_digit", T::BOOL, "1"), false, false, ""},
        {Entry("string_padded", T::STRING, "  hello there  "), true, std::string("hello there"), "hello there"},
        {Entry("string_empty", T::STRING, ""), true, std::string(), ""},
    };
    RemoteConfigData data;
    for (const Case& c : cases)
        data.RemoteConfigList.push_back(c.entry);
    // No list entry has this key, so it can survive SetDefaultValue only if the old map is not
    // cleared first.
    data.RemoteConfigDict["stale"] = 1;
    data.SetDefaultValue();

    EXPECT_EQ(Value(data, "stale"), nullptr) << "the map is rebuilt from scratch";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.entry.key);
        const RemoteConfigValue* v = Value(data, c.entry.key);
        // This must be an ASSERT: it ends the test when presence is not as expected, so the
        // dereference below cannot meet a null pointer.
        ASSERT_EQ(v != nullptr, c.inMap);
        if (c.inMap) {
            EXPECT_EQ(*v, c.expected);
        }
        // The list was filled from cases one for one, so index i is the same entry in both.
        EXPECT_EQ(data.RemoteConfigList[i].value, c.valueText);
    }
}

TEST(RemoteConfigDataTest, AuthoringCheckStopsAtTheFirstBadEntryAndNamesItsPosition) {
    struct Case {
        std::string name;
        std::vector<RemoteConfigEntry> list;
        bool valid;
        std::string message;
    };
    // Positions count from 0, and a duplicate is reported at its second occurrence. In the last
    // row entry 0 passes, entry 1 fails because "bad" is not a number, and the repeated "a" at 2
    // is not reported. A blank default is refused even for a STRING, although SetDefaultValue
    // accepts an empty text for that type.
    const std::vector<Case> cases = {
        {"empty", {}, true, ""},
        {"all good",
         {Entry("a", T::INT, " 3 "), Entry("b", T::BOOL, "False"), Entry("c", T::STRING, "any text")},
         true,
         ""},
        {"duplicate key",
         {Entry("a", T::INT, "1"), Entry("a", T::INT, "2")},
         false,
         "element 1 : Key is already existed"},
        {"blank key",
         {Entry("a", T::INT, "1"), Entry("  ", T::INT, "2")},
         false,
         "element 1 : name or default value MUST NOT EMPTY"},
        {"blank default", {Entry("a", T::STRING, " ")}, false, "element 0 : name or default value MUST NOT EMPTY"},
        {"int not a number", {Entry("a", T::INT, "x")}, false, "element 0 : default value IS INVALID"},
        {"bool as digit",
         {Entry("a", T::STRING, "ok"), Entry("b", T::BOOL, "1")},
         false,
         "element 1 : default value IS INVALID"},
        {"first fault wins",
         {Entry("a", T::INT, "1"), Entry("b", T::INT, "bad"), Entry("a", T::INT, "2")},
         false,
         "element 1 : default value IS INVALID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out non-empty to show that the check overwrites the message, clearing it when the
        // list is valid.
        std::string message = "left over";
        EXPECT_EQ(RemoteConfigData::IsValidRemoteConfigList(c.list, message), c.valid);
        EXPECT_EQ(message, c.message);
    }
    std::string message = "left over";
    // Null in place of a list counts as valid, like an empty list, and it clears the message as
    // well.
    EXPECT_TRUE(RemoteConfigData::IsValidRemoteConfigList(nullptr, message));
    EXPECT_EQ(message, "");
}

TEST(RemoteConfigKeysTest, KeysAreUniqueAndTheIrregularOnesKeepTheRemoteSpelling) {
    // The template test below expects 65 entries in the authored list too, so adding or removing a
    // key means changing both numbers.
    EXPECT_EQ(RemoteConfigKeys::ALL.size(), 65u);
    std::set<std::string_view> unique(RemoteConfigKeys::ALL.begin(), RemoteConfigKeys::ALL.end());
    // The set drops repeats, so equal sizes prove that no two constants hold the same text.
    EXPECT_EQ(unique.size(), RemoteConfigKeys::ALL.size());
    // In these five the text does not simply follow the constant's name, for example WEAPON
    // against "weapons". Values are looked up by the text, so making it match the name would lose
    // the remote value without a compile error.
    EXPECT_EQ(RemoteConfigKeys::ENABLE_OFFER_PACKAGE_LEGENDARY_WEAPON, "enable_offer_package_legendary_weapons");
    EXPECT_EQ(RemoteConfigKeys::STAGE_UNLOCK_RESCUE_CITIZEN, "stage_unlock_rescue_citizens");
    EXPECT_EQ(RemoteConfigKeys::X2SPEED_UNLOCK_STAGE, "x2_speed_unlock_stage");
    EXPECT_EQ(RemoteConfigKeys::ZOMBIE_CAPTURE_UNLOCK_STAGE, "stage_unlock_zombie_capture");
    EXPECT_EQ(RemoteConfigKeys::SURVIVAL_CAMP_DATA, "survival_camp_data_index");
}

class RemoteConfigLoadTest : public RemoteConfigFixture {};

TEST_F(RemoteConfigLoadTest, TheAuthoredListHoldsEveryKeyWithItsTypeAndValidDefaults) {
    // Capturing has to start before Load, or warnings raised while the list is read would go
    // unnoticed.
    LogCapture log;
    RemoteConfigData data = RemoteConfigData::Load(RemoteConfigData::AuthoredPath());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    EXPECT_TRUE(data.isGetRemoteConfig);
    // The loop below uses the list index to read ALL, so a size mismatch has to stop the test
    // here.
    ASSERT_EQ(data.RemoteConfigList.size(), RemoteConfigKeys::ALL.size());

    // A key found in neither this set nor the next is expected to be an INT. A new text or boolean
    // key therefore has to be added to one of them, or the type check below fails for it.
    const std::set<std::string_view> texts = {RemoteConfigKeys::TIME_END_LUNAR_NEW_YEAR_EVENT,
                                              RemoteConfigKeys::TIME_END_NEW_YEAR_EVENT,
                                              RemoteConfigKeys::TIME_END_CHRISTMAS_EVENT};
    const std::set<std::string_view> bools = {RemoteConfigKeys::OLDER_PACKAGE_TRAIN_HEAD_OFFER,
                                              RemoteConfigKeys::END_BATTLE_BOOSTER_OFFER,
                                              RemoteConfigKeys::ENABLE_OFFER_PACKAGE_NO_ADS,
                                              RemoteConfigKeys::ENABLE_OFFER_PACKAGE_ZOMBIE_CAPTURE,
                                              RemoteConfigKeys::ENABLE_OFFER_PACKAGE_LEGENDARY_BOT,
                                              RemoteConfigKeys::ENABLE_OFFER_PACKAGE_LEGENDARY_WEAPON,
                                              RemoteConfigKeys::SHOW_MONTHLY_LOGIN_EVENT,
                                              RemoteConfigKeys::SHOW_BUY_UPGRADE_ADS_BTN,
                                              RemoteConfigKeys::SHOW_BANNER_ADS,
                                              RemoteConfigKeys::SHOW_OPEN_ADS_AFTER_REWARD_INTER,
                                              RemoteConfigKeys::SHOW_OPEN_APP_ADS,
                                              RemoteConfigKeys::SHOW_OPEN_APP_ADS_AT_START,
                                              RemoteConfigKeys::SHOW_MREC,
                                              RemoteConfigKeys::SHOW_INTER,
                                              RemoteConfigKeys::IS_SOUND_ON,
                                              RemoteConfigKeys::IS_MUSIC_ON,
                                              RemoteConfigKeys::IS_USER_CLASSIFIED,
                                              RemoteConfigKeys::ENABLE_LEADERBOARD_FUNCTION,
                                              RemoteConfigKeys::ENABLE_INVITE_FRIEND_FUNCTION,
                                              RemoteConfigKeys::ENABLE_1ST_TIME_IAP_REWARD,
                                              RemoteConfigKeys::ENABLE_CHAIN_QUEST_FUNCTION,
                                              RemoteConfigKeys::IN_BATTLE_BOOSTER_OFFER,
                                              RemoteConfigKeys::X2_REWARD_EXTRA_MODE};
    for (size_t i = 0; i < data.RemoteConfigList.size(); ++i) {
        const RemoteConfigEntry& e = data.RemoteConfigList[i];
        SCOPED_TRACE(e.key);
        // The authored list has to keep the same order as ALL, not just the same keys.
        EXPECT_EQ(e.key, RemoteConfigKeys::ALL[i]);
        const T expected = texts.contains(e.key) ? T::STRING : bools.contains(e.key) ? T::BOOL : T::INT;
        EXPECT_EQ(e.type, expected);
    }
    std::string message;
    EXPECT_TRUE(RemoteConfigData::IsValidRemoteConfigList(data.RemoteConfigList, message)) << message;

    // The event end dates are in the form the events parse.
    data.SetDefaultValue();
    for (std::string_view key : texts) {
        const std::string& date = std::get<std::string>(data.RemoteConfigDict.find(key)->second);
        // A date such as "12/24/2026 18:00:00" has 19 characters, with slashes at 2 and 5, the
        // space at 10 and colons at 13 and 16. Joined, those five give "// ::". The digits between
        // them are not checked.
        EXPECT_EQ(date.size(), 19u) << date;
        EXPECT_EQ(date.substr(2, 1) + date.substr(5, 1) + date.substr(10, 1) + date.substr(13, 1) + date.substr(16, 1),
                  "// ::")
            << date;
    }
}

TEST_F(RemoteConfigLoadTest, AMissingOrMalformedListIsAnErrorAndNoEntries) {
    struct Case {
        std::string name;
        const char* text;  // null: no file
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "file not found; no remote config entries"},
        {"not json", "{\"entries\": [", "parse error"},
        {"not an object", "[1, 2]", "expected an object; no remote config entries"},
        {"no entries", "{\"isGetRemoteConfig\": true}", "\"entries\" is missing or not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own file name from its index, so the "missing" row looks for
        // defaults_0.json, which is not written. The subtraction works because c is a reference
        // into cases; with a copy it would be meaningless.
        const std::string name = "defaults_" + std::to_string(&c - cases.data()) + ".json";
        if (c.text) WriteDataFile(name, c.text);
        LogCapture log;
        RemoteConfigData data = RemoteConfigData::Load((dataDir / name).string());
        EXPECT_TRUE(data.RemoteConfigList.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_TRUE(log.Contains(LogLevel::Error, name));
    }
}

TEST_F(RemoteConfigLoadTest, AMalformedEntryIsLeftOutWithItsPosition) {
    WriteDataFile("defaults.json", R"({"isGetRemoteConfig": false, "entries": [
        {"key": "a", "type": "INT", "defaultValue": "1"},
        {"key": "b", "type": "FLOAT", "defaultValue": "1.5"},
        {"key": "c", "type": 0, "defaultValue": true},
        "d",
        {"key": "e", "type": 2, "defaultValue": "text"}
    ]})");
    LogCapture log;
    RemoteConfigData data = RemoteConfigData::Load((dataDir / "defaults.json").string());
    // Entries 0 and 4 survive. Entry 1 has an unknown type name, entry 2 has the boolean true as
    // its default, and entry 3 is a bare string. Entry 4 shows that the type may also be a number,
    // with 2 read as STRING. The kept entries close up, so "e" moves to index 1, while the log
    // lines count positions in the file.
    ASSERT_EQ(data.RemoteConfigList.size(), 2u);
    EXPECT_EQ(data.RemoteConfigList[0].key, "a");
    EXPECT_EQ(data.RemoteConfigList[1].key, "e");
    EXPECT_EQ(data.RemoteConfigList[1].type, T::STRING);
    EXPECT_FALSE(data.isGetRemoteConfig);
    for (int i : {1, 2, 3})
        EXPECT_TRUE(log.Contains(LogLevel::Error, fmt::format("entry {} needs", i))) << i;
    // Exactly one error for each of the three rejected entries, and none for the two that were
    // kept.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 3);
}

// ---- the manager's flow ----

class RemoteConfigManagerTest : public RemoteConfigFixture {
protected:
    // Tests read RemoteConfigList by these positions, 0 to 3, so a new entry belongs at the end.
    // unreadable_int stays in the list but has no map value until a service supplies one, which
    // lets tests tell an added key from a replaced one.
    std::vector<RemoteConfigEntry> Entries() {
        return {Entry("padded_int", T::INT, " 12 "), Entry("unreadable_int", T::INT, "n/a"),
                Entry("caps_bool", T::BOOL, "TRUE"), Entry("padded_text", T::STRING, "  default text  ")};
    }
};

TEST_F(RemoteConfigManagerTest, WithFetchingOffTheDefaultsStayAndTheEndIsStillAnnouncedOnTheNextFrame) {
    LogCapture log;
    RemoteConfigManager* m = MakeManager(Data(false, Entries()));
    m->Initialize();
    // The status is already FetchFinish when Initialize returns, a frame before the announcement.
    // Code that needs to know that listeners were told must wait for the result, not for the
    // status.
    EXPECT_EQ(m->FetchStatus, RemoteFetchStatus::FetchFinish);
    EXPECT_EQ(m->remoteConfigModule, nullptr);
    EXPECT_TRUE(recorder->results.empty()) << "never inside Initialize";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Remote config fetching is switched off"));

    Frames(1);
    // A result of false means that no remote values were applied; the defaults can still be read,
    // as the checks below show.
    EXPECT_EQ(recorder->results, std::vector<bool>{false});
    Frames(30);
    EXPECT_EQ(recorder->results, std::vector<bool>{false}) << "announced once";

    EXPECT_EQ(m->GetInt("padded_int"), 12);
    EXPECT_EQ(m->remoteConfigData.RemoteConfigList[0].value, "12");
    EXPECT_TRUE(m->GetBool("caps_bool"));
    EXPECT_EQ(m->remoteConfigData.RemoteConfigList[2].value, "True");
    EXPECT_EQ(m->GetString("padded_text"), "default text");
}

TEST_F(RemoteConfigManagerTest, MissingKeysAndWrongTypedReadsAreLoggedAndGiveEmptyValues) {
    RemoteConfigManager* m = MakeManager(Data(false, Entries()));
    m->Initialize();
    LogCapture log;
    // "n/a" could not be read as an integer, so the entry never reached the map, and the getter
    // reports it just like a key that was never listed.
    EXPECT_EQ(m->GetInt("unreadable_int"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "REMOTE CONFIG : cannot find parameter : unreadable_int"));
    EXPECT_FALSE(m->GetBool("never_listed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "REMOTE CONFIG : cannot find parameter : never_listed"));
    EXPECT_EQ(m->GetString("never_listed_either"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "REMOTE CONFIG : cannot find parameter : never_listed_either"));
    // Drops the missing-key errors so that the count of 2 below covers just the two wrong-typed
    // reads.
    log.Clear();
    // Getters do not convert between types: the stored true is not read as 1, nor the stored 12 as
    // "12". Each mismatch logs an error and gives the empty value of the type asked for.
    EXPECT_EQ(m->GetInt("caps_bool"), 0);
    EXPECT_EQ(m->GetString("padded_int"), "");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "REMOTE CONFIG : parameter caps_bool is not an integer"));
}

TEST_F(RemoteConfigManagerTest, ASuccessfulFetchReplacesEveryEntryWithTheServiceValue) {
    auto service = UseScripted();
    // padded_int is left out on purpose to exercise the fallback to the service's default.
    // unreadable_int is given a value because its own default has none.
    service->remoteValues = {{"unreadable_int", "42"}, {"caps_bool", "false"}, {"padded_text", "  remote  "}};
    LogCapture log;
    RemoteConfigManager* m = MakeManager(Data(true, Entries()));
    m->Initialize();
    EXPECT_EQ(m->FetchStatus, RemoteFetchStatus::Fetching);
    EXPECT_EQ(m->GetInt("padded_int"), 12) << "the defaults are current at once";
    // Ten frames are enough for the dependency check, the defaults, the fetch, the activation and
    // the announcement, as the scripted service adds no delay here.
    Frames(10);

    EXPECT_EQ(recorder->results, std::vector<bool>{true});
    EXPECT_EQ(m->FetchStatus, RemoteFetchStatus::FetchFinish);
    // The service got the authored texts as they stand, and was asked to skip its cache.
    EXPECT_EQ(service->receivedDefaults.at("padded_int"), " 12 ");
    EXPECT_EQ(service->receivedDefaults.at("padded_text"), "  default text  ");
    // All four entries are handed over, including unreadable_int with its "n/a", although that one
    // is absent from the manager's own map.
    EXPECT_EQ(service->receivedDefaults.size(), 4u);
    EXPECT_EQ(service->lastCacheAgeSeconds, 0.0);
    EXPECT_EQ(service->activateCalls, 1);

    EXPECT_EQ(m->GetInt("unreadable_int"), 42) << "a key with an unreadable default is added";
    EXPECT_FALSE(m->GetBool("caps_bool"));
    EXPECT_EQ(m->GetString("padded_text"), "  remote  ") << "remote texts are not trimmed";
    // No remote value: the service's default, whose blanks do not spoil the number.
    EXPECT_EQ(m->GetInt("padded_int"), 12);
    const auto& list = m->remoteConfigData.RemoteConfigList;
    // The list texts are rewritten along with the map: integers and booleans in normal form, so
    // "false" becomes "False", and strings exactly as received.
    EXPECT_EQ(list[0].value, "12");
    EXPECT_EQ(list[1].value, "42");
    EXPECT_EQ(list[2].value, "False");
    EXPECT_EQ(list[3].value, "  remote  ");

    // The padded_text line has three spaces after the equals sign: one from the format and two
    // from the value itself.
    for (const char* line : {"RemoteConfig configured and ready!", "Fetch completed successfully!",
                             "Remote data loaded and ready (last fetch time 2026-01-01 09:00:00).",
                             "<color=cyan>unreadable_int = 42</color>", "<color=cyan>caps_bool = False</color>",
                             "<color=cyan>padded_text =   remote  </color>"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
    }
    // Capturing began before the manager was made, so this also shows that an unreadable default
    // is left out without a warning.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST_F(RemoteConfigManagerTest, AFailedFetchKeepsTheDefaultsAndAnnouncesAFailure) {
    struct Case {
        std::string name;
        RemoteFetchOutcome outcome;
        RemoteLastFetchStatus status;
        RemoteFetchFailureReason reason;
        std::vector<std::string> lines;
    };
    // The outcome picks the first line; the status and the reason decide whether a second one
    // follows. The "pending" row shows that a Success outcome is not enough: with the status still
    // Pending nothing is activated and the result is false. The Other reason adds no line of its
    // own.
    const std::vector<Case> cases = {
        {"error",
         RemoteFetchOutcome::Error,
         RemoteLastFetchStatus::Failure,
         RemoteFetchFailureReason::Error,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {"throttled",
         RemoteFetchOutcome::Error,
         RemoteLastFetchStatus::Failure,
         RemoteFetchFailureReason::Throttled,
         {"Fetch encountered an error.", "Fetch throttled until 2026-03-02 11:30:00"}},
        {"other reason",
         RemoteFetchOutcome::Canceled,
         RemoteLastFetchStatus::Failure,
         RemoteFetchFailureReason::Other,
         {"Fetch canceled."}},
        {"pending",
         RemoteFetchOutcome::Success,
         RemoteLastFetchStatus::Pending,
         RemoteFetchFailureReason::Other,
         {"Fetch completed successfully!", "Latest Fetch call still pending."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives a row, so results from the row before would otherwise be compared
        // again.
        recorder->results.clear();
        auto service = UseScripted();
        service->fetchOutcome = c.outcome;
        service->lastFetchStatus = c.status;
        service->failureReason = c.reason;
        // Set for each row, though just the throttled one may print it. Elsewhere a "Fetch
        // throttled" line would raise the count below and fail the row.
        service->throttledEndTime = DateTime::FromCivil(2026, 3, 2, 11, 30, 0);
        // A value that differs from the default is waiting at the service, so reading 12
        // afterwards proves that the failure path did not take it over.
        service->remoteValues = {{"padded_int", "99"}};
        LogCapture log;
        RemoteConfigManager* m = MakeManager(Data(true, Entries()));
        m->Initialize();
        Frames(10);
        EXPECT_EQ(recorder->results, std::vector<bool>{false});
        EXPECT_EQ(m->FetchStatus, RemoteFetchStatus::FetchFinish);
        EXPECT_EQ(service->activateCalls, 0);
        EXPECT_EQ(m->GetInt("padded_int"), 12);
        EXPECT_EQ(m->remoteConfigData.RemoteConfigList[0].value, "12");
        for (const std::string& line : c.lines)
            EXPECT_TRUE(log.Contains(line)) << line;
        // Only the listed lines report on the fetch.
        int fetchLines = 0;
        for (const LogEntry& e : log.Entries())
            fetchLines += e.message.starts_with("Fetch") ? 1 : 0;
        // This line begins with "Latest", so the prefix test above misses it. In the "pending" row
        // each count gives 1, which makes the 2 listed lines.
        fetchLines += log.Count(LogLevel::Warning, "Latest Fetch call still pending.");
        EXPECT_EQ(fetchLines, static_cast<int>(c.lines.size()));
        // Each row makes its own manager, so this one is destroyed and a frame is run before the
        // next row starts.
        Destroy(m->gameObject());
        Frames(1);
    }
}

TEST_F(RemoteConfigManagerTest, AFailedDependencyCheckIsLoggedAndStillAnnouncesAFailure) {
    auto service = UseScripted();
    service->dependencyStatus = RemoteConfigDependencyStatus::UnavailableOutdated;
    LogCapture log;
    RemoteConfigManager* m = MakeManager(Data(true, Entries()));
    m->Initialize();
    Frames(10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all remote config dependencies: UnavailableOutdated"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Remote config unavailable: the defaults stay"));
    EXPECT_EQ(recorder->results, std::vector<bool>{false});
    EXPECT_EQ(m->FetchStatus, RemoteFetchStatus::FetchFinish);
    // The flow stops at the dependency check: the service is given no defaults and no fetch is
    // started. The end is still announced once, so a listener waiting for the result is not left
    // hanging.
    EXPECT_EQ(service->defaultsCalls, 0);
    EXPECT_EQ(service->fetchCalls, 0);
    EXPECT_EQ(m->GetInt("padded_int"), 12);
}

TEST_F(RemoteConfigManagerTest, AFetchThatNeverAnswersLeavesTheStatusFetchingAndAnnouncesNothing) {
    // Start-up bounds its own wait for this case.
    auto service = UseScripted();
    service->neverAnswers = ScriptedRemoteConfigService::Step::Fetch;
    RemoteConfigManager* m = MakeManager(Data(true, Entries()));
    m->Initialize();
    // Six hundred frames are ten seconds at 60 frames a second. One fetch call in all that time
    // shows that the manager neither gives up nor tries again within it.
    Frames(600);
    EXPECT_EQ(service->fetchCalls, 1);
    EXPECT_EQ(m->FetchStatus, RemoteFetchStatus::Fetching);
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_EQ(m->GetInt("padded_int"), 12);
}

TEST_F(RemoteConfigManagerTest, ARemoteIntegerOutsideThe32BitRangeIsClampedWithAWarning) {
    auto service = UseScripted();
    service->remoteValues = {{"padded_int", "5000000000"}, {"unreadable_int", "-5000000000"}};
    LogCapture log;
    RemoteConfigManager* m = MakeManager(Data(true, Entries()));
    m->Initialize();
    Frames(10);
    // Remote integers are clamped, unlike an authored default that is out of range, which is left
    // out. Simply cutting 5000000000 down to 32 bits would give 705032704, a wrong number that
    // looks plausible.
    EXPECT_EQ(m->GetInt("padded_int"), INT_MAX);
    EXPECT_EQ(m->GetInt("unreadable_int"), INT_MIN);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "REMOTE CONFIG : padded_int = 5000000000 is outside the 32-bit range"));
}

TEST_F(RemoteConfigManagerTest, AManagerDestroyedDuringTheFetchIsNotCalledBack) {
    auto service = UseScripted();
    // The delay keeps the fetch open: after 5 frames it has been started but not answered. The 120
    // frames after the manager is destroyed, about two seconds, run well past the moment of the
    // answer, so a callback that still reached the manager would show up in the recorder or in
    // activateCalls.
    service->fetchDelaySeconds = 1.0f;
    RemoteConfigManager* m = MakeManager(Data(true, Entries()));
    m->Initialize();
    Frames(5);
    EXPECT_EQ(service->fetchCalls, 1);
    Destroy(m->gameObject());
    Frames(120);
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_EQ(service->activateCalls, 0);
}

TEST_F(RemoteConfigManagerTest, TheTemplateBuildsAKeptManagerFromTheAuthoredListThatFetchesTheLocalFile) {
    // Two scenes are needed so that loading the second one can show whether the manager survives a
    // scene change.
    SceneManager::RegisterScene("First", [](Scene& s) { s.CreateGameObject("Root"); });
    SceneManager::RegisterScene("Second", [](Scene& s) { s.CreateGameObject("Root"); });
    SceneManager::LoadScene("First");
    Frames(1);
    // No scripted service is installed here, so the local service reads this file. Its values are
    // plain JSON numbers and booleans, not texts as in the scripted tests.
    WriteDataFile(LocalRemoteConfigService::FILE_NAME, R"({"stage_unlock_shop": 9, "show_inter": false,
        "time_end_christmas_event": "12/24/2026 18:00:00"})");
    RemoteConfigManager::RegisterTemplate();
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ExecutionOrder(), -4999);
    EXPECT_FALSE(m->autoInit);
    EXPECT_EQ(m->remoteConfigData.RemoteConfigList.size(), 65u);
    // With autoInit off, creating the instance starts nothing; the fetch begins with the explicit
    // Initialize below.
    EXPECT_EQ(m->FetchStatus, RemoteFetchStatus::NotFetch);

    m->Initialize();
    // 3 is the authored default, current as soon as Initialize returns. The file's 9 replaces it
    // once the fetch has been activated.
    EXPECT_EQ(m->GetInt(RemoteConfigKeys::STAGE_UNLOCK_SHOP), 3);
    Frames(6);  // the local service answers after 0.2 s of real time
    EXPECT_TRUE(recorder->results.empty());
    Frames(30);
    EXPECT_EQ(recorder->results, std::vector<bool>{true});
    EXPECT_EQ(m->GetInt(RemoteConfigKeys::STAGE_UNLOCK_SHOP), 9);
    EXPECT_FALSE(m->GetBool(RemoteConfigKeys::SHOW_INTER));
    EXPECT_EQ(m->GetString(RemoteConfigKeys::TIME_END_CHRISTMAS_EVENT), "12/24/2026 18:00:00");
    EXPECT_EQ(m->GetInt(RemoteConfigKeys::MAX_WAGON_COUNT), 8) << "keys without an override keep their default";

    SceneManager::LoadScene("Second");
    Frames(2);
    // The same pointer means that the manager was carried over, not rebuilt from the template with
    // its fetched values lost.
    EXPECT_EQ(RemoteConfigManager::Instance(), m);
}

// ---- the local service ----

class LocalRemoteConfigServiceTest : public RemoteConfigFixture {
protected:
    // Runs one fetch and activation; returns the fetch outcome.
    RemoteFetchOutcome FetchAndActivate(LocalRemoteConfigService& s, double cacheAge = 0) {
        // The callbacks write to locals of this helper through references, so the frames are run
        // here, before it returns. Thirty frames are half a second, more than the 0.2 s the local
        // service takes.
        std::optional<RemoteFetchOutcome> outcome;
        s.Fetch(cacheAge, [&](RemoteFetchOutcome o) { outcome = o; });
        Frames(30);
        EXPECT_TRUE(outcome.has_value());
        bool activated = false;
        // Activation runs after a failed fetch too, which lets callers check that such a fetch
        // left nothing to activate. The callback's flag is ignored; what counts here is that it
        // was called.
        s.Activate([&](bool) { activated = true; });
        Frames(1);
        EXPECT_TRUE(activated);
        // If no answer came, the check above has already failed, and Canceled is returned instead
        // of reading an empty optional.
        return outcome.value_or(RemoteFetchOutcome::Canceled);
    }
};

TEST_F(LocalRemoteConfigServiceTest, AnswersOnLaterFramesAndReadsActivatedValuesBeforeDefaults) {
    LocalRemoteConfigService s;
    std::optional<RemoteConfigDependencyStatus> status;
    s.CheckDependencies([&](RemoteConfigDependencyStatus st) { status = st; });
    EXPECT_FALSE(status.has_value()) << "never inside the call";
    Frames(1);
    EXPECT_EQ(status, RemoteConfigDependencyStatus::Available);

    bool taken = false;
    s.SetDefaults({{"n", " 12 "}, {"flag", " TRUE "}, {"word", " hi "}, {"junk", "abc"}, {"shadowed", "1"}},
                  [&] { taken = true; });
    EXPECT_FALSE(taken);
    Frames(1);
    EXPECT_TRUE(taken);
    // Numbers and booleans are read with the blanks ignored, and booleans in any case of letters
    // shown here, while GetString returns the text untouched. A text that does not fit gives 0 or
    // false, so HasValue is the way to detect an absent key.
    EXPECT_EQ(s.GetInt64("n"), 12);
    EXPECT_TRUE(s.GetBool("flag"));
    EXPECT_EQ(s.GetString("word"), " hi ");
    EXPECT_EQ(s.GetInt64("junk"), 0);
    EXPECT_FALSE(s.GetBool("junk"));
    EXPECT_FALSE(s.HasValue("absent"));
    EXPECT_EQ(s.GetString("absent"), "");

    WriteDataFile(LocalRemoteConfigService::FILE_NAME, R"({"shadowed": 7, "extra": true})");
    std::optional<RemoteFetchOutcome> outcome;
    s.Fetch(0, [&](RemoteFetchOutcome o) { outcome = o; });
    EXPECT_EQ(s.Info().lastFetchStatus, RemoteLastFetchStatus::Pending);
    Frames(6);  // 0.1 s
    EXPECT_FALSE(outcome.has_value());
    // Together with the 6 frames above this makes 18, or 0.3 s, which is past the 0.2 s delay.
    Frames(12);
    EXPECT_EQ(outcome, RemoteFetchOutcome::Success);
    EXPECT_EQ(s.Info().lastFetchStatus, RemoteLastFetchStatus::Success);
    EXPECT_EQ(s.Info().fetchTime.Year(), 2026);
    EXPECT_EQ(s.GetInt64("shadowed"), 1) << "fetched values wait for activation";

    std::optional<bool> changed;
    s.Activate([&](bool c) { changed = c; });
    Frames(1);
    EXPECT_EQ(changed, true);
    // The activated 7 hides the default "1", "extra" can be read without having a default, and
    // "n", which is not in the file, still falls back to its default.
    EXPECT_EQ(s.GetInt64("shadowed"), 7);
    EXPECT_TRUE(s.GetBool("extra"));
    EXPECT_EQ(s.GetInt64("n"), 12);
}

TEST_F(LocalRemoteConfigServiceTest, TheOverrideFileDecidesTheFetchResult) {
    struct Case {
        std::string name;
        const char* text;  // null: no file
        RemoteFetchOutcome outcome;
        std::string value;  // "k" afterwards
        LogLevel level;     // highest level logged (Off: nothing at warning or above)
        std::string log;
    };
    // A missing file is a successful fetch without overrides. A value of the wrong type is skipped
    // with a warning and the fetch still succeeds, but a file that cannot be parsed or has the
    // wrong root fails as a whole: the malformed row does not get its "remote" even though that
    // pair comes before the break.
    const std::vector<Case> cases = {
        {"no file", nullptr, RemoteFetchOutcome::Success, "default", LogLevel::Off, ""},
        {"overrides", R"({"k": "remote", "n": 3, "f": 1.5})", RemoteFetchOutcome::Success, "remote", LogLevel::Off, ""},
        {"wrong types skipped", R"({"k": ["remote"], "n": null})", RemoteFetchOutcome::Success, "default",
         LogLevel::Warning, "\"k\" is not a text, a number or a boolean; skipped"},
        {"malformed", R"({"k": "remote",)", RemoteFetchOutcome::Error, "default", LogLevel::Error, "parse error"},
        {"not an object", R"(["k", "remote"])", RemoteFetchOutcome::Error, "default", LogLevel::Error,
         "expected an object of key -> value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Keeps a row with null text from finding an earlier row's file, wherever it stands in the
        // table. The error code form does not throw if the removal fails.
        std::filesystem::remove(dataDir / LocalRemoteConfigService::FILE_NAME, ec);
        if (c.text) WriteDataFile(LocalRemoteConfigService::FILE_NAME, c.text);
        // A new service for each row, so neither activated values nor the cache carry over.
        LocalRemoteConfigService s;
        // The callback may be null when the caller does not need to know that the defaults were
        // taken.
        s.SetDefaults({{"k", "default"}}, nullptr);
        LogCapture log;
        EXPECT_EQ(FetchAndActivate(s), c.outcome);
        EXPECT_EQ(s.GetString("k"), c.value);
        if (c.level == LogLevel::Off) {
            EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
        } else {
            EXPECT_TRUE(log.Contains(c.level, c.log));
        }
        if (c.outcome == RemoteFetchOutcome::Error) {
            EXPECT_EQ(s.Info().lastFetchStatus, RemoteLastFetchStatus::Failure);
            EXPECT_EQ(s.Info().lastFetchFailureReason, RemoteFetchFailureReason::Error);
        }
    }
}

TEST_F(LocalRemoteConfigServiceTest, AMalformedOverrideFileMakesTheManagerAnnounceAFailure) {
    WriteDataFile(LocalRemoteConfigService::FILE_NAME, "{ not json");
    LogCapture log;
    RemoteConfigManager* m = MakeManager(Data(true, {Entry("n", T::INT, "4")}));
    m->Initialize();
    // Forty frames, about 0.67 s, leave room for the fetch delay as well as the steps before and
    // after it. The service logs the file name as an error, and the manager reports the failed
    // fetch separately as warnings.
    Frames(40);
    EXPECT_EQ(recorder->results, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "remote_config.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fetch encountered an error."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fetch failed for unknown reason"));
    EXPECT_EQ(m->GetInt("n"), 4);
}

TEST_F(LocalRemoteConfigServiceTest, AFetchWithinTheCacheAgeKeepsTheLastValues) {
    LocalRemoteConfigService s;
    s.SetDefaults({{"k", "default"}}, nullptr);
    WriteDataFile(LocalRemoteConfigService::FILE_NAME, R"({"k": "first"})");
    FetchAndActivate(s);
    WriteDataFile(LocalRemoteConfigService::FILE_NAME, R"({"k": "second"})");
    // The last fetch is far less than 3600 seconds old, so this one reports Success without taking
    // the new file contents. Success therefore does not prove that the file was read again; an age
    // of 0 forces that.
    EXPECT_EQ(FetchAndActivate(s, 3600), RemoteFetchOutcome::Success);
    EXPECT_EQ(s.GetString("k"), "first");
    EXPECT_EQ(FetchAndActivate(s, 0), RemoteFetchOutcome::Success);
    EXPECT_EQ(s.GetString("k"), "second");
}

TEST_F(LocalRemoteConfigServiceTest, TheGameUsesTheLocalServiceUnlessAnotherIsChosen) {
    // The cast result is compared at once and not kept, because the temporary shared pointer may
    // be the service's sole owner.
    EXPECT_NE(dynamic_cast<LocalRemoteConfigService*>(RemoteConfigService::Create().get()), nullptr);
    auto scripted = std::make_shared<ScriptedRemoteConfigService>();
    RemoteConfigService::Use(scripted);
    // Use hands out the given instance itself, so a test can keep its own pointer and inspect the
    // service that the manager works with.
    EXPECT_EQ(RemoteConfigService::Create(), scripted);
    // A later choice replaces the earlier one. A factory that returns null is logged as an error
    // and the local service steps in, so Create still gives a usable object.
    RemoteConfigService::SetFactory([] { return std::shared_ptr<IRemoteConfigService>(); });
    LogCapture log;
    EXPECT_NE(dynamic_cast<LocalRemoteConfigService*>(RemoteConfigService::Create().get()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "factory gave no service"));
    // A null factory brings back the built-in choice. The selection is held outside any one
    // service object, so this also undoes what the test changed.
    RemoteConfigService::SetFactory(nullptr);
    EXPECT_NE(dynamic_cast<LocalRemoteConfigService*>(RemoteConfigService::Create().get()), nullptr);
}

}  // namespace
}  // namespace rh
