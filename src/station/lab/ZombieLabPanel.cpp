/*
 * Draws the research tree and the chosen node's detail area from the saved profile and the table,
 * and turns button presses into requests to the lab manager. A press on a widget triggers an
 * event; the panel keeps the node's id and redraws through SetInfos, which ends in
 * SetChooseSkillNode, and a DNA change takes the same path. Countdown events refresh just the time
 * left and the finishing price. DNA or diamonds are taken here before the manager is asked to act.
 * The manager reaches the panel through its screen pointer, set in Awake and Start and cleared in
 * OnDestroy.
 */
#include "station/lab/ZombieLabPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/utils/NumberConverter.h"
#include "services/TrackingManager.h"
#include "shell/AdRequests.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/ShineEffect.h"
#include "shell/SpriteCollection.h"
#include "station/lab/ZombieLabData.h"
#include "station/lab/ZombieLabProfile.h"

namespace rh {

namespace {

using Status = ZombieLabNodeSkillStatus;

// Colour of a price the player cannot pay; a payable one is white.
const Color RED{1, 0, 0, 1};
const Color GREEN{0, 1, 0, 1};

// Null while there is no service manager or it holds no lab, so callers test the result before
// use.
ZombieLabManager* Lab() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->ZombieLabManager.get() : nullptr;
}
ZombieLabProfile* LabProfile() {
    return GameManager::Profile<ZombieLabProfile>();
}
const ZombieLabData* LabData() {
    return GameManager::Data<ZombieLabData>();
}
PlayerProfile* Player() {
    return GameManager::Profile<PlayerProfile>();
}

// Asks about the whole lab, not one node; false when there is no manager.
bool Running() {
    const ZombieLabManager* lab = Lab();
    return lab && lab->IsSkillNodeUpgradeRunning();
}

// Level 0 stands for a missing profile or an unknown id as well as for a node not yet researched.
int LevelOf(int id) {
    const ZombieLabProfile* profile = LabProfile();
    const SkillNodeSingleInfos* node = profile ? profile->Find(id) : nullptr;
    return node ? node->crLeve : 0;
}

// This and the setters below skip an empty reference, so a scene without that element leaves its
// part undrawn instead of failing.
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}
void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}
void SetColor(const Ref<Text>& text, Color color) {
    if (Text* t = text.Get()) t->color = color;
}
// A stat without a sprite keeps the icon's previous picture.
void SetIcon(const Ref<Image>& image, BonusStatsType stat) {
    Image* icon = image.Get();
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (!icon || !sprites) return;
    if (const std::string* sprite = sprites->GetIconBonusSprite(static_cast<int>(stat))) icon->sprite = *sprite;
}

// Adds a listener without removing earlier ones, so call it once per button, as the Awake methods
// do; a second call would run the handler twice per press.
template <class F>
void OnClick(const Ref<Button>& button, F&& handler) {
    if (Button* b = button.Get()) b->onClick.AddListener(std::forward<F>(handler));
}

}  // namespace

// ---- node widget ----

void ZombieLabSkillNode::Awake() {
    Ref<ZombieLabSkillNode> self(this);
    OnClick(ThisButton, [self] {
        if (self) self->OnThisSkillNodeIdClicked();
    });
}

