/*
 * Builds the station tab's page and keeps the rooms' labels in step with the player's stage,
 * energy and DNA. BuildTrainStation puts a TrainStationPanel on the existing page, creates the
 * labels and tutorial masks, and hands the label references to the StationRoom components of the
 * station's world. A room then redraws itself from the profiles through PopulateUI, when enabled
 * and on bus events, and keeps no progress of its own, just the state of its flash. OnEnterClick
 * checks loading, the lock and, for Zombie Capture, the battle state and the key before it opens a
 * feature through a screen or a StationHooks callback.
 */
#include "station/hub/TrainStation.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "framework/ui/TabsUI.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/MinigameEnergyEvents.h"
#include "minigames/ZombieCaptureProfile.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MainBottomTab.h"
#include "shell/MainScreen.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/UIMainManager.h"
#include "shell/tutorial/EventTutorialTrigger.h"
#include "station/chips/ChipSocketScreens.h"
#include "station/hub/StationHooks.h"
#include "station/hub/StationScene.h"
#include "station/hub/TrainStationPanel.h"
#include "station/lab/ZombieLabPanel.h"

namespace rh {

namespace {

constexpr float FLASH_SECONDS = 0.6f;  // two there-and-back flashes of 0.15 s each way
const Color RED{1, 0, 0, 1};

const PlayerProfile* Player() {
    return GameManager::Profile<PlayerProfile>();
}

// A missing UI manager or loading panel counts as not loading, so taps still work without them.
bool LoadingShown() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    LoadingUI* loading = ui ? ui->GetPanel<LoadingUI>() : nullptr;
    return loading && loading->IsLoading();
}

}  // namespace

// Without a loaded config the stage is 1, so a player at stage 1 or above finds the room open.
int StationUnlockStage(TrainStationMode mode) {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->GetUnlockStage(mode) : 1;
}

std::string StationLockText(int unlockStage) {
    if (unlockStage >= 100) return Localization::Get("Text_ComingSoon");
    return fmt::format("{} {}", Localization::Get("Text_UnlockAtStage"), unlockStage);
}

// Negative input reads 00:00. Minutes do not roll over into hours: 3600 s reads 60:00 and 6000 s
// reads 100:00.
std::string StationRefillText(int seconds) {
    seconds = std::max(0, seconds);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// Without a player profile the room counts as locked, so a tap cannot open a feature before there
// is progress to check it against. The unlock stage itself is open: with unlock stage 10, stage 9
// is locked and stage 10 is not.
bool StationRoom::IsLocked() const {
    const PlayerProfile* player = Player();
    return !player || player->currentGameStage < StationUnlockStage(stationMode);
}

// Takes the resource text's normal size before a flash can enlarge it, then subscribes to the four
// events that can change what the room shows. The subscriptions last until OnDestroy, which must
// drop them because the bus was given this object as the listener.
void StationRoom::Start() {
    if (Text* t = resourceTxt.Get()) startFontSize = t->fontSize;
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &StationRoom::OnEnergyChange);
    bus.AddListener(this, &StationRoom::OnEnergyReplenishment);
    bus.AddListener(this, &StationRoom::OnDNAChange);
    bus.AddListener(this, &StationRoom::OnNextLevel);
    PopulateUI();
}

void StationRoom::OnEnable() {
    PopulateUI();
}

void StationRoom::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void StationRoom::OnEnergyChange(ZombieCaptureEnergyChangeEvent&) {
    PopulateUI();
}
// The event reaches the other rooms too, hence the mode check. A locked room is skipped because
// PopulateUI has hidden its refill panel and this would show it again. It writes just the timer,
// leaving the energy figure to OnEnergyChange.
void StationRoom::OnEnergyReplenishment(ZombieCaptureEnergyReplenishmentEvent& e) {
    if (stationMode != TrainStationMode::ZombieCapture || IsLocked()) return;
    if (GameObject* refill = panelEnergyReplenishment.Get()) refill->SetActive(e.isReplenishing);
    if (Text* t = textEnergyReplenishmentTime.Get()) t->SetText(StationRefillText(e.currentReplenishmentTimeInSecond));
}
void StationRoom::OnDNAChange(ZombieDNAChangeEvent&) {
    PopulateUI();
}
void StationRoom::OnNextLevel(NextLevelEvent&) {
    PopulateUI();
}

