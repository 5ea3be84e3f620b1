/*
 * Builds the chain quest strip and the daily missions pop-up in code and keeps them in step with
 * the quest state. BuildQuestScreens creates both under the scene's root canvas and hooks the
 * pop-up to the right column's button and the main manager's closer. From then on, game events
 * make the panels read QuestManager again and redraw; the quest progress itself stays with the
 * manager. Claims go from a button through the panel to the manager, and daily rows that need an
 * ad claim in the ad's callback.
 */
#include "liveops/quests/QuestScreens.h"

#include <algorithm>
#include <charconv>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/TabChangedEvent.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "liveops/QuestManager.h"
#include "liveops/quests/QuestProfile.h"
#include "minigames/camp/SurvivalCampController.h"
#include "progression/UpgradeEvents.h"
#include "progression/UpgradeTrainPanel.h"
#include "services/AdManager.h"
#include "services/TrackingManager.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/LanguagePanel.h"
#include "shell/MainScreen.h"
#include "shell/PlayerProfile.h"
#include "shell/PopupBuilder.h"
#include "shell/RightPanel.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// The pop-up's layer order is above the strip's, so the open daily missions cover the strip.
constexpr int POPUP_ORDER = 20;
constexpr int STRIP_ORDER = 5;
constexpr const char* ADS_PLACEMENT = "daily_mission_claim_reward";
using namespace popup_ui::palette;

// Looked up at each use and null while the services or the quest manager do not exist, so every
// caller checks the result.
QuestManager* Quests() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->QuestManager.get() : nullptr;
}

// Reads the leading number and ignores what follows it. Text that does not start with a number, or
// holds one too large for long long, gives 0.
long long ToWhole(const std::string& text) {
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() ? v : 0;
}

// Leaves an object alone when it is already in the wanted state, so repeated refreshes do not
// switch it again; null is ignored.
void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

// A stage goal such as "2-5" is no count, so it is shown alone and only its colour tells whether
// it is reached. For counts, goal 10 with progress 4 shows 4/10 with the 4 in red, and a completed
// quest with progress 14 shows 10/10 in green.
std::string QuestGoalText(QuestType type, const std::string& goal, const std::string& progress, bool completed) {
    if (type == QuestType::ClearStage) return fmt::format("<color={}>{}</color>", completed ? "green" : "red", goal);
    const long long g = ToWhole(goal);
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    const long long c = std::clamp(ToWhole(progress), 0LL, std::max(0LL, g));
    if (completed) return fmt::format("(<color=green>{}/{}</color>)", c, g);
    return fmt::format("(<color=red>{}</color>/{})", c, g);
}

// Replaces the first "{0}" of the translated text with the goal; a translation without the mark is
// shown unchanged.
std::string QuestDescription(const std::string& wordId, const std::string& goal) {
    std::string text = Localization::Get(wordId);
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, goal);
    return text;
}

// ---- chain quest strip ----

void ChainQuestPanel::Awake() {
    if (Button* b = claimBtn.Get()) b->onClick.AddListener([this] { OnClaimClicked(); });
    EventManager::Instance().AddListener<QuestEvent>(this, [this](QuestEvent&) { Refresh(); });
    EventManager::Instance().AddListener<NextLevelEvent>(this, [this](NextLevelEvent&) { Refresh(); });
    EventManager::Instance().AddListener<TabChangedEvent>(this, [this](TabChangedEvent& e) {
        // Other tab bars can send this event too; only the main bar's tab decides where the strip
        // stands.
        if (e.tabName == main_tabs::BAR_NAME) {
            currentTab_ = e.current;
            PlaceForTab(e.current);
        }
    });
    // Only the normal run shows the strip: every side mode and mini-game hides it.
    EventManager::Instance().AddListener<GameModeChangeEvent>(this, [this](GameModeChangeEvent& e) {
        normalMode_ = e.gameMode == GameMode::Normal;
        PlaceForTab(currentTab_);
        Refresh();
    });
    EventManager::Instance().AddListener<LanguageChangeEvent>(this, [this](LanguageChangeEvent&) { Refresh(); });
    // The upgrade buttons' offer rows came or went: over the battle view the strip moves with them.
    EventManager::Instance().AddListener<UpgradeGroupHeightChangeEvent>(this, [this](UpgradeGroupHeightChangeEvent& e) {
        // The height is stored on whatever tab is open, but the strip moves only on the battle
        // tab; elsewhere it is placed from the page's bottom edge.
        upgradeGroupHeight_ = e.bonusHeight;
        if (currentTab_ == main_tabs::BATTLE) PlaceOverBattle();
    });
    // The island button's mark: the camp has islands that want the player.
    EventManager::Instance().AddListener<SurvivalCampNotifyEvent>(this, [this](SurvivalCampNotifyEvent& e) {
        // The mark follows the event's list directly: an empty list hides it.
        if (GameObject* mark = campNotice.Get()) mark->SetActive(!e.CachedIslandIndexThatHaveNotify.empty());
    });
}