// Draws the node and remembers the id and status. Both are stored first because CheckUpgradeAble
// below reads nodeSkillId, and later clicks and TryUnlock work from the stored pair.
void ZombieLabSkillNode::SetInfos(int id, ZombieLabNodeSkillStatus status) {
    nodeSkillId = id;
    nodeSkillStatus = status;
    // The dot takes the node's id only while its own is still 0; an id already set is kept.
    if (NotiNeuralPoint* dot = thisNoti.Get(); dot && dot->idThisPoint == 0) dot->idThisPoint = id;
    // Both effects stop on every draw and only the in-process case plays them again; otherwise a
    // node whose research has ended would go on shining.
    if (ShineEffect* fx = fxBgChoose.Get()) fx->Stop();
    if (ShineEffect* fx = fxBgNotChoose.Get()) fx->Stop();
    const bool running = Running();
    const ZombieLabData* data = LabData();
    const int max = data ? data->GetMaxLevel(id) : 0;
    bool able = status != Status::Lock;
    bool nextAble = status == Status::MaxLevel;
    bool dot = false;
    // While a research runs the button is off whatever the status, the researching node's own
    // included. ChooseFirstNode still selects that node because it calls the click handler
    // directly.
    bool pressable = status != Status::Lock && !running;
    std::string level;
    switch (status) {
        case Status::Lock:
            level = "Locked";
            break;
        case Status::Unlocked:
            level = fmt::format("{}/{}", LevelOf(id), max);
            // The dot can light only for an open node: CheckUpgradeAble does not look at the
            // status itself.
            dot = CheckUpgradeAble();
            break;
        case Status::InUpgradeProcess:
            level = "In Process...";
            if (ShineEffect* fx = fxBgChoose.Get()) fx->Play();
            if (ShineEffect* fx = fxBgNotChoose.Get()) fx->Play();
            break;
        case Status::MaxLevel:
            level = "Max";
            break;
        // Drawn like a locked node, but with an empty level text.
        case Status::None:
            able = false;
            pressable = false;
            break;
    }
    SetShown(groupThisSkillNotAble, !able);
    SetShown(groupThisSkillAble, able);
    SetShown(groupNextSkillUpgradeNotAle, !nextAble);
    SetShown(groupNextSkillUpgradeAle, nextAble);
    if (Button* b = ThisButton.Get()) b->SetInteractable(pressable);
    if (NotiNeuralPoint* d = thisNoti.Get()) d->ChangeThisStatusNoti(dot);
    SetText(crPerMaxLevelText, level);
    // Starts the delayed opening of the next nodes only while the widget is active in the scene. A
    // redraw within the delay stops the pending routine and starts the 1.5 s again, so two never
    // wait side by side.
    if (status == Status::MaxLevel && gameObject()->activeInHierarchy()) {
        if (unlockRoutine_) StopCoroutine(unlockRoutine_);
        unlockRoutine_ = StartCoroutine(UnlockNextSkill());
    }
}

// The cost at the present level is the price of the next one: with cost 100 and
// costIncreaseByLevel 50, a level 2 node needs 100 + 2 * 50 = 200 DNA.
bool ZombieLabSkillNode::CheckUpgradeAble() const {
    const PlayerProfile* player = Player();
    const ZombieLabData* data = LabData();
    if (!player || !data || Running()) return false;
    return player->CanConsumeZombieDNA(BigInteger(data->GetFinalCostByLevel(nodeSkillId, LevelOf(nodeSkillId))));
}

// Safe to repeat, since TryUnlock passes over nodes that are no longer drawn as locked.
Coroutine ZombieLabSkillNode::UnlockNextSkill() {
    co_await WaitForSeconds{1.5f};
    for (const Ref<ZombieLabSkillNode>& next : nextSkillNodes) {
        if (ZombieLabSkillNode* n = next.Get()) n->TryUnlock();
    }
}

// Judges by the status last drawn, not by the profile. A widget that was never drawn holds None
// and so asks for nothing.
void ZombieLabSkillNode::TryUnlock() {
    if (nodeSkillStatus != Status::Lock) return;
    if (ZombieLabManager* lab = Lab()) lab->UnlockSkillNode(nodeSkillId);
}

// Counterpart of the highlight in OnThisSkillNodeIdClicked; the panel calls it on every widget
// except the chosen one.
void ZombieLabSkillNode::SetNotChoose() {
    SetShown(bgChoose, false);
    SetShown(bgNotChoose, true);
}