// Sets the common state from the lock first, then lets the unlocked room's mode override parts of
// it, so the order of the blocks matters. Without a profile nothing is touched and the labels stay
// as they were. References may be empty, since rooms differ in the nodes they have, so each is
// tested before use.
void StationRoom::PopulateUI() {
    const PlayerProfile* player = Player();
    if (!player) return;
    const int unlock = StationUnlockStage(stationMode);
    const bool locked = player->currentGameStage < unlock;
    if (GameObject* play = buttonPlay.Get()) play->SetActive(!locked);
    if (GameObject* ads = buttonAds.Get()) ads->SetActive(!locked);
    if (GameObject* lock = lockGroup.Get()) lock->SetActive(locked);
    if (GameObject* noti = thisNoti.Get()) noti->SetActive(false);
    if (GameObject* refill = panelEnergyReplenishment.Get()) refill->SetActive(false);
    if (locked) {
        if (Text* t = lockTxt.Get()) t->SetText(StationLockText(unlock));
        if (Text* t = resourceTxt.Get()) t->SetText("");
        return;
    }
    // Play and advertisement buttons exclude each other here: at 0/5 energy the advertisement
    // shows, at 3/5 play and the notice dot show, and both cases show the refill panel. At 5/5 the
    // refill panel is hidden. A missing capture profile reads 0/0, which offers the advertisement
    // but no refill.
    if (stationMode == TrainStationMode::ZombieCapture) {
        const ZombieCaptureProfile* capture = GameManager::Profile<ZombieCaptureProfile>();
        const int energy = capture ? capture->currentEnergy : 0;
        const int maxEnergy = capture ? capture->MaxEnergy() : 0;
        if (Text* t = resourceTxt.Get()) t->SetText(fmt::format("{}/{}", energy, maxEnergy));
        if (GameObject* noti = thisNoti.Get()) noti->SetActive(energy > 0);
        if (GameObject* play = buttonPlay.Get()) play->SetActive(energy > 0);
        if (GameObject* ads = buttonAds.Get()) ads->SetActive(energy <= 0);
        if (GameObject* refill = panelEnergyReplenishment.Get()) refill->SetActive(energy < maxEnergy);
    } else if (stationMode == TrainStationMode::ZombieLab) {
        if (Text* t = resourceTxt.Get())
            t->SetText(NumberConverter::ToStringN0(player->currentZombieDNA, NumberLengthType::Short));
    }
}

void StationRoom::OnEnterClick() {
    if (LoadingShown()) return;
    // The tooltip repeats the lock text PopulateUI last wrote, so the two cannot differ in
    // wording.
    if (IsLocked()) {
        if (Text* t = lockTxt.Get()) ScreenHooks::ShowTooltip(t->text());
        return;
    }
    // Read before a screen opens, so the comparisons below use the tutorial that was running when
    // the tap came, even if opening the screen moves it on.
    const std::string tutorial = ScreenHooks::RunningTutorial();
    switch (stationMode) {
        case TrainStationMode::ZombieLab:
            if (ZombieLabPanel* lab = SceneManager::FindObjectOfType<ZombieLabPanel>(true)) {
                lab->ShowLab();
            } else {
                Log::Error("Station: there is no zombie lab screen");
            }
            if (tutorial == "FirstTimeZombieLabUpgrade")
                DoingTutorialEvent::Trigger(EventTutorialTrigger::OpenZombieLab);
            break;
        case TrainStationMode::ZombieCapture: {
            // Both early returns leave before the tutorial trigger, so the tutorial step is
            // reported only when entry gets past the battle and key checks. An unset key hook
            // counts as having no key and flashes the figure.
            const GameController* battle = GameController::Instance();
            if (!battle || battle->state != GameState::Battle) return;
            if (!StationHooks::zombieCaptureHasKey || !StationHooks::zombieCaptureHasKey()) {
                FlashResource();
                return;
            }
            if (StationHooks::enterZombieCapture) StationHooks::enterZombieCapture();
            if (tutorial == "FirstTimeZombieCapture")
                DoingTutorialEvent::Trigger(EventTutorialTrigger::OpenZombieCapture);
            break;
        }
        case TrainStationMode::Core:
            if (StationHooks::showTrainCores) StationHooks::showTrainCores();
            if (tutorial == "TrainCore") DoingTutorialEvent::Trigger(EventTutorialTrigger::OpenTrainCore);
            break;
        case TrainStationMode::ChipSocket: {
            if (auto* hub = SceneManager::FindObjectOfType<ChipSocketGeneralPanel>(true)) {
                hub->Show();
            } else {
                Log::Error("Station: there is no chip-socket hub");
            }
            // Both chip-socket tutorials lead through this room into the hub.
            if (tutorial == "FirstTimeNanoTrain" || tutorial == "FirstTimeChipSocket")
                DoingTutorialEvent::Trigger(EventTutorialTrigger::OpenChipSocketInStation);
            break;
        }
    }
}