// The battle tab anchors the strip to the top of the canvas, every other tab to the bottom. Both
// branches set anchor, pivot and position together, so switching tabs leaves nothing behind from
// the previous placement.
void ChainQuestPanel::PlaceForTab(int tabIndex) {
    if (tabIndex == main_tabs::BATTLE) {
        // The height as the panel has it now (a tab change is rare; the height changes with every gold change and
        // comes by its event).
        if (UpgradeTrainPanel* upgrades = SceneManager::FindObjectOfType<UpgradeTrainPanel>(true))
            upgradeGroupHeight_ = upgrades->GetMaxHeight();
        PlaceOverBattle();
        return;
    }
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // The pages fill the screen between the bars; the bottom one's top is the page's bottom edge.
    float pageBottom = 0.0f;
    const UIMainManager* ui = UIMainManager::ExistingInstance();
    const TabsUI* tabs = ui ? ui->mainTabs.Get() : nullptr;
    // The tab index is checked against the page list before it is used. With no such page the
    // bottom edge stays 0 and the strip stands PAGE_LIFT above the bottom of its parent.
    const BaseUI* page = tabs && tabIndex >= 0 && tabIndex < static_cast<int>(tabs->Contents().size())
                             ? tabs->Contents()[static_cast<size_t>(tabIndex)].Get()
                             : nullptr;
    if (const RectTransform* pageRect = page ? page->GetComponent<RectTransform>() : nullptr)
        pageBottom = pageRect->offsetMin().y;
    rect->Place({0.5f, 0}, rect->sizeDelta, {0, pageBottom + PAGE_LIFT}, {0.5f, 0});
}

// Uses the stored height and does not search for the upgrade panel, which keeps it cheap enough to
// run at each height event.
void ChainQuestPanel::PlaceOverBattle() {
    if (RectTransform* rect = GetComponent<RectTransform>())
        rect->Place({0.5f, 1}, rect->sizeDelta, {0, BATTLE_VIEW_Y + upgradeGroupHeight_}, {0.5f, 1});
}

// The listeners last from Awake to OnDestroy, so enabling adds none and only redraws.
void ChainQuestPanel::OnEnable() {
    Refresh();
}

// The listeners hold a raw pointer to this panel; one left registered would be called on a
// destroyed object.
void ChainQuestPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

