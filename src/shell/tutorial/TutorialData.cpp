/*
 * Turns the authored tutorials JSON into a TutorialContent. LoadTutorialContent goes through the
 * list and hands each entry to ReadTutorial, which calls ReadStep for each step. The readers fill
 * an out parameter and return false at the first thing they cannot accept, and that false climbs
 * back up the chain. A bad field therefore costs its whole tutorial, while the neighbouring
 * tutorials are still read.
 */
#include "shell/tutorial/TutorialData.h"

#include "engine/core/Log.h"
#include "shell/ContentJson.h"

namespace rh {

namespace {

using Json = JsonFile::Json;

// Takes an enum either as its number or as its name. For HandMoveType, 1 and "Swipe" both give
// Swipe; 2 and "Drag" fall through to the one error at the end, which lists the accepted names.
// The out value is left untouched on failure.
template <class E>
bool ReadEnum(const JsonFile& file, const Json& v, const std::string& place, E& out) {
    if (v.is_number_integer()) {
        const auto value = static_cast<E>(v.get<int>());
        if (IsDefinedEnumValue(value)) {
            out = value;
            return true;
        }
    } else if (v.is_string()) {
        if (auto value = EnumFromName<E>(v.get<std::string>())) {
            out = *value;
            return true;
        }
    }
    file.Error(place, std::string("expected one of ") + EnumNameList<E>());
    return false;
}

bool ReadBool(const JsonFile& file, const Json& v, const std::string& place, bool& out) {
    if (!v.is_boolean()) {
        file.Error(place, "expected true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}

// Fields that are left out keep the defaults of TutorialStepData, so the caller must pass a fresh
// step.
bool ReadStep(const JsonFile& file, const Json& v, const std::string& place, TutorialStepData& step) {
    if (!v.is_object()) {
        file.Error(place, "expected an object");
        return false;
    }
    // The trigger is the one required field, so it is read by name before the loop over the
    // optional ones.
    const Json* trigger = file.Member(v, place, "eventForNextStep");
    if (!trigger || !ReadEnum(file, *trigger, JsonFile::Place(place, "eventForNextStep"), step.eventForNextStep))
        return false;
    // Everything else may be left out.
    for (const auto& [key, value] : v.items()) {
        const std::string at = JsonFile::Place(place, key);
        bool ok = true;
        // Already read above; without this skip the key would end in the unknown-field branch and
        // fail the step.
        if (key == "eventForNextStep") continue;
        if (key == "target") {
            ok = file.Text(value, at, step.TutWindowRectTransform);
        } else if (key == "showContinueBtn") {
            ok = ReadBool(file, value, at, step.showContinueBtn);
        } else if (key == "text") {
            ok = file.Text(value, at, step.TutorialDetail);
        } else if (key == "textPosition") {
            ok = file.Point(value, at, step.tutDetailPosition);
        } else if (key == "showHand") {
            ok = ReadBool(file, value, at, step.isShowHand);
        } else if (key == "handPoints") {
            ok = file.TextList(value, at, step.listHandRectTransforms);
        } else if (key == "moveHandType") {
            ok = ReadEnum(file, value, at, step.moveHandType);
        } else if (key == "handRotation") {
            ok = file.Point(value, at, step.handRotation);
        } else if (key == "waitForTarget") {
            ok = ReadBool(file, value, at, step.waitForTarget);
        } else {
            // An unknown key fails the step, so that a misspelled field name is noticed and does
            // not quietly leave a default in place.
            file.Error(at, "unknown field");
            ok = false;
        }
        if (!ok) return false;
    }
    // Checked after the loop because the keys may come in any order. A swipe with the hand is
    // refused with no points as well as with one, so the fallback to the highlighted node is open
    // to taps but not to swipes.
    if (step.moveHandType == HandMoveType::Swipe && step.isShowHand && step.listHandRectTransforms.size() < 2) {
        file.Error(JsonFile::Place(place, "handPoints"), "a swipe needs two points");
        return false;
    }
    return true;
}

// On failure the out value may already hold the name and the steps read so far, so the caller has
// to throw it away.
bool ReadTutorial(const JsonFile& file, const Json& v, const std::string& place, TutorialDatas& out) {
    const Json* name = file.Member(v, place, "name");
    if (!name || !file.Text(*name, JsonFile::Place(place, "name"), out.name)) return false;
    if (out.name.empty()) {
        file.Error(JsonFile::Place(place, "name"), "empty name");
        return false;
    }
    const Json* steps = file.Member(v, place, "steps");
    if (!steps) return false;
    const std::string stepsPlace = JsonFile::Place(place, "steps");
    if (!steps->is_array() || steps->empty()) {
        file.Error(stepsPlace, "expected a list of one step or more");
        return false;
    }
    for (size_t i = 0; i < steps->size(); ++i) {
        TutorialStepData step;
        if (!ReadStep(file, (*steps)[i], JsonFile::Place(stepsPlace, i), step)) return false;
        out.tutorialSteps.push_back(std::move(step));
    }
    return true;
}

}  // namespace

TutorialContent LoadTutorialContent(const std::string& path) {
    TutorialContent content;
    JsonFile file(path);
    if (!file.Load()) return content;
    const Json& root = file.root();
    if (const auto it = root.find("maskColor"); root.is_object() && it != root.end()) {
        // The colour is optional and judged apart from the tutorials: a bad one is reported, the
        // default stays and reading goes on. The numbers are taken as they stand, without a range
        // check.
        const Json& c = *it;
        if (c.is_array() && c.size() == 4 && c[0].is_number() && c[1].is_number() && c[2].is_number() &&
            c[3].is_number()) {
            content.maskColor = Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
        } else {
            file.Error("maskColor", "expected a colour [r, g, b, a]; the default is kept");
        }
    }
    const Json* list = file.Member(root, "", "tutorials");
    if (!list) return content;
    if (!list->is_array()) {
        file.Error("tutorials", "expected a list");
        return content;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // A new object for each entry, so nothing of a rejected tutorial leaks into the next. The
        // accepted ones keep their order in the file.
        TutorialDatas tutorial;
        if (ReadTutorial(file, (*list)[i], JsonFile::Place("tutorials", i), tutorial))
            content.tutorials.push_back(std::move(tutorial));
    }
    return content;
}

}  // namespace rh
