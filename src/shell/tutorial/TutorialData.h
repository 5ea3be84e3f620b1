#pragma once
// The authored tutorials: each is a name and a list of steps. A step highlights one node of the screen,
// shows a text and, with the hand, holds the game still until the player does what the step waits for.
//
// Nodes are authored by their path from the root canvas ("Canvas/InBattlePanel/BossFightButton") and found
// when the step shows, so a tutorial may name a screen that is built later or not at all.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "shell/tutorial/EventTutorialTrigger.h"

namespace rh {

enum class HandMoveType { Click = 0, Swipe = 1 };

template <>
struct EnumNames<HandMoveType> {
    static constexpr std::string_view typeName = "HandMoveType";
    static constexpr EnumEntry<HandMoveType> entries[] = {{"Click", HandMoveType::Click},
                                                          {"Swipe", HandMoveType::Swipe}};
};

struct TutorialStepData {
    // The path of the node to highlight; empty: no node, the whole screen is dimmed.
    std::string TutWindowRectTransform;
    EventTutorialTrigger eventForNextStep = EventTutorialTrigger::TapOnScreen;
    bool showContinueBtn = false;
    // The word id of the step's text; empty or blank for none.
    std::string TutorialDetail;
    // Where the text box stands, relative to the screen's centre (y up).
    Vector3 tutDetailPosition;
    bool isShowHand = false;
    // Paths of the hand's points: the first for a tap, the first and the second for a swipe. Empty: the
    // highlighted node.
    std::vector<std::string> listHandRectTransforms;
    HandMoveType moveHandType = HandMoveType::Click;
    // Degrees.
    Vector3 handRotation;
    // The node comes some time after the step (the end screen of a level the player is playing): until it
    // can be pressed, the tutorial leaves the screen to the player and the step waits for it however long.
    bool waitForTarget = false;
};

struct TutorialDatas {
    std::string name;
    std::vector<TutorialStepData> tutorialSteps;
};

struct TutorialContent {
    std::vector<TutorialDatas> tutorials;
    Color maskColor{0, 0, 0, 0.7f};
};

// Reads the tutorials file. A tutorial with a bad or missing field, or without steps, is left out with an
// error naming the file and the place; a missing or broken file gives no tutorials. Never throws.
TutorialContent LoadTutorialContent(const std::string& file);

}  // namespace rh
