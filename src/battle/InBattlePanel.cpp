/*
 * Lays out the level display and switches it between a kill phase and a boss phase. Create builds
 * the nodes once; SetNormalLevelInfo resets everything for a new level and SetBossLevel changes to
 * the boss timer. Both set isBossFight, which decides whether SetLevelTime writes to the level or
 * the boss bar and text. They also store the limits its bar fraction is divided by, so one of them
 * has to run before the countdown ticks arrive. Widgets are held as Ref and checked before use.
 */
#include "battle/InBattlePanel.h"

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "services/TrackingManager.h"
#include "shell/GameManager.h"
#include "shell/PanelNodes.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/WordFormat.h"

namespace rh {

namespace {

constexpr const char* BOSS_TUTORIAL = "UseSummonBossFirstTime";
const Color WARNING_COLOR{1, 0, 0, 1};
const Color FLASH_COLOR{0, 1, 0, 1};

std::string Seconds(int value) {
    return std::to_string(value) + "s";
}

// A timer group: its bar and its "{0}s" text.
RectTransform* TimerGroup(const char* name, RectTransform* parent, Color fill, Ref<Slider>& bar, Ref<Text>& text) {
    RectTransform* group = PanelNodes::Node(name, parent, {0.5f, 1}, {700, 70}, {0, -300});
    bar = PanelNodes::Bar("TimeSlider", group, {0.5f, 0.5f}, {560, 40}, {-60, 0}, fill);
    text = PanelNodes::Label("Time", group, {1, 0.5f}, {140, 70}, {0, 0}, 44);
    return group;
}

}  // namespace

InBattlePanel* InBattlePanel::Create(RectTransform* canvas, int sortingOrder) {
    UIPanel* element = PanelNodes::Overlay("InBattlePanel", canvas, sortingOrder);
    RectTransform* root = element->rectTransform();
    auto* ui = root->gameObject()->AddComponent<InBattlePanel>();
    ui->uiPanel = element;

    ui->stageNameText = PanelNodes::Label("StageName", root, {0.5f, 1}, {800, 80}, {0, -150}, 56);
    ui->enemyCountText = PanelNodes::Label("EnemyCount", root, {0.5f, 1}, {400, 70}, {0, -225}, 48);
    ui->levelCountDownGroup =
        TimerGroup("LevelCountDown", root, Color(0.2f, 0.8f, 0.3f, 1), ui->stageTimeSlider, ui->stageTimeText)
            ->gameObject();
    ui->bossCountDownGroup =
        TimerGroup("BossCountDown", root, Color(0.9f, 0.2f, 0.2f, 1), ui->bossFightTimeSlider, ui->bossFightTimeText)
            ->gameObject();
    // Both timer groups and the boss-fight button sit at the same spot, {0, -300}, so the setters
    // toggle them to avoid overlap.
    ui->bossCountDownGroup->SetActive(false);

    ui->BossFightBut = PanelNodes::MakeButton("BossFightButton", root, {0.5f, 1}, {420, 130}, {0, -300},
                                              Color(0.85f, 0.2f, 0.15f, 1), "Btn_FightBoss");
    ui->BossFightBut->gameObject()->SetActive(false);
    // The listener captures a Ref and tests it, so a click arriving after the panel is gone does
    // nothing.
    Ref<InBattlePanel> self(ui);
    ui->BossFightBut->onClick.AddListener([self] {
        if (self) self->OnBossFightClicked();
    });

    RectTransform* warningNode = RectTransform::Create("BossWarning", root, false);
    warningNode->Place({0.5f, 0.5f}, {1080, 220}, {0, 300});
    Image* band = warningNode->gameObject()->AddComponent<Image>();
    band->color = Color(0.6f, 0, 0, 0.7f);
    // The band is only decoration, so it must not take taps meant for the controls.
    band->raycastTarget = false;
    Canvas::AddLayer(warningNode, sortingOrder + 1);
    auto* warningElement = warningNode->gameObject()->AddComponent<UIPanel>();
    warningElement->inAnimations.fade.enabled = true;
    warningElement->inAnimations.fade.duration = PanelNodes::POPUP_FADE_SECONDS;
    warningElement->outAnimations.fade.enabled = true;
    warningElement->outAnimations.fade.duration = PanelNodes::POPUP_FADE_SECONDS;
    warningElement->startHidden = true;
    // The fades and startHidden are set before this activation, so they are in place when the node
    // goes active.
    warningNode->gameObject()->SetActive(true);
    auto* warning = warningNode->gameObject()->AddComponent<BaseUI>();
    warning->uiPanel = warningElement;
    PanelNodes::Label("Text", warningNode, {0.5f, 0.5f}, {1000, 200}, {}, 80, {}, "Text_BossWarning");
    ui->bossWarning = warning;
    return ui;
}

void InBattlePanel::Start() {
    BaseUI::Start();
    // Takes the current revision as the baseline, so the first Update sees no false change against
    // the initial -1.
    languageRevision_ = Localization::Revision();
}

void InBattlePanel::Update() {
    // A change of language or of the word tables rewrites the formatted title.
    if (Localization::Revision() != languageRevision_) {
        languageRevision_ = Localization::Revision();
        // curStage stays 0 until a level is set, and until then there is no title to rewrite.
        if (curStage > 0) WriteTitle();
    }
}

void InBattlePanel::OnDestroy() {
    bossWarningSequence_.Kill();
    blink_.Kill();
    countColor_.Kill();
    countScale_.Kill();
}

void InBattlePanel::WriteTitle() {
    if (Text* t = stageNameText.Get()) t->SetText(WordFormat::Format(stageInfoId, {curStage, curLevel}));
}

// One blink_ handle serves both timer texts. The colour is set after the kill, so the text ends
// white whatever shade the blink had reached.
void InBattlePanel::StopTimeTweens(Text* text) {
    blink_.Kill(true);
    blink_ = {};
    if (text) text->color = Color::white();
}

void InBattlePanel::StopBossWarning() {
    // Killing the sequence also drops its pending Hide callback, so a banner still on screen has
    // to be hidden here.
    bossWarningSequence_.Kill();
    if (BaseUI* warning = bossWarning.Get(); warning && warning->IsVisible()) warning->Hide();
}

void InBattlePanel::SetNormalLevelInfo(int stage, int level, const LevelData& data, bool isTimeLimited) {
    curStage = stage;
    curLevel = level;
    if (GameObject* g = levelCountDownGroup.Get()) g->SetActive(isTimeLimited);
    if (Button* b = BossFightBut.Get()) b->gameObject()->SetActive(!isTimeLimited);
    if (!isTimeLimited) {
        const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
        // Until the profile marks this step complete, each level without a time limit starts the
        // tutorial again.
        if (tutorial && !tutorial->isCompleteClickFightBoss) {
            ScreenHooks::CloseOtherPopups();
            ScreenHooks::StartTutorial(BOSS_TUTORIAL);
        }
    }
    if (GameObject* g = bossCountDownGroup.Get()) g->SetActive(false);
    // Keeps the kill target and time limit that SetEnemyCount and SetLevelTime read later.
    levelData = data;
    WriteTitle();
    if (Text* t = enemyCountText.Get()) t->SetText("0/" + std::to_string(data.targetEnemyKill));
    if (Text* t = stageTimeText.Get()) t->SetText(Seconds(static_cast<int>(data.timeOut)));
    StopTimeTweens(stageTimeText.Get());
    if (Slider* s = stageTimeSlider.Get()) s->SetValue(1.0f, false);
    isBossFight = false;
    // Clearing the flag lets the blink start again in the new countdown.
    isTimeWarning = false;
    StopBossWarning();
}

void InBattlePanel::SetBossLevel(int limitTime) {
    if (Button* b = BossFightBut.Get()) b->gameObject()->SetActive(false);
    if (GameObject* g = levelCountDownGroup.Get()) g->SetActive(false);
    if (GameObject* g = bossCountDownGroup.Get()) g->SetActive(true);
    bossTimeLimit = limitTime;
    if (Text* t = bossFightTimeText.Get()) t->SetText(Seconds(limitTime));
    StopTimeTweens(bossFightTimeText.Get());
    // StopTimeTweens whitens only the text it is given, yet the blink it killed may have been
    // running on the level timer.
    if (Text* t = stageTimeText.Get()) t->color = Color::white();
    if (Slider* s = bossFightTimeSlider.Get()) s->SetValue(1.0f, false);
    isBossFight = true;
    isTimeWarning = false;
    // An older sequence would hide the new banner early: with a 2 second display, a second call
    // 1.5 seconds after the first would lose its banner after 0.5 seconds.
    bossWarningSequence_.Kill();
    if (BaseUI* warning = bossWarning.Get()) {
        warning->Show();
        Ref<BaseUI> w(warning);
        bossWarningSequence_ = Tween::NewSequence();
        bossWarningSequence_.AppendInterval(showBossWarningTime).AppendCallback([w] {
            if (w) w->Hide();
        });
        bossWarningSequence_.SetLink(LifeToken());
    }
}

void InBattlePanel::SetLevelTime(int currentTime) {
    Text* text = nullptr;
    if (isBossFight) {
        text = bossFightTimeText.Get();
        // The bar shows the share of time left: 15 seconds of a 60 second limit gives 0.25. A
        // limit of zero gives an empty bar instead of a division by zero.
        if (Slider* s = bossFightTimeSlider.Get())
            s->SetValue(bossTimeLimit > 0 ? static_cast<float>(currentTime) / static_cast<float>(bossTimeLimit) : 0.0f,
                        false);
    } else {
        text = stageTimeText.Get();
        if (Slider* s = stageTimeSlider.Get())
            s->SetValue(levelData.timeOut > 0 ? static_cast<float>(currentTime) / levelData.timeOut : 0.0f, false);
    }
    if (text) text->SetText(Seconds(currentTime));
    // Testing with <= still catches the warning if the exact second is skipped, and the flag keeps
    // later ticks from stacking more blinks. The blink loops without end, so it runs until
    // StopTimeTweens or the panel's end.
    if (currentTime <= TIME_WARNING_SECONDS && !isTimeWarning) {
        isTimeWarning = true;
        if (text) {
            Ref<Text> t(text);
            blink_ = Tween::To([t] { return t ? t->color : Color::white(); },
                               [t](Color c) {
                                   if (t) t->color = c;
                               },
                               WARNING_COLOR, BLINK_SECONDS)
                         .SetLoops(-1, LoopType::Yoyo)
                         .SetLink(LifeToken());
        }
    }
}

void InBattlePanel::SetEnemyCount(int count) {
    Text* text = enemyCountText.Get();
    if (!text) return;
    text->SetText(std::to_string(count) + "/" + std::to_string(levelData.targetEnemyKill));
    // A flash lasts 0.2 seconds, 0.1 out and 0.1 back, so quick kills can overlap it. Finishing
    // the old one first lets the new one start from the resting colour and size; otherwise the
    // text could drift greener and larger.
    countColor_.Complete();
    countScale_.Complete();
    Ref<Text> t(text);
    countColor_ = Tween::To([t] { return t ? t->color : Color::white(); },
                            [t](Color c) {
                                if (t) t->color = c;
                            },
                            FLASH_COLOR, COUNT_FLASH_SECONDS)
                      .SetLoops(2, LoopType::Yoyo)
                      .SetLink(LifeToken());
    countScale_ = Tween::To(
                      [t] {
                          return t ? t->transform().localScale() : Vector3{1, 1, 1};
                      },
                      [t](Vector3 s) {
                          if (t) t->transform().SetLocalScale(s);
                      },
                      Vector3{1.2f, 1.2f, 1}, COUNT_FLASH_SECONDS)
                      .SetLoops(2, LoopType::Yoyo)
                      .SetLink(LifeToken());
}

void InBattlePanel::OnBossFightClicked() {
    // Without a controller no boss level starts, but the click is still tracked and the button
    // hidden.
    if (GameController* controller = GameController::ExistingInstance()) controller->StartBossLevel();
    TrackingManager::TrackEvent("click_fight_boss", "level", std::to_string(curStage) + "-" + std::to_string(curLevel));
    if (Button* b = BossFightBut.Get()) b->gameObject()->SetActive(false);
    // The trigger is reported only while this tutorial is the one running.
    if (ScreenHooks::RunningTutorial() == BOSS_TUTORIAL) {
        // Reported to the tutorial engine as its ClickFightBoss trigger once the engine exists.
        ScreenHooks::ReportTutorialTrigger("ClickFightBoss");
    }
}

}  // namespace rh