void StationRoom::OnEnterAdsClick() {
    if (stationMode == TrainStationMode::ZombieLab) return;
    // Every other room's advertisement button offers Zombie Capture energy: the only room with energy.
    if (StationHooks::showZombieCaptureEnergyOffer) StationHooks::showZombieCaptureEnergyOffer();
}

// May be called again during a flash: the time restarts, and startFontSize, already set, is not
// overwritten with the enlarged size. It is read from the text here just when Start has not
// recorded it.
void StationRoom::FlashResource() {
    Text* t = resourceTxt.Get();
    if (!t) return;
    if (startFontSize <= 0) startFontSize = t->fontSize;
    flashLeft = FLASH_SECONDS;
    t->color = RED;
    t->fontSize = startFontSize * 1.5f;
}

// Runs on unscaled time, so the flash also ends while the game's time scale is frozen. The last
// step writes white and the starting size outright, because a frame seldom lands exactly on the
// end of the wave.
void StationRoom::Update() {
    if (flashLeft <= 0) return;
    flashLeft -= Time::unscaledDeltaTime();
    Text* t = resourceTxt.Get();
    if (!t) return;
    if (flashLeft <= 0) {
        t->color = Color::white();
        t->fontSize = startFontSize;
        return;
    }
    // Out and back twice: 0 -> 1 -> 0 -> 1 -> 0 over the flash.
    const float phase = (FLASH_SECONDS - flashLeft) / 0.15f;
    // A triangle wave of period 2 in phase. After 0.15 s phase is 1 and k is 1: full red at 1.5
    // times the size. After 0.075 s k is 0.5, giving colour (1, 0.5, 0.5) and 1.25 times the size;
    // after 0.3 s k is back to 0.
    const float k = 1.0f - std::abs(std::fmod(phase, 2.0f) - 1.0f);
    t->color = Color(1, 1 - k, 1 - k, 1);
    t->fontSize = startFontSize * (1.0f + 0.5f * k);
}

// ---------------------------------------------------------------- building

namespace {

using main_screen::ImageNode;
using main_screen::Node;
using main_screen::TextNode;

constexpr Vector2 LABELS_SIZE{400, 350};

// A room's labels on the page, bound to the room in the station's world. They take no touches: a tap on them
// reaches the picture below and so the room itself.
RectTransform* BuildRoomLabels(RectTransform* page, StationRoom& room, const std::string& name,
                               const std::string& titleWord) {
    RectTransform* r = Node(name, page, {0.5f, 0.5f}, LABELS_SIZE);
    Text* titleTxt = TextNode("Title", Node("TitleNode", r, {0.5f, 1}, {380, 60}, {0, -40}), "", 40);
    titleTxt->SetWordId(titleWord);
    room.resourceTxt = TextNode("Resource", Node("ResourceNode", r, {0.5f, 0.5f}, {360, 60}, {0, 30}), "", 40);
    Image* lock = ImageNode("Lock", r, Color(0, 0, 0, 0.6f), {0.5f, 0.5f}, LABELS_SIZE);
    lock->rectTransform()->Stretch();
    lock->raycastTarget = false;
    room.lockTxt = TextNode("LockText", lock->rectTransform(), "", 36);
    room.lockGroup = lock->gameObject();
    Image* noti = ImageNode("Noti", r, Color(0.95f, 0.2f, 0.2f, 1), {1, 1}, {40, 40}, {-20, -20});
    noti->raycastTarget = false;
    noti->gameObject()->SetActive(false);
    room.thisNoti = noti->gameObject();
    // Needs stationMode to be set already. The other rooms keep empty refill references, which
    // PopulateUI skips.
    if (room.stationMode == TrainStationMode::ZombieCapture) {
        RectTransform* refill = Node("Refill", r, {0.5f, 0.5f}, {300, 50}, {0, -20});
        room.panelEnergyReplenishment = refill->gameObject();
        room.textEnergyReplenishmentTime = TextNode("Time", refill, "", 30);
    }
    return r;
}

// A transparent rectangle that passes the taps on it into the station.
StationTapRelay* Relay(GameObject& node, TrainStationPanel* panel) {
    auto* relay = node.AddComponent<StationTapRelay>();
    relay->panel = panel;
    return relay;
}

// The first two are node names on the page; titleWord is a localization word id that SetWordId
// resolves.
struct RoomNames {
    const char* labels;
    const char* mask;
    const char* titleWord;
};
// The position in this table is also the index into the station's rooms and the panel's roomLabels
// and tutorialMaskRects. Reordering one without the others would put a title over the wrong
// building.
constexpr std::array<RoomNames, 4> ROOM_NAMES = {{
    {"ZombieLabButton", "ZombieLabMask", "Station_ZombieLab"},
    {"ZombieCaptureButton", "ZombieCaptureMask", "Station_ZombieCapture"},
    {"TrainCoreButton", "TrainCoreMask", "Station_TrainCore"},
    {"ChipSocketButton", "ChipSocketMask", "Station_ChipSocket"},
}};

}  // namespace