// Highlights this widget itself, then triggers the event. The panel's listener clears the other
// highlights, so the two steps together keep one node marked. The id and status must be filled in
// before Trigger, as the event object is reused between clicks.
void ZombieLabSkillNode::OnThisSkillNodeIdClicked() {
    SetShown(bgChoose, true);
    SetShown(bgNotChoose, false);
    skillNodeClickEvent.NodeId = nodeSkillId;
    skillNodeClickEvent.NodeStatus = nodeSkillStatus;
    skillNodeClickEvent.Trigger();
}

// ---- the panel ----

void ZombieLabPanel::Awake() {
    BaseUI::Awake();
    Ref<ZombieLabPanel> self(this);
    OnClick(upgradeBtn, [self] {
        if (self) self->OnUpgradeClick();
    });
    OnClick(completeNowBtn, [self] {
        if (self) self->OnCompleteNowClick();
    });
    OnClick(skipTimeBtn, [self] {
        if (self) self->OnSkip30minClick();
    });
    OnClick(closeBtn, [self] {
        if (self) self->OnCloseClick();
    });
    // Lets the manager call SetInfos and ShowResearchComplete on this panel.
    if (ZombieLabManager* lab = Lab()) lab->screen = this;
}

void ZombieLabPanel::Start() {
    BaseUI::Start();
    // Repeated from Awake, so that a manager which was not there at that time still gets its
    // screen.
    if (ZombieLabManager* lab = Lab()) lab->screen = this;
    EventManager& bus = EventManager::Instance();
    // Each listener added here has its removal in OnDestroy; a new one needs both lines.
    bus.AddListener(this, &ZombieLabPanel::OnSkillNodeClick);
    bus.AddListener(this, &ZombieLabPanel::UpdateUpgradeCountDown);
    bus.AddListener(this, &ZombieLabPanel::OnZombieDNAChange);
    // First drawing of the balance; from here on OnZombieDNAChange keeps it current.
    if (const PlayerProfile* player = Player())
        SetText(crDNA, NumberConverter::ToStringN0(player->currentZombieDNA, NumberLengthType::Short));
    StartCoroutine(ChooseFirstNode());
}

void ZombieLabPanel::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &ZombieLabPanel::OnSkillNodeClick);
    bus.RemoveListener(this, &ZombieLabPanel::UpdateUpgradeCountDown);
    bus.RemoveListener(this, &ZombieLabPanel::OnZombieDNAChange);
    // Cleared only if it still points here, so that destroying an old panel does not cut off a
    // newer one that has registered since.
    if (ZombieLabManager* lab = Lab(); lab && lab->screen == this) lab->screen = nullptr;
}

// After 3 s selects the researching node, or the first widget present when the manager reports -1
// for none. If a research runs but no widget carries its id, the choice stays as it was.
Coroutine ZombieLabPanel::ChooseFirstNode() {
    co_await WaitForSeconds{3.0f};
    const ZombieLabManager* lab = Lab();
    const int running = lab ? lab->GetIdSkillNodeUpgradeRunning() : -1;
    for (const Ref<ZombieLabSkillNode>& widget : skillNodes) {
        ZombieLabSkillNode* node = widget.Get();
        if (!node) continue;
        if (running == -1 || node->nodeSkillId == running) {
            node->OnThisSkillNodeIdClicked();
            break;
        }
    }
}

// Draws before showing, so the screen does not open with its previous contents.
void ZombieLabPanel::ShowLab() {
    SetInfos();
    Show();
}

void ZombieLabPanel::ShowResearchComplete(int nodeSkillId) {
    if (ZombieLabResearchCompletePanel* popup = researchCompletePanel.Get()) popup->SetInfosAndShow(nodeSkillId);
}

// Redraws everything, not just the balance, because price colours and widget dots depend on what
// the player can pay.
void ZombieLabPanel::OnZombieDNAChange(ZombieDNAChangeEvent& e) {
    SetText(crDNA, NumberConverter::ToStringN0(e.curZombieDNA, NumberLengthType::Short));
    SetInfos();
}

