/*
 * SetUp swaps process-wide state (the Time values, the device clock, the data and content paths)
 * for test values, and TearDown restores or clears it so that one test does not leak into the
 * next. The clock and the paths are in place before the engine is built, and the recorder comes
 * last. A test can then write data files, install a scripted service, make a manager and step
 * frames, and read the outcome from the recorder.
 */
#pragma once
// A frame loop with a remote config manager in it, its data and content folders, and a recorder of the
// RemoteConfigFetched announcements.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "services/RemoteConfigManager.h"

namespace rh::testing_support {

// The listener captures this, so the recorder has to stay at one address while it is registered;
// the fixture keeps it behind a unique_ptr.
class FetchedRecorder : public EventListenerOwner {
public:
    FetchedRecorder() {
        EventManager::Instance().AddListener<RemoteConfigFetched>(
            this, [this](RemoteConfigFetched& e) { results.push_back(e.IsSuccess); });
    }
    // One entry per announcement in order of arrival, so a test can check how many came as well as
    // how each ended.
    std::vector<bool> results;
};

inline RemoteConfigEntry Entry(std::string key, RemoteConfigType type, std::string defaultValue) {
    RemoteConfigEntry e;
    e.key = std::move(key);
    e.type = type;
    e.defaultValue = std::move(defaultValue);
    return e;
}

class RemoteConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 2, 10, 0, 0));
        Clock::SetDevice(clock);
        std::string pattern = (std::filesystem::temp_directory_path() / "ravelhorn-rc-XXXXXX").string();
        // mkdtemp overwrites the six X in place, which is why it gets the string's own buffer. It
        // returns null on failure; dataDir is then empty and TearDown skips the delete.
        char* made = mkdtemp(pattern.data());
        dataDir = made ? std::filesystem::path(made) : std::filesystem::path();
        oldDataPath = Application::persistentDataPath();
        oldContentPath = Application::contentPath();
        Application::SetPersistentDataPath(dataDir.string());
        Application::SetContentPath(RAVELHORN_DEFAULT_CONTENT_DIR);
        engine = std::make_unique<Engine>();
        recorder = std::make_unique<FetchedRecorder>();
    }
    void TearDown() override {
        recorder.reset();
        engine.reset();
        Resources::Clear();
        RemoteConfigService::SetFactory(nullptr);
        Clock::SetDevice(nullptr);
        Application::SetPersistentDataPath(oldDataPath);
        Application::SetContentPath(oldContentPath);
        // With an error_code a failed delete does not throw out of the teardown.
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }

    // The clock moves after the step, so the first frame still sees the starting time. Frames(60)
    // is about one second on both.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Step(FRAME);
            clock->Advance(FRAME);
        }
    }

    // A manager on its own object, holding `data`; Initialize is left to the test.
    RemoteConfigManager* MakeManager(RemoteConfigData data) {
        auto* m = GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
        m->remoteConfigData = std::move(data);
        return m;
    }
    static RemoteConfigData Data(bool fetch, std::vector<RemoteConfigEntry> entries) {
        RemoteConfigData d;
        d.isGetRemoteConfig = fetch;
        d.RemoteConfigList = std::move(entries);
        return d;
    }
    std::shared_ptr<ScriptedRemoteConfigService> UseScripted() {
        auto s = std::make_shared<ScriptedRemoteConfigService>();
        RemoteConfigService::Use(s);
        return s;
    }
    // The stream closes on return, so the text is on disk before the next call reads it.
    void WriteDataFile(const std::string& name, const std::string& text) {
        std::ofstream out(dataDir / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    static constexpr float FRAME = 1.0f / 60.0f;
    std::shared_ptr<ManualClock> clock;
    std::filesystem::path dataDir;
    std::string oldDataPath, oldContentPath;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FetchedRecorder> recorder;
};

}  // namespace rh::testing_support
