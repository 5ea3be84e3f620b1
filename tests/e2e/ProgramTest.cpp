/*
 * Checks the program from three sides: option parsing as a plain function call, the booted program
 * stepped frame by frame inside the test process through GameDriver, and the built executable
 * started through the shell. The first two inspect returned values and live state, while the last
 * sees just the exit code and the files left on disk.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProgramOptions.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

TEST(ProgramOptionsTest, ParsesTheDocumentedOptionsAndRejectsBadOnes) {
    std::string error;
    auto o = ParseProgramOptions({"--headless", "--frames", "600", "--seed", "7", "--data-dir", "d", "--content-dir",
                                  "c", "--screenshot", "s.png"},
                                 error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->FrameLimit(), 600);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->contentDir, "c");
    EXPECT_EQ(o->screenshot, "s.png");

    auto g = ParseProgramOptions({"--game-seconds", "2.5"}, error);
    ASSERT_TRUE(g);
    // The limit is counted in frames at 60 a second, so 2.5 seconds give 150.
    EXPECT_EQ(g->FrameLimit(), 150);

    for (auto bad : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--seed", "1.5"}, {"--wat"}, {"--game-seconds", ""}}) {
        // The string is shared by all the parses, so it is emptied here to prove that this very
        // rejection wrote a message.
        error.clear();
        EXPECT_FALSE(ParseProgramOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(GameDriverTest, BootsHeadlessAndAdvancesFramesOnTheFixedStep) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    driver.AdvanceFrames(60);
    EXPECT_EQ(driver.program().framesRun(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Splash");
    DateTime before = driver.clock().LocalNow();
    driver.AdvanceSeconds(2.0);
    // The tolerance is a little more than one frame (1/60 s, about 0.017), leaving room for
    // rounding to whole frames.
    EXPECT_NEAR(driver.clock().LocalNow().SecondsSince(before), 2.0, 0.02);
    driver.Pause();
    driver.MoveClock(3600);
    driver.Resume();
    EXPECT_TRUE(driver.Restart());
    driver.AdvanceFrames(1);
    // The restart begins a new count: one frame gives 1, not the earlier total plus one.
    EXPECT_EQ(driver.program().framesRun(), 1);
}

TEST(GameDriverTest, OffscreenScreenshotIsAValidPng) {
    GameDriver::Options opts;
    opts.offscreenRenderer = true;
    GameDriver driver(opts);
    ASSERT_TRUE(driver.Start());
    driver.AdvanceFrames(5);
    auto path = driver.dataDir() / "shot.png";
    ASSERT_TRUE(driver.SaveScreenshot(path.string()));
    // Decoding the file again catches a damaged image, which a check that it exists would miss.
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_GT(s->w, 0);
    EXPECT_GT(s->h, s->w);  // portrait
    SDL_FreeSurface(s);
}

int RunProgram(const std::string& args) {
    std::string cmd = std::string(RAVELHORN_BINARY) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // A child that did not exit normally, such as one ended by a signal, gives -1, which no real
    // exit status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramTest, TheExecutableRunsHeadlessWritesScreenshotsAndRejectsBadOptions) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("ravelhorn-prog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string data = " --data-dir " + dir.string();
    EXPECT_EQ(RunProgram("--help"), 0);
    EXPECT_EQ(RunProgram("--headless --frames 600" + data), 0);
    EXPECT_EQ(RunProgram("--headless --game-seconds 1" + data), 0);
    auto shot = dir / "shot.png";
    EXPECT_EQ(RunProgram("--headless --frames 10 --screenshot " + shot.string() + data), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(RunProgram("--no-such-option"), 64);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rh