// The chip-socket screens come first and do not depend on the station page. The station's world is
// built only once the page is found, so a failed lookup leaves no station without a picture.
void BuildTrainStation(Scene& scene) {
    BuildChipSocketScreens(scene);
    GameObject* pageObject = nullptr;
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() != "Canvas") continue;
        if (Transform* t = go->transform().Find("StationPage")) pageObject = t->gameObject();
    }
    RectTransform* page = pageObject ? pageObject->GetComponent<RectTransform>() : nullptr;
    if (!page) {
        Log::Error("Station: the main screen has no station page; the station is not built");
        return;
    }
    TrainStation* station = BuildStationScene();

    // The page's stand-in gives its place in the tab bar to the station's panel.
    auto* standIn = pageObject->GetComponent<MainTabPage>();
    if (standIn) {
        standIn->connectAnimationHooks = false;
        standIn->screenName.clear();
        standIn->SetEnabled(false);
    }
    auto* panel = pageObject->AddComponent<TrainStationPanel>();
    panel->trainStation = station;
    RectTransform* canvas = page->Parent();
    UIMainManager* manager = canvas ? canvas->GetComponent<UIMainManager>() : nullptr;
    if (TabsUI* tabs = manager ? manager->mainTabs.Get() : nullptr) {
        for (Ref<BaseUI>& content : tabs->tabContents) {
            if (content.Get() == standIn) content = panel;
        }
    }

    // The picture, under everything else on the page.
    RectTransform* picture = RectTransform::Create("StationRenderImg", page);
    picture->Stretch();
    picture->transform().SetAsFirstSibling();
    panel->stationRenderImg = picture->gameObject()->AddComponent<RawImage>();
    Relay(*picture->gameObject(), panel);

    for (size_t i = 0; i < ROOM_NAMES.size(); ++i) {
        StationRoom* room = station->rooms[i];
        if (!room) continue;
        panel->roomLabels[i] = BuildRoomLabels(page, *room, ROOM_NAMES[i].labels, ROOM_NAMES[i].titleWord);
    }

    // The tutorial's rectangles over the rooms, over the labels.
    RectTransform* masks = RectTransform::Create("TutImgParent", page);
    // Stretched like the picture, so that the masks, anchored at the centre, can be placed in
    // coordinates measured from the picture's centre.
    masks->Stretch();
    panel->tutImgParent = masks;
    for (size_t i = 0; i < ROOM_NAMES.size(); ++i) {
        Image* mask = ImageNode(ROOM_NAMES[i].mask, masks, Color(1, 1, 1, 0), {0.5f, 0.5f}, LABELS_SIZE);
        Relay(*mask->gameObject(), panel);
        panel->tutorialMaskRects[i] = mask->rectTransform();
    }
}

}  // namespace rh