// Reads everything from the manager afresh, so any event can call it in any order. Hiding switches
// off the content node and not the panel's own object.
void ChainQuestPanel::Refresh() {
    QuestManager* quests = Quests();
    const GameConfig* config = GameManager::Data<GameConfig>();
    const RawChainQuest quest = quests ? quests->GetCurrentChainQuest() : RawChainQuest{};
    // All conditions must hold: normal mode, a quest manager, a loaded config with the chain
    // switched on, and a real quest. Below the early return, quests and config are therefore known
    // to be non-null.
    const bool shown =
        normalMode_ && quests && config && config->enableChainQuestFunction && quest.QuestType != QuestType::NullQuest;
    SetShown(content.Get(), shown);
    if (!shown) {
        // The island button hangs on the root beside the content node, so hiding the content does
        // not hide it.
        if (Button* b = goToIslandBtn.Get()) b->gameObject()->SetActive(false);
        return;
    }
    const bool completed = quests->IsCurrentChainQuestCompleted();
    if (Text* t = descriptionTxt.Get()) t->SetText(QuestDescription(quest.DesLocalizeKey, quest.Value));
    if (Text* t = progressTxt.Get())
        t->SetText(QuestGoalText(quest.QuestType, quest.Value,
                                 quests->GetChainQuestProgress(quest.QuestType, quest.CanAccumulate), completed));
    if (Button* b = claimBtn.Get()) b->SetInteractable(completed);
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameController* battle = GameController::ExistingInstance();
    // An unlock stage of 0 or less keeps the button hidden. With an unlock stage of 5, a player at
    // stage 4 does not see it and one at stage 5 does. The battle's own mode is asked as well, and
    // having no battle counts as normal.
    const bool island = config->stageUnlockSurvivalCamp > 0 && player &&
                        player->currentGameStage >= config->stageUnlockSurvivalCamp &&
                        (!battle || battle->gameMode == GameMode::Normal);
    if (Button* b = goToIslandBtn.Get()) b->gameObject()->SetActive(island);
}

void ChainQuestPanel::OnGoToIslandClicked() {
    GameController* battle = GameController::ExistingInstance();
    // The cast also gives null when the controller is missing or of another type, so one check
    // covers each case.
    auto* camp = battle ? dynamic_cast<SurvivalCampController*>(battle->survivalCampController) : nullptr;
    if (!camp) {
        Log::Warning("Chain quest: there is no Survival Camp to go to");
        return;
    }
    camp->LoadGameMode();
    // The tutorial hears of the opening only while its own island lesson is running, and only
    // after the camp was told to load.
    if (ScreenHooks::RunningTutorial() == "FirstTimeSurvivalIsland")
        DoingTutorialEvent::Trigger(EventTutorialTrigger::OpenSurvivalCamp);
}

void ChainQuestPanel::OnClaimClicked() {
    QuestManager* quests = Quests();
    // The manager decides whether the claim counts; a refused one is neither tracked nor redrawn.
    if (!quests || !quests->ClaimChainQuest(true)) return;
    // Read after the claim, so the manager's count is the one that follows it.
    TrackingManager::TrackEvent("chain_quest", "cleared_quest_id", quests->GetCompletedChainQuestCount());
    Refresh();
}

// ---- daily missions ----

void ItemDailyMission::Awake() {
    if (Button* b = claimBtn.Get()) b->onClick.AddListener([this] { OnClaimClicked(); });
    EventManager::Instance().AddListener<QuestEvent>(this, [this](QuestEvent& e) {
        // The row's data is read when the event arrives, not when the listener is added, because
        // the builder assigns it after adding the component.
        if (e.questType == data.QuestType) Refresh();
    });
}

void ItemDailyMission::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

// Sets texts and button from the manager's current answers. The button works only between
// completion and claim; afterwards it stays visible with the claimed label.
void ItemDailyMission::Refresh() {
    QuestManager* quests = Quests();
    if (!quests) return;
    const bool claimed = quests->IsDailyQuestClaimed(data);
    const bool completed = quests->IsDailyQuestCompleted(data);
    if (Text* t = descriptionTxt.Get()) t->SetText(QuestDescription(data.DesLocalizeKey, data.Value));
    if (Text* t = progressTxt.Get())
        t->SetText(QuestGoalText(data.QuestType, data.Value, quests->GetDailyQuestProgress(data.QuestType), completed));
    if (Button* b = claimBtn.Get()) b->SetInteractable(completed && !claimed);
    if (Text* t = claimTxt.Get()) {
        // Claimed comes first: a claimed ad mission shows "Text_Claimed" and no longer offers the
        // ad.
        t->SetText(Localization::Get(claimed ? "Text_Claimed" : (data.IsAdsQuest ? "Text_ClaimAds" : "Text_Claim")));
    }
}

