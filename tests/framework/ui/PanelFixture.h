#pragma once
// A canvas with a panel manager and its authored background, and panels made under it: each a UIPanel with a
// BaseUI that counts its animation hooks, fading in and out over 0.3 s.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/UIManagerSingleton.h"
#include "framework/ui/UIPanel.h"
#include "support/UiFixture.h"

namespace rh::test {

class TestUiManager : public UIManagerSingleton<TestUiManager> {};

class CountingPanel : public BaseUI {
public:
    int inStarts = 0, inFinishes = 0, outStarts = 0, outFinishes = 0;
    void OnInAnimationStart() override { ++inStarts; }
    void OnInAnimationFinish() override { ++inFinishes; }
    void OnOutAnimationStart() override { ++outStarts; }
    void OnOutAnimationFinish() override { ++outFinishes; }
};

inline Anim Fade(AnimationType type, float duration = 0.3f, float delay = 0.0f) {
    Anim a(type);
    a.fade.enabled = true;
    a.fade.duration = duration;
    a.fade.startDelay = delay;
    a.fade.alpha = 0;
    a.fade.ease = Ease::Linear;
    return a;
}

class PanelFixture : public UiFixture {
protected:
    // Builds the manager; `authoredBackground` gives it its background.
    TestUiManager* MakeManager(bool authoredBackground = true) {
        RectTransform* node = RectTransform::Create("UIManager", root, false);
        node->Stretch();
        auto* m = node->gameObject()->AddComponent<TestUiManager>();
        if (authoredBackground) m->background = UIBackground::Create(&node->transform(), Color(0, 0, 0, 0.6f));
        node->gameObject()->SetActive(true);
        return m;
    }

    // A panel under `parent` (the manager's node when null), visible unless `startHidden`.
    CountingPanel* MakePanel(const std::string& name, int priority, int sortingOrder = 10, Transform* parent = nullptr,
                             bool startHidden = true) {
        if (!parent) parent = &Ui::Find("Canvas/UIManager")->transform();
        RectTransform* rect = RectTransform::CreateUnder(name, parent, false);
        rect->Place({0.5f, 0.5f}, {600, 800});
        GameObject* go = rect->gameObject();
        go->AddComponent<Image>();
        Canvas::AddLayer(rect, sortingOrder);
        auto* panel = go->AddComponent<UIPanel>();
        panel->inAnimations = Fade(AnimationType::In);
        panel->outAnimations = Fade(AnimationType::Out);
        panel->startHidden = startHidden;
        panel->useBackground = true;
        auto* ui = go->AddComponent<CountingPanel>();
        ui->usePriority = true;
        ui->priority = priority;
        go->SetActive(true);
        Frame();  // starts: hidden panels hide at once
        return ui;
    }

    static bool Shown(const BaseUI* ui) { return ui->IsVisible(); }
    static Canvas* CanvasOf(const BaseUI* ui) { return ui->GetComponent<Canvas>(); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace rh::test
