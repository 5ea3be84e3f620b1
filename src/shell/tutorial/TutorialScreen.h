#pragma once
// The tutorial panel on the gameplay scene's root canvas, above every pop-up: the mask, the highlight frame
// with its pulse ring, the text box, the hand, the continue button and the set-up blocker. It reads the
// authored tutorials (tables/TutorialData.json of the content folder) and answers the tutorial requests of
// ScreenHooks and of the booster pop-up.
//
// Paths: Canvas/TutorialPanel, .../GuideMask, .../Target, .../TextBox/Text, .../Hand, .../ContinueButton,
// .../Blocker.
#include <string>

namespace rh {

class Scene;
class TutorialController;

class TutorialScreen {
public:
    static constexpr const char* CONTENT_FILE = "tables/TutorialData.json";
    static constexpr int SORTING_ORDER = 700;

    // Off: no panel is built and tutorial requests only go to the log (tools and tests that play without them).
    static inline bool enabled = true;

    // Builds the panel (when enabled) and installs the hooks; returns the controller, or null.
    static TutorialController* Build(Scene& scene);
    // The requests of ScreenHooks and of the booster pop-up go to the running controller (while there is one).
    static void InstallHooks();
    // Takes back the hooks InstallHooks put in place and nothing else; the controller calls it when it goes.
    static void RemoveHooks();
};

}  // namespace rh