// The state is checked again at the click, since the button shows only what the last refresh
// found.
void ItemDailyMission::OnClaimClicked() {
    QuestManager* quests = Quests();
    if (!quests || quests->IsDailyQuestClaimed(data) || !quests->IsDailyQuestCompleted(data)) return;
    // An ad may end after this row is destroyed. The weak pointer to alive_ expires with the row,
    // and the callback then returns before it touches any member.
    auto claim = [this, life = std::weak_ptr<bool>(alive_)] {
        if (life.expired()) return;
        if (QuestManager* q = Quests()) q->ClaimDailyQuest(data, true);
        Refresh();
    };
    if (!data.IsAdsQuest) {
        claim();
        return;
    }
    // The claim is handed over as the reward callback and is not run here; without an ad manager
    // the click claims nothing.
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(claim, nullptr, ADS_PLACEMENT);
}

// 3725 seconds give 01:02:05 and a negative value gives 00:00:00. Hours are not wrapped at 24, so
// 90000 seconds give 25:00:00.
std::string DailyMissionPanel::FormatCountdown(int seconds) {
    seconds = std::max(0, seconds);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void DailyMissionPanel::Awake() {
    BaseUI::Awake();
    if (Button* b = closeBtn.Get()) b->onClick.AddListener([this] { Hide(); });
    EventManager::Instance().AddListener<UpdateTimeUntilNextDay>(this, [this](UpdateTimeUntilNextDay& e) {
        if (Text* t = countdownTxt.Get()) t->SetText(FormatCountdown(e.timeRemaining));
    });
    // A new day during play: the rows take the fresh claims and progress at once.
    EventManager::Instance().AddListener<TodayMidnightEvent>(this, [this](TodayMidnightEvent&) { RefreshRows(); });
    EventManager::Instance().AddListener<NextLevelEvent>(this, [this](NextLevelEvent&) {
        // A hidden panel can skip this, because Show refreshes the rows before it opens.
        if (IsVisible()) RefreshRows();
    });
}

void DailyMissionPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

// The rows are brought up to date first, so the pop-up does not open with old progress.
void DailyMissionPanel::Show() {
    RefreshRows();
    BaseUI::Show();
}

// Adds a row for each mission of the current stage that has none yet, then refreshes all rows, old
// and new. Existing rows are kept, so repeated calls do not double them or their listeners.
// Without a quest manager or a rows parent nothing happens.
void DailyMissionPanel::RefreshRows() {
    QuestManager* quests = Quests();
    RectTransform* parent = rowsParent.Get();
    if (!quests || !parent) return;
    for (const RawDailyQuest& q : quests->GetDailyQuestsAtCurrentStage()) {
        // Rows are matched by mission id, so a second mission with the same id gets no row of its
        // own.
        const bool exists = std::any_of(rows.begin(), rows.end(), [&](const Ref<ItemDailyMission>& r) {
            return r.Get() && r.Get()->data.Id == q.Id;
        });
        if (exists) continue;
        using namespace main_screen;
        // New rows go below the existing ones: the first at -60, the second at -210, the third at
        // -360. With a height of 130 this leaves a gap of 20.
        const float y = -60.0f - 150.0f * static_cast<float>(rows.size());
        RectTransform* row = Node(std::to_string(q.Id), parent, {0.5f, 1}, {860, 130}, {0, y}, {0.5f, 1});
        row->gameObject()->AddComponent<Image>()->color = CARD;
        // The card is only a background and must not take touches; the claim button has its own
        // graphic.
        row->GetComponent<Image>()->raycastTarget = false;
        auto* item = row->gameObject()->AddComponent<ItemDailyMission>();
        // Set before the refresh loop below, which reads the mission's text, goal and type from
        // it.
        item->data = q;
        Text* desc = TextNode("Description", row, "", 34);
        desc->rectTransform()->Place({0, 0.5f}, {520, 60}, {20, 25}, {0, 0.5f});
        item->descriptionTxt = desc;
        Text* progress = TextNode("Progress", row, "", 32);
        progress->rectTransform()->Place({0, 0.5f}, {520, 50}, {20, -30}, {0, 0.5f});
        item->progressTxt = progress;
        Button* claim =
            ButtonNode("ClaimButton", row, q.IsAdsQuest ? ORANGE : GREEN, {1, 0.5f}, {240, 100}, {-20, 0}, {1, 0.5f});
        item->claimBtn = claim;
        item->claimTxt = TextNode("Label", claim->GetComponent<RectTransform>(), "", 34);
        // Wired after its references are set.
        claim->onClick.AddListener([item] { item->OnClaimClicked(); });
        rows.push_back(item);
    }
    for (auto& r : rows) {
        if (ItemDailyMission* item = r.Get()) item->Refresh();
    }
    if (Text* t = countdownTxt.Get()) {
        // Fills the countdown at once, so it does not stand empty until the next time event.
        ServiceManager* services = ServiceManager::ExistingInstance();
        if (services) t->SetText(FormatCountdown(services->GetToMidnightCountDownTime()));
    }
}

// ---- building ----

namespace {

// Looks only among the scene's root objects and needs both the name and the component, so nested
// canvases and other roots are passed over.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

// Builds the strip's nodes, then hands them to the panel and wires the buttons. The root carries
// the panel and the island button, and the content node carries what Refresh hides.
void BuildChainStrip(RectTransform* canvas) {
    using namespace main_screen;
    RectTransform* root =
        Node("ChainQuestPanel", canvas, {0.5f, 1}, {700, 120}, {0, ChainQuestPanel::BATTLE_VIEW_Y}, {0.5f, 1});
    // A layer of its own gives the strip a fixed order against the rest of the canvas.
    Canvas::AddLayer(root, STRIP_ORDER);
    auto* panel = root->gameObject()->AddComponent<ChainQuestPanel>();
    RectTransform* content = Node("Content", root, {0.5f, 0.5f}, {700, 120});
    Image* back = ImageNode("Back", content, Color(0, 0, 0, 0.55f), {0.5f, 0.5f}, {700, 120});
    back->raycastTarget = false;
    Text* desc = TextNode("Description", content, "", 30);
    desc->rectTransform()->Place({0, 0.5f}, {480, 50}, {16, 24}, {0, 0.5f});
    Text* progress = TextNode("Progress", content, "", 28);
    progress->rectTransform()->Place({0, 0.5f}, {480, 44}, {16, -28}, {0, 0.5f});
    Button* claim = ButtonNode("ClaimButton", content, GREEN, {1, 0.5f}, {180, 90}, {-14, 0}, {1, 0.5f});
    Text* label = TextNode("Label", claim->GetComponent<RectTransform>(), "", 30);
    // Set by word id, because Refresh does not write this label, unlike the description and
    // progress texts.
    label->SetWordId("Text_Claim");
    panel->content = content->gameObject();
    panel->descriptionTxt = desc;
    panel->progressTxt = progress;
    panel->claimBtn = claim;
    claim->onClick.AddListener([panel] { panel->OnClaimClicked(); });
    // Beside the strip's left end, so that it covers neither the upgrade buttons' offer rows under the strip
    // nor a page's buttons.
    Button* island = ButtonNode("GoToIslandButton", root, Color(0.3f, 0.6f, 0.85f, 1), {0, 0.5f},
                                ChainQuestPanel::ISLAND_BUTTON_SIZE, {-6, 0}, {1, 0.5f});
    TextNode("Label", island->GetComponent<RectTransform>(), "", 28)->SetWordId("Quest_GoToIsland");
    panel->goToIslandBtn = island;
    Image* mark = ImageNode("Noti", island->GetComponent<RectTransform>(), Color(0.95f, 0.2f, 0.2f, 1), {1, 1},
                            {30, 30}, {-4, -4}, {1, 1});
    // The mark overlaps the button's corner, so it must let touches through to the button.
    mark->raycastTarget = false;
    // Starts hidden and appears when a camp event reports islands to show.
    mark->gameObject()->SetActive(false);
    panel->campNotice = mark->gameObject();
    island->onClick.AddListener([panel] { panel->OnGoToIslandClicked(); });
    // Any refresh made before the references were set found nothing to fill, so the strip is drawn
    // once more here.
    panel->Refresh();
}

// Returns the panel so that the caller can connect the button that opens it and the closer. The
// mission rows are not built here; RefreshRows adds them under the rows node.
DailyMissionPanel* BuildDailyMissionPopup(RectTransform* canvas) {
    using namespace main_screen;
    RectTransform* root = RectTransform::Create("DailyMissionPanel", canvas, false);
    root->Stretch();
    Image* dim = root->gameObject()->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.65f);
    // The dim image covers the whole parent and takes touches, so the screen behind cannot be used
    // while the pop-up is open.
    dim->raycastTarget = true;
    Canvas::AddLayer(root, POPUP_ORDER);
    auto* ui = root->gameObject()->AddComponent<UIPanel>();
    // The pop-up is built when the scene's screens are set up, long before it is wanted, so it
    // starts hidden and fades in when shown.
    ui->startHidden = true;
    ui->inAnimations.fade.enabled = true;
    ui->inAnimations.fade.duration = 0.2f;
    ui->inAnimations.fade.alpha = 0.0f;
    ui->outAnimations.fade.enabled = true;
    ui->outAnimations.fade.duration = 0.2f;
    ui->outAnimations.fade.alpha = 0.0f;
    auto* panel = root->gameObject()->AddComponent<DailyMissionPanel>();
    Image* frame = ImageNode("Frame", root, WINDOW, {0.5f, 0.5f}, {940, 1300});
    frame->raycastTarget = true;
    RectTransform* f = frame->rectTransform();
    Text* title = TextNode("Title", f, "", 52);
    title->rectTransform()->Place({0.5f, 1}, {800, 80}, {0, -30}, {0.5f, 1});
    title->SetWordId("DailyMission_Title");
    Text* countdown = TextNode("Countdown", f, "", 34);
    countdown->rectTransform()->Place({0.5f, 1}, {800, 50}, {0, -115}, {0.5f, 1});
    RectTransform* rowsNode = Node("Rows", f, {0.5f, 1}, {900, 1000}, {0, -170}, {0.5f, 1});
    Button* close = ButtonNode("CloseButton", f, ORANGE, {1, 1}, {90, 90}, {-15, -15}, {1, 1});
    TextNode("Label", close->GetComponent<RectTransform>(), "x", 44);
    panel->rowsParent = rowsNode;
    panel->countdownTxt = countdown;
    panel->closeBtn = close;
    close->onClick.AddListener([panel] { panel->Hide(); });
    // Activated last, when the panel settings and references are in place.
    root->gameObject()->SetActive(true);
    return panel;
}

}  // namespace

