#include "station/hub/TrainStation.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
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
#include "station/lab/ZombieLabPanel.h"

namespace rh {

namespace {

constexpr float FLASH_SECONDS = 0.6f;  // two there-and-back flashes of 0.15 s each way
const Color RED{1, 0, 0, 1};

const PlayerProfile* Player() {
    return GameManager::Profile<PlayerProfile>();
}

bool LoadingShown() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    LoadingUI* loading = ui ? ui->GetPanel<LoadingUI>() : nullptr;
    return loading && loading->IsLoading();
}

}  // namespace

int StationUnlockStage(TrainStationMode mode) {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->GetUnlockStage(mode) : 1;
}

std::string StationLockText(int unlockStage) {
    if (unlockStage >= 100) return Localization::Get("Text_ComingSoon");
    return fmt::format("{} {}", Localization::Get("Text_UnlockAtStage"), unlockStage);
}

std::string StationRefillText(int seconds) {
    seconds = std::max(0, seconds);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

bool StationRoom::IsLocked() const {
    const PlayerProfile* player = Player();
    return !player || player->currentGameStage < StationUnlockStage(stationMode);
}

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

void StationRoom::PopulateUI() {
    const PlayerProfile* player = Player();
    if (!player) return;
    const int unlock = StationUnlockStage(stationMode);
    const bool locked = player->currentGameStage < unlock;
    if (GameObject* play = buttonPlay.Get()) play->SetActive(!locked);
    if (Button* ads = buttonAds.Get()) ads->gameObject()->SetActive(!locked);
    if (GameObject* lock = lockGroup.Get()) lock->SetActive(locked);
    if (GameObject* noti = thisNoti.Get()) noti->SetActive(false);
    if (GameObject* refill = panelEnergyReplenishment.Get()) refill->SetActive(false);
    if (locked) {
        if (Text* t = lockTxt.Get()) t->SetText(StationLockText(unlock));
        if (Text* t = resourceTxt.Get()) t->SetText("");
        return;
    }
    if (stationMode == TrainStationMode::ZombieCapture) {
        const ZombieCaptureProfile* capture = GameManager::Profile<ZombieCaptureProfile>();
        const int energy = capture ? capture->currentEnergy : 0;
        const int maxEnergy = capture ? capture->MaxEnergy() : 0;
        if (Text* t = resourceTxt.Get()) t->SetText(fmt::format("{}/{}", energy, maxEnergy));
        if (GameObject* noti = thisNoti.Get()) noti->SetActive(energy > 0);
        if (GameObject* play = buttonPlay.Get()) play->SetActive(energy > 0);
        if (Button* ads = buttonAds.Get()) ads->gameObject()->SetActive(energy <= 0);
        if (GameObject* refill = panelEnergyReplenishment.Get()) refill->SetActive(energy < maxEnergy);
    } else if (stationMode == TrainStationMode::ZombieLab) {
        if (Text* t = resourceTxt.Get())
            t->SetText(NumberConverter::ToStringN0(player->currentZombieDNA, NumberLengthType::Short));
    }
}

void StationRoom::OnEnterClick() {
    if (LoadingShown()) return;
    if (IsLocked()) {
        if (Text* t = lockTxt.Get()) ScreenHooks::ShowTooltip(t->text());
        return;
    }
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

void StationRoom::FlashResource() {
    Text* t = resourceTxt.Get();
    if (!t) return;
    if (startFontSize <= 0) startFontSize = t->fontSize;
    flashLeft = FLASH_SECONDS;
    t->color = RED;
    t->fontSize = startFontSize * 1.5f;
}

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
    const float k = 1.0f - std::abs(std::fmod(phase, 2.0f) - 1.0f);
    t->color = Color(1, 1 - k, 1 - k, 1);
    t->fontSize = startFontSize * (1.0f + 0.5f * k);
}

// ---------------------------------------------------------------- building

namespace {

using main_screen::ButtonNode;
using main_screen::ImageNode;
using main_screen::Node;
using main_screen::TextNode;

StationRoom* BuildRoom(RectTransform* page, TrainStationMode mode, const std::string& name,
                       const std::string& titleWord, Vector2 pos, Color color) {
    Button* button = ButtonNode(name, page, color, {0.5f, 0.5f}, {460, 420}, pos);
    RectTransform* r = button->GetComponent<RectTransform>();
    auto* room = button->gameObject()->AddComponent<StationRoom>();
    room->stationMode = mode;
    Text* titleTxt = TextNode("Title", Node("TitleNode", r, {0.5f, 1}, {440, 70}, {0, -50}), "", 42);
    titleTxt->SetWordId(titleWord);
    titleTxt->raycastTarget = false;
    Text* resource = TextNode("Resource", Node("ResourceNode", r, {0.5f, 0.5f}, {400, 70}, {0, 20}), "", 40);
    resource->raycastTarget = false;
    room->resourceTxt = resource;
    RectTransform* play = Node("Play", r, {0.5f, 0}, {260, 80}, {0, 70});
    Text* enter = TextNode("Label", play, "", 36);
    enter->SetWordId("Station_Enter");
    enter->raycastTarget = false;
    room->buttonPlay = play->gameObject();
    Image* lock = ImageNode("Lock", r, Color(0, 0, 0, 0.6f), {0.5f, 0.5f}, {460, 420});
    lock->raycastTarget = false;
    Text* lockText = TextNode("LockText", lock->rectTransform(), "", 36);
    lockText->raycastTarget = false;
    room->lockTxt = lockText;
    room->lockGroup = lock->gameObject();
    Image* noti = ImageNode("Noti", r, Color(0.95f, 0.2f, 0.2f, 1), {1, 1}, {40, 40}, {-20, -20});
    noti->raycastTarget = false;
    noti->gameObject()->SetActive(false);
    room->thisNoti = noti->gameObject();
    if (mode == TrainStationMode::ZombieCapture) {
        Button* ads = ButtonNode("AdsButton", r, Color(0.35f, 0.6f, 0.95f, 1), {0.5f, 0}, {260, 80}, {0, 70});
        TextNode("Label", ads->GetComponent<RectTransform>(), "AD", 36)->raycastTarget = false;
        room->buttonAds = ads;
        Ref<StationRoom> self(room);
        ads->onClick.AddListener([self] {
            if (self) self->OnEnterAdsClick();
        });
        RectTransform* refill = Node("Refill", r, {0.5f, 0.5f}, {300, 50}, {0, -40});
        room->panelEnergyReplenishment = refill->gameObject();
        room->textEnergyReplenishmentTime = TextNode("Time", refill, "", 30);
        room->textEnergyReplenishmentTime->raycastTarget = false;
    }
    Ref<StationRoom> self(room);
    button->onClick.AddListener([self] {
        if (self) self->OnEnterClick();
    });
    return room;
}

}  // namespace

void BuildTrainStation(Scene& scene) {
    BuildChipSocketScreens(scene);
    GameObject* pageObject = nullptr;
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() != "Canvas") continue;
        if (Transform* t = go->transform().Find("StationPage")) pageObject = t->gameObject();
    }
    RectTransform* page = pageObject ? pageObject->GetComponent<RectTransform>() : nullptr;
    if (!page) {
        Log::Error("Station: the main screen has no station page; the rooms are not built");
        return;
    }
    if (auto* content = pageObject->GetComponent<MainTabPage>()) content->screenName.clear();
    const std::array<StationRoom*, 4> rooms = {
        BuildRoom(page, TrainStationMode::ZombieLab, "ZombieLabButton", "Station_ZombieLab", {-250, 250},
                  Color(0.3f, 0.55f, 0.35f, 1)),
        BuildRoom(page, TrainStationMode::ZombieCapture, "ZombieCaptureButton", "Station_ZombieCapture", {250, 250},
                  Color(0.55f, 0.35f, 0.3f, 1)),
        BuildRoom(page, TrainStationMode::Core, "TrainCoreButton", "Station_TrainCore", {-250, -220},
                  Color(0.35f, 0.4f, 0.6f, 1)),
        BuildRoom(page, TrainStationMode::ChipSocket, "ChipSocketButton", "Station_ChipSocket", {250, -220},
                  Color(0.5f, 0.35f, 0.6f, 1)),
    };
    BuildStationScene(*page, rooms);
}

}  // namespace rh
