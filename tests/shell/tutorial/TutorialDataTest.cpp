// The tutorials file: the authored tutorials every feature starts exist with their texts, and a broken entry is
// left out with its place named while the others are kept.
#include "shell/tutorial/TutorialData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "shell/tutorial/TutorialScreen.h"

namespace rh {
namespace {

// The pointer aims into c.tutorials, so it holds only while that content lives unchanged. A name
// that is not in the list gives nullptr.
const TutorialDatas* Named(const TutorialContent& c, const std::string& name) {
    auto it =
        std::find_if(c.tutorials.begin(), c.tutorials.end(), [&](const TutorialDatas& t) { return t.name == name; });
    return it == c.tutorials.end() ? nullptr : &*it;
}

TEST(TutorialDataTest, EveryStartedTutorialIsAuthoredWithItsWords) {
    const std::filesystem::path data = RAVELHORN_DEFAULT_CONTENT_DIR;
    // The capture starts before the load, so an error logged for an entry of the shipped file
    // fails the test even when that entry is not in the name list below.
    LogCapture log;
    const TutorialContent content = LoadTutorialContent((data / TutorialScreen::CONTENT_FILE).string());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    for (const char* name :
         {"StartGame", "StartBuy", "StartMerge", "UseBoosterCountDown", "UseSummonBossFirstTime", "BossHunt",
          "SummonPet", "EquipPet", "SummonWeapon", "FirstTimeZombieCapture", "FirstTimeZombieLabUpgrade",
          "FirstTimeSurvivalIsland", "Expedition", "FirstTimeChooseCoreOption", "TrainCore", "FirstTimeRescue",
          "FirstTimeUpgradeTrainHead", "FirstTimeNanoTrain", "FirstTimeChipSocket"})
        EXPECT_NE(Named(content, name), nullptr) << name;

    // The texts are shared static state: clearing first keeps a key loaded elsewhere from standing
    // in for one the shipped folder lacks.
    Localization::Clear();
    Localization::LoadFolder((data / "localization").string());
    EXPECT_TRUE(Localization::Has("Tutorial_TapToContinue"));
    for (const TutorialDatas& t : content.tutorials) {
        for (const TutorialStepData& s : t.tutorialSteps) {
            if (!s.TutorialDetail.empty()) EXPECT_TRUE(Localization::Has(s.TutorialDetail)) << t.name;
            // A step that waits for a tap on the screen has the button to tap, or a node that raises it.
            if (s.TutWindowRectTransform.empty()) EXPECT_TRUE(s.showContinueBtn) << t.name;
        }
    }
    Localization::Clear();
}

TEST(TutorialDataTest, ABrokenTutorialIsLeftOutAndTheRestKept) {
    // The process id in the name keeps test processes that run side by side from overwriting or
    // deleting each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                        ("rh_tutorials_probe_" + std::to_string(::getpid()) + ".json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. Entry 0 is the sound one, and its second step gives the trigger as
    // the number 0 instead of a name. Entries 1 to 5 break one rule each: an unknown trigger, no
    // steps, a misspelt key, a single hand point for a swipe, no name.
    std::ofstream(file) << R"({
      "maskColor": [0, 0, 0],
      "tutorials": [
        {"name": "Good", "steps": [{"target": "Canvas/A", "eventForNextStep": "BuyWagon", "showHand": true,
                                    "handRotation": [0, 0, 30], "textPosition": [0, 100, 0], "text": "W"},
                                   {"eventForNextStep": 0, "showContinueBtn": true, "waitForTarget": true}]},
        {"name": "BadTrigger", "steps": [{"eventForNextStep": "Jump"}]},
        {"name": "NoSteps", "steps": []},
        {"name": "Typo", "steps": [{"eventForNextStep": "TapOnScreen", "showhand": true}]},
        {"name": "HalfSwipe", "steps": [{"eventForNextStep": "DragChip", "showHand": true, "moveHandType": "Swipe",
                                         "handPoints": ["Canvas/A"]}]},
        {"steps": [{"eventForNextStep": "TapOnScreen"}]}
      ]})";
    LogCapture log;
    const TutorialContent content = LoadTutorialContent(file.string());
    // Removed before the first ASSERT, because a failed ASSERT returns from the test at once and
    // would leave the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(content.tutorials.size(), 1u);
    const TutorialDatas& good = content.tutorials.front();
    EXPECT_EQ(good.name, "Good");
    ASSERT_EQ(good.tutorialSteps.size(), 2u);
    EXPECT_EQ(good.tutorialSteps[0].eventForNextStep, EventTutorialTrigger::BuyWagon);
    EXPECT_TRUE(good.tutorialSteps[0].isShowHand);
    EXPECT_FLOAT_EQ(good.tutorialSteps[0].handRotation.z, 30);
    EXPECT_EQ(good.tutorialSteps[1].eventForNextStep, EventTutorialTrigger::TapOnScreen);
    EXPECT_TRUE(good.tutorialSteps[1].showContinueBtn);
    EXPECT_FALSE(good.tutorialSteps[0].waitForTarget);
    EXPECT_TRUE(good.tutorialSteps[1].waitForTarget);
    // The file's colour has three numbers; the alpha of 0.7 comes from the default, and the bad
    // colour costs no tutorial.
    EXPECT_EQ(content.maskColor, Color(0, 0, 0, 0.7f)) << "a bad colour keeps the default";
    // The indices count the entries as written in the file, from 0, not as kept: the nameless
    // entry is tutorials[5] although one tutorial survives.
    for (const char* place :
         {"tutorials[1].steps[0].eventForNextStep", "tutorials[2].steps", "tutorials[3].steps[0].showhand",
          "tutorials[4].steps[0].handPoints", "tutorials[5].name", "maskColor"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, place)) << place;

    LogCapture missing;
    EXPECT_TRUE(LoadTutorialContent("/nonexistent/tutorials.json").tutorials.empty());
    EXPECT_TRUE(missing.Contains(LogLevel::Error, "file not found"));
}

}  // namespace
}  // namespace rh
