/*
 * Builds the tutorial panel in code and connects it to the rest of the game. Build reads the
 * authored content, creates the node tree under the root canvas, and hands the parts to a
 * TutorialController, which drives them from then on. The hook functions are plain functions that
 * look the controller up through Instance at each call, so they hold no pointer that could outlive
 * it. InstallHooks puts them in the global hook slots and RemoveHooks clears them again.
 */
#include "shell/tutorial/TutorialScreen.h"

#include <filesystem>

#include "battle/BoosterPanel.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/PopupBuilder.h"
#include "shell/ScreenHooks.h"
#include "shell/UIMainManager.h"
#include "shell/tutorial/GuideMask.h"
#include "shell/tutorial/TutorialController.h"

namespace rh {

namespace {

// takesTouches decides whether the image catches presses. The frame, ring, text box and hand pass
// false, so that they do not catch a press meant for the node they lie over.
Image* AddImage(RectTransform* node, Color color, bool takesTouches, std::string sprite = {}) {
    auto* image = node->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = takesTouches;
    image->sprite = std::move(sprite);
    return image;
}

RectTransform* Stretched(const std::string& name, RectTransform* parent) {
    RectTransform* node = RectTransform::Create(name, parent);
    node->Stretch();
    return node;
}

// The hooks carry a trigger as text, so that their callers need not know the enum. An unknown name
// is logged and raises no event.
void ReportTrigger(const std::string& name) {
    const auto trigger = EnumFromName<EventTutorialTrigger>(name);
    if (!trigger) {
        Log::Warningf("Tutorial: unknown trigger \"{}\" ignored", name);
        return;
    }
    DoingTutorialEvent::Trigger(*trigger);
}

// Without a controller the request is only logged, so a caller need not check whether the panel
// exists.
void StartHook(const std::string& name) {
    if (TutorialController* c = TutorialController::Instance()) {
        c->StartTutorial(name);
    } else {
        Log::Infof("Tutorial due: {}", name);
    }
}

void AbandonHook(const std::string& name) {
    if (TutorialController* c = TutorialController::Instance()) c->AbandonTutorial(name);
}

// An empty name means that no tutorial runs, and a missing controller gives the same answer.
std::string RunningHook() {
    TutorialController* c = TutorialController::Instance();
    return c ? c->dataTutOndoing.name : std::string();
}

// std::function::target gives null unless the stored callable has exactly this pointer type, so a
// lambda in the slot does not match. The address is compared as well, because StartHook,
// AbandonHook and ReportTrigger share one signature and the type alone could not tell them apart.
template <class F, class Fn>
bool Holds(const std::function<F>& hook, Fn* fn) {
    Fn* const* held = hook.template target<Fn*>();
    return held && *held == fn;
}

}  // namespace

// Replaces whatever the slots held before. ReportTrigger serves two slots, since the booster
// pop-up has one of its own.
void TutorialScreen::InstallHooks() {
    ScreenHooks::startTutorial = StartHook;
    ScreenHooks::runningTutorial = RunningHook;
    ScreenHooks::abandonTutorial = AbandonHook;
    ScreenHooks::tutorialTrigger = ReportTrigger;
    BoosterPanel::tutorialTrigger = ReportTrigger;
}

void TutorialScreen::RemoveHooks() {
    // Only the hooks that are still this screen's: a test or a tool may have put its own in place.
    if (Holds(ScreenHooks::startTutorial, &StartHook)) ScreenHooks::startTutorial = nullptr;
    if (Holds(ScreenHooks::runningTutorial, &RunningHook)) ScreenHooks::runningTutorial = nullptr;
    if (Holds(ScreenHooks::abandonTutorial, &AbandonHook)) ScreenHooks::abandonTutorial = nullptr;
    if (Holds(ScreenHooks::tutorialTrigger, &ReportTrigger)) ScreenHooks::tutorialTrigger = nullptr;
    if (Holds(BoosterPanel::tutorialTrigger, &ReportTrigger)) BoosterPanel::tutorialTrigger = nullptr;
}

TutorialController* TutorialScreen::Build(Scene& scene) {
    // Leaves before InstallHooks too, so the hook slots keep whatever they held.
    if (!enabled) return nullptr;
    const std::string file = (std::filesystem::path(Application::contentPath()) / CONTENT_FILE).string();
    TutorialContent content = LoadTutorialContent(file);
    // Having no tutorials is no reason to stop: the panel and the hooks are still set up, with an
    // empty list.
    if (content.tutorials.empty()) Log::Warningf("Tutorial screen: no tutorials read from {}", file);

    RectTransform* canvas = popup_ui::RootCanvas(scene, "Tutorial screen");
    RectTransform* root = RectTransform::Create("TutorialPanel", canvas, false);
    root->Stretch();
    Canvas::AddLayer(root, SORTING_ORDER);
    auto* panel = root->gameObject()->AddComponent<UIPanel>();
    panel->startHidden = true;
    // Opening and closing share these settings, so a change here alters both.
    for (Anim* anim : {&panel->inAnimations, &panel->outAnimations}) {
        anim->fade.enabled = true;
        anim->fade.duration = 0.15f;
        anim->fade.alpha = 0.0f;
    }
    auto* controller = root->gameObject()->AddComponent<TutorialController>();
    controller->uiPanel = panel;
    // The list alone is moved out of content; its maskColor is still read below.
    controller->tutorialTransformData = std::move(content.tutorials);

    RectTransform* maskNode = Stretched("GuideMask", root);
    auto* mask = maskNode->gameObject()->AddComponent<GuideMask>();
    mask->color = content.maskColor;
    // The area has no size at build time. The mask keeps it as its target area, and the controller
    // reaches it through guideMask.
    RectTransform* area = RectTransform::Create("TargetArea", maskNode);
    area->sizeDelta = {0, 0};
    mask->_targetArea = area;
    controller->guideMask = mask;

    RectTransform* frame = RectTransform::Create("Target", root, false);
    AddImage(frame, Color(1.0f, 0.95f, 0.6f, 0.12f), false);
    // The ring is stretched over the frame, so placing or resizing the frame carries the ring
    // along.
    RectTransform* ring = Stretched("Ring", frame);
    controller->cycleTutorialImage = AddImage(ring, Color(1.0f, 0.95f, 0.6f, 0.2f), false);
    controller->target = frame;

    RectTransform* box = RectTransform::Create("TextBox", root, false);
    box->Place({0.5f, 0.5f}, {900, 220});
    AddImage(box, Color(0.1f, 0.12f, 0.2f, 0.92f), false);
    // The text fills the box, so the controller gets both: the box to move or switch, the text to
    // write in.
    RectTransform* textNode = Stretched("Text", box);
    auto* text = textNode->gameObject()->AddComponent<Text>();
    text->raycastTarget = false;
    text->fontSize = 44;
    text->overflow = TextOverflow::Wrap;
    controller->tutorialDetail = text;
    controller->tutorialDetailPos = box;
    controller->groupTutDetail = box->gameObject();

    // The hand is two nodes: a parent without size that marks a point, and the picture hanging
    // from it. Each can then be moved or animated without disturbing the other.
    RectTransform* hand = RectTransform::Create("Hand", root, false);
    hand->Place({0.5f, 0.5f}, {0, 0});
    RectTransform* picture = RectTransform::Create("HandPicture", hand);
    picture->Place({0.5f, 0.5f}, {120, 140}, {}, {0.2f, 0.9f});
    AddImage(picture, Color(1, 0.85f, 0.7f, 1), false, "tutorial_hand");
    controller->handTutTransform = hand;
    controller->handTutCastAniTransform = picture;

    // A tap anywhere goes on.
    RectTransform* cont = Stretched("ContinueButton", root);
    // Fully transparent but taking touches, which makes the whole panel the button. With nothing
    // to see, the button needs no transition either.
    Image* contImage = AddImage(cont, Color(0, 0, 0, 0), true);
    auto* button = cont->gameObject()->AddComponent<Button>();
    button->targetGraphic = contImage;
    button->transition = SelectableTransition::None;
    RectTransform* label = RectTransform::Create("Label", cont);
    label->Place({0.5f, 0}, {800, 80}, {0, 420});
    auto* labelText = label->gameObject()->AddComponent<Text>();
    labelText->raycastTarget = false;
    labelText->fontSize = 40;
    labelText->SetWordId("Tutorial_TapToContinue");
    // The listener captures a Ref and tests it at the click, so a click that comes after the
    // controller has gone does nothing.
    Ref<TutorialController> self(controller);
    button->onClick.AddListener([self] {
        if (self) self->OnContinueTutorialClicked();
    });
    // Starts switched off: as it covers the whole panel, it would otherwise catch the presses of
    // steps that want the highlighted node pressed.
    cont->gameObject()->SetActive(false);
    controller->continueTutBtn = cont->gameObject();

    // The same kind of transparent, full-size image, but without a button: a touch stops here and
    // reports nothing.
    RectTransform* blocker = Stretched("Blocker", root);
    AddImage(blocker, Color(0, 0, 0, 0), true);
    blocker->gameObject()->SetActive(false);
    controller->blockWaitTutLoading = blocker->gameObject();

    // Switched on after the controller has all its references, so that code run on activation
    // finds them set.
    root->gameObject()->SetActive(true);
    // A canvas without a UIMainManager is accepted; the panel then just goes unregistered there.
    if (auto* manager = canvas->GetComponent<UIMainManager>()) manager->tutorialPanel = controller;
    // Last, so that a request arriving through a hook meets a finished controller.
    InstallHooks();
    return controller;
}

}  // namespace rh