// Redraws each widget from the profile's status, then the detail area for the chosen node. Without
// a profile or table nothing changes.
void ZombieLabPanel::SetInfos() {
    const ZombieLabProfile* profile = LabProfile();
    const ZombieLabData* data = LabData();
    if (!profile || !data) return;
    for (size_t i = 0; i < skillNodes.size(); ++i) {
        ZombieLabSkillNode* widget = skillNodes[i].Get();
        // Widget i belongs to table row i. An empty reference still uses up its index, so the
        // later pairs hold, and widgets beyond the last row are skipped: with 12 widgets and 10
        // rows, indexes 10 and 11 are never looked up.
        if (!widget || static_cast<int>(i) >= data->GetNumberOfSkillNodes()) continue;
        const int id = data->zombieLabSkillNodeData[i].nodeId;
        if (widget->nodeSkillId != id) continue;  // a widget out of the table's order stays as it was
        const SkillNodeSingleInfos* node = profile->Find(id);
        if (node) widget->SetInfos(id, node->unlockStatus);
    }
    const SkillNodeSingleInfos* chosen = profile->Find(nowChooseSkillId);
    // A chosen id missing from the profile is drawn as locked, which shows none of the state
    // groups.
    SetChooseSkillNode(nowChooseSkillId, chosen ? chosen->unlockStatus : Status::Lock);
}

// Fills the detail area. The level comes from the profile and the figures from the table, while
// the state group follows the status passed in, so callers should pass the node's current one.
void ZombieLabPanel::SetChooseSkillNode(int id, ZombieLabNodeSkillStatus status) {
    const ZombieLabData* data = LabData();
    const ZombieLabProfile* profile = LabProfile();
    const PlayerProfile* player = Player();
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!data || !profile) return;
    const SingleZombieLabSkillNodeData* row = data->GetZombieLabSkillNodeDataById(id);
    const SkillNodeSingleInfos* node = profile->Find(id);
    const int level = node ? node->crLeve : 0;

    // Only removes highlights; the chosen widget got its own when it was clicked.
    for (const Ref<ZombieLabSkillNode>& widget : skillNodes) {
        if (ZombieLabSkillNode* w = widget.Get(); w && w->nodeSkillId != id) w->SetNotChoose();
    }
    // Back to a neutral state first: the switch below turns on what its status needs and relies on
    // the other groups being off.
    SetShown(upgradeAble, false);
    SetShown(upgradeAbleButAnotherInUpgradeProcess, false);
    SetShown(inUpgradeProcess, false);
    SetShown(maxLevel, false);
    SetShown(greenArrow, true);

    // The button follows the day's quota alone. With two of three skips left the text ends in
    // "2/3".
    const int skipsLeft = profile->GetNumberWatchAdsSkipTime();
    if (Button* b = skipTimeBtn.Get()) b->SetInteractable(skipsLeft > 0);
    SetText(skillNodeAdsSkipTimeRemain,
            fmt::format("{} {}/{}", Localization::Get(FREE_WORD), skipsLeft, config ? config->labWatchAdsSkipTime : 0));
    SetText(skillNodeUpgradeProcess, fmt::format("{}/{}", level, data->GetMaxLevel(id)));
    SetText(skillNodeCrValue, fmt::format("+{}%", data->GetFinalValueByLevel(id, level)));
    // With baseValue 5 and valueIncreaseByLevel 2, level 3 shows +11% now and +13% next; level 0
    // shows +0% and +7%.
    SetText(skillNodeNextUpgradeValue, fmt::format("+{}%", data->GetFinalValueByLevel(id, level + 1)));
    SetColor(skillNodeNextUpgradeValue, GREEN);
    // Shown again on each draw, since the maximum case below hides it.
    if (Text* t = skillNodeNextUpgradeValue.Get()) t->gameObject()->SetActive(true);

    switch (status) {
        case Status::Unlocked:
            // An open node has two faces: ready to research, or waiting because the lab is busy.
            SetShown(Running() ? upgradeAbleButAnotherInUpgradeProcess : upgradeAble, true);
            break;
        case Status::InUpgradeProcess:
            SetShown(inUpgradeProcess, true);
            break;
        case Status::MaxLevel:
            SetShown(greenArrow, false);
            if (Text* t = skillNodeNextUpgradeValue.Get()) t->gameObject()->SetActive(false);
            SetShown(maxLevel, true);
            SetText(skillNodeUpgradeProcess, "Max");
            break;
        case Status::Lock:
        case Status::None:
            break;
    }
    SetText(skillNodeDes, row ? row->des : std::string());

    const int cost = data->GetFinalCostByLevel(id, level);
    const Color costColor = player && player->CanConsumeZombieDNA(BigInteger(cost)) ? Color::white() : RED;
    // Price and time are written to both groups, so whichever one the switch showed is filled.
    for (const Ref<Text>* t : {&skillNodeUpgradeDNACost, &skillNodeUpgradeDNACostButAnotherInUpgradeProcess}) {
        SetText(*t, std::to_string(cost));
        SetColor(*t, costColor);
    }
    const int minutes = data->GetFinalResearchTimeByLevel(id, level);
    SetText(skillNodeUpgradeTimeRequire, ResearchTimeText(minutes));
    SetText(skillNodeUpgradeTimeRequireButAnotherInUpgradeProcess, ResearchTimeText(minutes));
    // While the node researches, its price and time left follow the seconds left: redrawing (a DNA change)
    // must not put the full research's price back until the next second.
    if (status == Status::InUpgradeProcess && node && node->remainUpgradeTime > 0) {
        // Whole minutes only: 5430 seconds count as 90 minutes and cost 90 * 5 = 450.
        priceCompleteNow = CompleteNowPrice(node->remainUpgradeTime);
        ShowTimeLeft(node->remainUpgradeTime);
    } else {
        // Same rate as CompleteNowPrice: 90 minutes give 450 here, as 5400 seconds do there.
        priceCompleteNow = minutes * 5;
    }
    // Must come after priceCompleteNow is set, because it draws that field.
    ShowCompleteNowPrice();
    if (row) SetIcon(skillNodeChooseIcon, row->bonusType);
}