// Needs the root canvas, and logs and builds nothing without it. A missing right column or main
// manager costs only its own connection; the strip and the pop-up still exist.
void BuildQuestScreens(Scene& scene) {
    RectTransform* canvas = RootCanvas(scene);
    if (!canvas) {
        Log::Error("Quest screens: the scene has no root canvas; no quest screens");
        return;
    }
    BuildChainStrip(canvas);
    DailyMissionPanel* daily = BuildDailyMissionPopup(canvas);
    Ref<DailyMissionPanel> ref(daily);
    if (RightPanel* column = canvas->gameObject()->GetComponentInChildren<RightPanel>(true)) {
        // The column keeps a Ref and not a raw pointer, and checks it at each press, so a
        // destroyed pop-up is not shown.
        column->showDailyMissionPanel = [ref] {
            if (DailyMissionPanel* p = ref.Get()) p->Show();
        };
        // The button no longer shows itself as coming soon.
        if (Button* button = column->dailyMissionIcon.Get()) {
            if (Image* image = button->GetComponent<Image>()) image->color = Color(0.25f, 0.6f, 0.85f, 1);
            for (Transform* child : button->transform().children()) {
                if (child->gameObject()->name() == "Lock") child->gameObject()->SetActive(false);
            }
        }
    } else {
        Log::Error("Quest screens: the canvas has no right column; nothing opens the daily missions");
    }
    if (auto* manager = canvas->GetComponent<UIMainManager>()) {
        manager->popupClosers.dailyMission = [ref] {
            // Hides only a visible pop-up, so asking to close it when it is not open does nothing.
            if (ref && ref->IsVisible()) ref->Hide();
        };
    }
}

}  // namespace rh
