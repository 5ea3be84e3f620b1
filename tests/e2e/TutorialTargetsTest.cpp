// Every node the authored tutorials point at exists in the running game. A tutorial whose step names a node that
// is not there is left out or ends unfinished, silently for the player, so a stale path is caught here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/tutorial/TutorialController.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Rows that their screen makes only when it opens; the node that holds them is checked instead.
const std::map<std::string, std::string> MADE_ON_OPENING = {
    // one cell per train head the player owns, filled when the head choice opens
    {"Canvas/ExpeditionTrainPanel/Trains/Train0", "Canvas/ExpeditionTrainPanel/Trains"},
    // one slot per stored core, filled when the core screen opens
    {"Canvas/TrainCoreInStationPanel/Window/Grid/Content/Slot0", "Canvas/TrainCoreInStationPanel/Window/Grid/Content"},
};

TEST(TutorialTargetsTest, EveryStepPointsAtANodeOfTheGame) {
    GameDriver::Options options;
    options.tutorials = true;  // the tutorial panel and its authored tutorials are made
    GameDriver driver(options);
    ASSERT_TRUE(driver.StartToGameplay());
    TutorialController* tutorial = TutorialController::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_FALSE(tutorial->tutorialTransformData.empty()) << "the tutorials file was read";
    for (const TutorialDatas& data : tutorial->tutorialTransformData) {
        for (size_t i = 0; i < data.tutorialSteps.size(); ++i) {
            const TutorialStepData& step = data.tutorialSteps[i];
            std::vector<std::string> paths = step.listHandRectTransforms;
            paths.push_back(step.TutWindowRectTransform);
            for (const std::string& path : paths) {
                if (path.empty()) continue;
                const auto later = MADE_ON_OPENING.find(path);
                const std::string& look = later == MADE_ON_OPENING.end() ? path : later->second;
                EXPECT_NE(driver.FindNode(look), nullptr) << data.name << " step " << i << ": no node at " << look;
            }
        }
    }
}

}  // namespace
}  // namespace rh
