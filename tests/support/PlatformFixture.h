/*
 * Gives each test its own process-wide state and takes it down again in a fixed order. SetUp puts
 * the clock, data path and services in place before it builds the engine, and TearDown destroys
 * the engine before it removes them. In between, a test moves time only through Frame and Frames,
 * which keep the device clock and the engine in step. A derived fixture that overrides SetUp has
 * to call this one first, as the engine and folder do not exist before it.
 */
#pragma once
// A frame loop with fresh platform services: an engine, a manual device clock, a temporary data folder, and
// every platform service back to its local stand-in before and after each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Platform.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/AttributionBackend.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/PurchaseStore.h"

namespace rh::test {

inline void ResetPlatformServices() {
    AdsMediation::SetService(nullptr);
    PurchaseStore::SetService(nullptr);
    NotificationService::SetService(nullptr);
    AnalyticsBackend::SetService(nullptr);
    SecondaryAnalytics::SetService(nullptr);
    AttributionBackend::SetService(nullptr);
}

// create_directory returns true only for a folder it has just made, so a name already taken leads
// to another random number, for up to 100 tries.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / (prefix + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    return base / prefix;
}

// Reads the bytes unchanged, line endings included. A file that cannot be opened gives an empty
// string, the same as an empty file.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline adds no extra line: "a\nb\n" gives two lines, while "a\n\nb" gives three, the
// middle one empty.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Replaces the old content; the stream closes on return, so the file can be read back straight
// away.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class PlatformFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        Time::Reset();
        MainThreadDispatcher::Clear();
        ResetPlatformServices();
        Platform::Set(RuntimePlatform::Android);
        dataDir = MakeTempFolder("ravelhorn-platform-");
        // Read before the path is replaced, so that TearDown can put it back.
        previousDataPath = Application::persistentDataPath();
        Application::SetPersistentDataPath(dataDir.string());
        clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 2, 10, 0, 0));
        Clock::SetDevice(clock);
        engine = std::make_unique<Engine>();
    }

    void TearDown() override {
        // Goes first, while the clock, the services and the folder that its objects may still use
        // are in place.
        engine.reset();
        Resources::Clear();
        // The replaced services write what they still hold while the folder is there.
        ResetPlatformServices();
        MainThreadDispatcher::Clear();
        Clock::SetDevice(nullptr);
        Platform::Set(RuntimePlatform::Android);
        Application::SetPersistentDataPath(previousDataPath);
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Frame() {
        // The clock moves before the step, so code run in a frame reads the time at that frame's
        // end.
        clock->Advance(FRAME);
        engine->Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    std::filesystem::path dataDir;
    std::string previousDataPath;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Engine> engine;
};

}  // namespace rh::test
