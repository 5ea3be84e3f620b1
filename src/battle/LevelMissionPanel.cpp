/*
 * Lays out the level-start pop-up and runs its short life. SetInfosAndShow fills the goal rows,
 * shows the panel and starts the delay that hides it again; the start of the closing animation
 * then decides whether the booster offer opens. A listener registered in Awake follows the tabs,
 * and Update follows language changes.
 */
#include "battle/LevelMissionPanel.h"

#include "battle/BoosterManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/ui/TabChangedEvent.h"
#include "framework/ui/UIPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MainTabs.h"
#include "shell/PanelNodes.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/WordFormat.h"

namespace rh {

namespace {

// Builds one goal row: the caption comes from a word id, while the value label starts without text
// and is handed back through `value` for SetInfosAndShow to fill. The returned row is what gets
// switched on or off.
RectTransform* Goal(const char* name, RectTransform* parent, float y, const char* wordId, Ref<Text>& value) {
    RectTransform* group = PanelNodes::Node(name, parent, {0.5f, 1}, {700, 90}, {0, y});
    PanelNodes::Label("Label", group, {0, 0.5f}, {460, 90}, {20, 0}, 44, {}, wordId);
    value = PanelNodes::Label("Value", group, {1, 0.5f}, {220, 90}, {-20, 0}, 48);
    return group;
}

}  // namespace

LevelMissionPanel* LevelMissionPanel::Create(RectTransform* canvas, int sortingOrder) {
    // Shown over the battle without holding it up: the pop-up takes no touches.
    UIPanel* element = PanelNodes::Popup("LevelMissionPanel", canvas, sortingOrder, false);
    RectTransform* root = element->rectTransform();
    auto* ui = root->gameObject()->AddComponent<LevelMissionPanel>();
    ui->uiPanel = element;
    Image* frame =
        PanelNodes::Picture("Frame", root, {0.5f, 0.5f}, {760, 520}, {0, 200}, Color(0.1f, 0.12f, 0.2f, 0.9f));
    frame->raycastTarget = false;
    RectTransform* f = frame->rectTransform();
    ui->titleTxt = PanelNodes::Label("Title", f, {0.5f, 1}, {700, 100}, {0, -20}, 60);
    ui->groupKillZombie =
        Goal("GroupKillZombie", f, -140, "Text_GoalKillZombie", ui->killZombieValueText)->gameObject();
    ui->groupTimeLimit = Goal("GroupTimeLimit", f, -240, "Text_GoalTimeLimit", ui->timeGoalValueText)->gameObject();
    ui->groupKillBoss = Goal("GroupKillBoss", f, -340, "Text_GoalKillBoss", ui->killBossValueText)->gameObject();
    return ui;
}

void LevelMissionPanel::WriteTitle() {
    // Works from the stored stage and level, so the title can be written again at any time without
    // the caller's arguments.
    if (Text* t = titleTxt.Get()) t->SetText(WordFormat::Format(missionId, {curStage, curLevel}));
}

void LevelMissionPanel::Awake() {
    BaseUI::Awake();
    // Levels start while the player looks at a page too: the pop-up would lie over the page's buttons.
    EventManager::Instance().AddListener<TabChangedEvent>(this, [this](TabChangedEvent& e) {
        // The event names its tab bar; changes in a bar other than the main one are ignored.
        if (e.tabName == main_tabs::BAR_NAME) DrawOverTab(e.current);
    });
}

void LevelMissionPanel::DrawOverTab(int tabIndex) {
    // Only the canvas is switched, not the game object, so the hide delay and the language check
    // go on meanwhile.
    if (Canvas* layer = GetComponent<Canvas>()) layer->SetEnabled(tabIndex == main_tabs::BATTLE);
}

void LevelMissionPanel::Update() {
    if (Localization::Revision() != languageRevision_) {
        languageRevision_ = Localization::Revision();
        // curStage is 0 until a level has been set, and there is no title to translate before
        // that.
        if (curStage > 0) WriteTitle();
    }
}

void LevelMissionPanel::OnDestroy() {
    // The tab listener captures `this`, so it must not outlive the panel.
    EventManager::Instance().RemoveAllListeners(this);
    waitToHide_.Kill();
}

void LevelMissionPanel::SetInfosAndShow(int stage, int level, int targetEnemy, float timeOut, bool isBossLevel) {
    curStage = stage;
    curLevel = level;
    WriteTitle();
    // A target of 30 reads "30/30"; for -1 the row is hidden and its old text left alone.
    if (GameObject* g = groupKillZombie.Get()) g->SetActive(targetEnemy != -1);
    if (Text* t = killZombieValueText.Get(); t && targetEnemy != -1)
        t->SetText(std::to_string(targetEnemy) + "/" + std::to_string(targetEnemy));
    // The cast drops the fraction, so a limit of 90.5 reads "90s".
    if (GameObject* g = groupTimeLimit.Get()) g->SetActive(timeOut != -1.0f);
    if (Text* t = timeGoalValueText.Get(); t && timeOut != -1.0f)
        t->SetText(std::to_string(static_cast<int>(timeOut)) + "s");
    if (GameObject* g = groupKillBoss.Get()) g->SetActive(isBossLevel);
    if (Text* t = killBossValueText.Get(); t && isBossLevel) t->SetText("1/1");
    // Tab events come only on a change, so the tab already open has to be applied at each show.
    DrawOverTab(main_tabs::Current());
    Show();
    // If a level starts while the last pop-up is still up, the old delay would hide the new one
    // too early.
    waitToHide_.Kill();
    Ref<LevelMissionPanel> self(this);
    waitToHide_ = Tween::DelayedCall(waitToHideTime, [self] {
                      if (self) self->Hide();
                  }).SetLink(LifeToken());
}

void LevelMissionPanel::OnOutAnimationStart() {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!player || !config || !player->requireShowOfferBooster || !config->offerEndBattleBooster) return;
    ServiceManager* services = ServiceManager::ExistingInstance();
    const bool attackRunning =
        services && services->BoosterManager && services->BoosterManager->IsBoosterRunning(BoosterType::BonusAttack);
    // The request stays set, so a later closing can make the offer once the attack booster has run
    // out.
    if (attackRunning) return;
    // Cleared before the callback runs, so one request leads to one offer.
    player->requireShowOfferBooster = false;
    if (showBoosterOffer)
        showBoosterOffer();
    else
        Log::Info("Booster offer due after the mission pop-up");
}

}  // namespace rh