// The field drawn here is also what OnCompleteNowClick charges, so a change to it should be
// followed by this call to keep the shown and charged prices equal.
void ZombieLabPanel::ShowCompleteNowPrice() {
    const PlayerProfile* player = Player();
    SetText(skillNodePriceCompleteNow, std::to_string(priceCompleteNow));
    SetColor(skillNodePriceCompleteNow,
             player && player->CanConsumeDiamond(BigInteger(priceCompleteNow)) ? Color::white() : RED);
}

void ZombieLabPanel::ShowTimeLeft(int seconds) {
    SetText(skillNodeUpgradeTimeRemain, TimeLeftText(seconds));
}

// Hours do not roll over into days: 1500 minutes read "25:00:00".
std::string ZombieLabPanel::ResearchTimeText(int minutes) {
    return fmt::format("{:02}:{:02}:00", minutes / 60, minutes % 60);
}

// Minutes are not split into hours, so the text can grow: 7265 seconds read "121:05".
std::string ZombieLabPanel::TimeLeftText(int seconds) {
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// Avoids a full redraw on each tick. The price drops only as a whole minute is passed: 120 seconds
// cost 10, 119 cost 5.
void ZombieLabPanel::UpdateUpgradeCountDown(UpdateCountDownSkinNodeUpgradeProcess& e) {
    ShowTimeLeft(e.cdValue);
    priceCompleteNow = CompleteNowPrice(e.cdValue);
    ShowCompleteNowPrice();
}

// Uses only the id from the event; SetInfos reads the status afresh from the profile.
void ZombieLabPanel::OnSkillNodeClick(OnSkillNodeClicked& e) {
    nowChooseSkillId = e.NodeId;
    SetInfos();
}

void ZombieLabPanel::OnUpgradeClick() {
    ZombieLabManager* lab = Lab();
    PlayerProfile* player = Player();
    const ZombieLabData* data = LabData();
    const ZombieLabProfile* profile = LabProfile();
    if (!lab || !player || !data || !profile) return;
    const SkillNodeSingleInfos* node = profile->Find(nowChooseSkillId);
    // Only an open node starts, and only while nothing researches: the DNA is never taken for nothing.
    if (!node || node->unlockStatus != Status::Unlocked || lab->IsSkillNodeUpgradeRunning()) return;
    const int price = data->GetFinalCostByLevel(nowChooseSkillId, node->crLeve);
    // The payment is the last check: if it is refused, no research starts and no event is tracked.
    if (!player->ConsumeZombieDNA(BigInteger(price))) return;
    lab->ActiveUpgradeProcess(nowChooseSkillId);
    if (ScreenHooks::RunningTutorial() == TUTORIAL) ScreenHooks::ReportTutorialTrigger("UpgradeZombieLab");
    TrackingManager::TrackEvent(UPGRADE_EVENT, UPGRADE_EVENT_PARAM, std::to_string(nowChooseSkillId));
}

void ZombieLabPanel::OnCompleteNowClick() {
    ZombieLabManager* lab = Lab();
    PlayerProfile* player = Player();
    const ZombieLabProfile* profile = LabProfile();
    if (!lab || !player || !profile) return;
    const SkillNodeSingleInfos* node = profile->Find(nowChooseSkillId);
    // Idle nodes hold -1 or 0 here, so diamonds are taken only for a node with time left.
    if (!node || node->remainUpgradeTime <= 0) return;
    if (!player->ConsumeDiamond(BigInteger(priceCompleteNow))) return;
    lab->CompleteNowUpgradeProcess(nowChooseSkillId);
}

void ZombieLabPanel::OnSkip30minClick() {
    const ZombieLabProfile* profile = LabProfile();
    if (!profile || profile->GetNumberWatchAdsSkipTime() <= 0) return;
    Ref<ZombieLabPanel> self(this);
    // Fixed at the click, so the skip goes to the node chosen then, even if the choice changes
    // during the advertisement.
    const int id = nowChooseSkillId;
    AdRequests::ShowRewardedVideo(
        [self, id] {
            // The advertisement may end long after the click, so profile and manager are looked up
            // again. The reward does not depend on the panel: without it, ADS_TIME_SKIP is used.
            ZombieLabProfile* lab = LabProfile();
            if (ZombieLabManager* manager = Lab())
                manager->UpgradeProcessSubtractValue(id, self ? self->adsTimeSkip : ADS_TIME_SKIP);
            if (lab) {
                ++lab->watchAdSkipTimeCount;
                lab->UseWatchAdsSkipTime();
            }
            AdRequests::TrackRewardComplete(SKIP_PLACEMENT);
            // The quota and the skip button follow at once: a skip that leaves time to run must not be
            // offered past the day's quota.
            if (self) self->SetInfos();
        },
        nullptr, SKIP_PLACEMENT);
}

// ---- research-complete pop-up ----

void ZombieLabResearchCompletePanel::Awake() {
    BaseUI::Awake();
    Ref<ZombieLabResearchCompletePanel> self(this);
    OnClick(closeBtn, [self] {
        if (self) self->CloseThisPanel();
    });
}

// Reads the level from the profile at this moment, so the finished research must already be
// counted in it for the new bonus to show.
void ZombieLabResearchCompletePanel::SetInfosAndShow(int nodeSkillId) {
    const ZombieLabData* data = LabData();
    const SingleZombieLabSkillNodeData* row = data ? data->GetZombieLabSkillNodeDataById(nodeSkillId) : nullptr;
    // An unknown id is logged and the pop-up is not shown.
    if (!row) {
        Log::Errorf("ZombieLabResearchCompletePanel: no node {}", nodeSkillId);
        return;
    }
    SetIcon(skillNodeIcon, row->bonusType);
    SetText(skillNodeDes, fmt::format("+{}% {}", ZombieLabData::ValueAt(*row, LevelOf(nodeSkillId)), row->des));
    Show();
}

}  // namespace rh
