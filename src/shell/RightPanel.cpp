/*
 * Keeps the column's buttons and indicators in step with the game state. Start wires the clicks,
 * installs the game-speed hooks and paints the first state; LateStart adds what waits for the end
 * of the frame or longer. After that, level, booster and purchase events rerun the Refresh
 * methods, which read the managers and profiles afresh. Taps go out through the installable show
 * functions or end in ReportLocked. OnDestroy removes the event listeners, hooks and spins.
 */
#include "shell/RightPanel.h"

#include "battle/BoosterManager.h"
#include "battle/GameSpeedManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/time/TimeUtils.h"
#include "liveops/ChristmasEventProfile.h"
#include "liveops/EventChristmasManager.h"
#include "liveops/IapOfferManager.h"
#include "liveops/NewYearEventManager.h"
#include "liveops/ShopData.h"
#include "liveops/ShopProfile.h"
#include "modes/BossHuntProfile.h"
#include "modes/RaidRewardProfile.h"
#include "progression/TrainHeadProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/ShineEffect.h"

namespace rh {

using main_screen::ReportLocked;
using main_screen::SetShown;

// One turn takes 360 / rate seconds: 45 degrees a second gives 8 seconds, 360 gives 1. The rate is
// a divisor and must be above zero. Incremental loops carry on from the angle reached, so a start
// at 30 runs to 390, then to 750, with no jump back. The transform is the tween's target, which is
// how Tween::Kill finds the spin again.
TweenHandle SpinForever(Transform* tf, float degreesPerSecond, const std::weak_ptr<void>& link) {
    const float start = tf->localEulerAngles().z;
    return Tween::Value(start, start + 360.0f, 360.0f / degreesPerSecond,
                        [tf](float a) {
                            tf->SetLocalEulerAngles({0, 0, a});
                        })
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetTarget(tf)
        .SetLink(link);
}

namespace {

// Without a profile the stage counts as 1, so the stage-gated buttons are judged as for a player
// at stage 1.
int Stage() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    return player ? player->currentGameStage : 1;
}

GameSpeedManager* Speed() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->GameSpeedManager.get() : nullptr;
}

}  // namespace

void RightPanel::Start() {
    BaseUI::Start();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &RightPanel::OnNextLevel);
    bus.AddListener(this, &RightPanel::OnBoosterStatus);
    bus.AddListener(this, &RightPanel::OnIap);
    // Click handlers and hooks hold this checked handle instead of a bare this, so a call that
    // comes after the panel is gone does nothing.
    Ref<RightPanel> self(this);
    const auto wire = [&](Button* button, void (RightPanel::*click)()) {
        if (button)
            button->onClick.AddListener([self, click] {
                if (self) (self.Get()->*click)();
            });
    };
    wire(boosterButton.Get(), &RightPanel::OnOpenBoosterPanel);
    wire(x2SpeedButton.Get(), &RightPanel::OnX2SpeedClick);
    wire(buttonEventChristmas.Get(), &RightPanel::OnEventChristmasClick);
    wire(buttonRaidPass.Get(), &RightPanel::OnRaidPassClick);
    wire(dailyMissionIcon.Get(), &RightPanel::OnDailyMissionClick);
    for (auto& [packageId, button] : trainIapOfferButtons) {
        const std::string id = packageId;
        if (button)
            button->onClick.AddListener([self, id] {
                if (self) self->OpenTrainIapOffer(id);
            });
    }
    // These hooks are static and outlive the panel, which is why OnDestroy has to empty them.
    GameSpeedScreenHooks::setX2SpeedState = [self](bool running) {
        if (self) self->SetX2SpeedState(running);
    };
    GameSpeedScreenHooks::setX2SpeedCountDown = [self](int seconds) {
        if (self) self->SetX2SpeedCountDown(seconds);
    };

    RefreshBooster();
    RefreshX2Group();
    const GameSpeedManager* speed = Speed();
    // At start the button only shows the state: "speed expired" is for a double speed that has just ended.
    x2Running_ = false;
    const bool x2Running = speed && speed->IsX2Speed();
    SetX2SpeedState(x2Running);
    // A double speed that runs already shows its time left now, not only from its next counted second.
    if (x2Running && speed->playerProfile) SetX2SpeedCountDown(speed->playerProfile->x2SpeedTime);
    RefreshChristmasEvent();
    SetShown(buttonRaidPass.Get(), false);
    StartCoroutine(LateStart());
}

// Train offers, New Year keys and daily missions wait for the end of the frame; the raid pass,
// hidden by Start, is decided one second of real time later.
Coroutine RightPanel::LateStart() {
    co_await WaitForEndOfFrame{};
    RefreshTrainIapButtons();
    GiveNewYearRaidKeys();
    RefreshDailyMission();
    co_await WaitForSecondsRealtime{1.0f};
    RefreshRaidPass(true);
}

// Changes nothing if one of the three profiles is missing. The count is assigned, not added to: 2
// keys become 5, and 5 stay 5. The daily mark is saved too, so another start of the panel gives
// nothing while it stands.
void RightPanel::GiveNewYearRaidKeys() {
    const NewYearEventProfile* newYear = GameManager::Profile<NewYearEventProfile>();
    RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>();
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    if (!newYear || !raid || !keys || !newYear->isShowEvent() || raid->todayAddKeyAlready) return;
    keys->raidKeyCount = NEW_YEAR_RAID_KEYS;
    raid->todayAddKeyAlready = true;
    keys->Save();
    raid->Save();
}

void RightPanel::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &RightPanel::OnNextLevel);
    bus.RemoveListener(this, &RightPanel::OnBoosterStatus);
    bus.RemoveListener(this, &RightPanel::OnIap);
    GameSpeedScreenHooks::setX2SpeedState = nullptr;
    GameSpeedScreenHooks::setX2SpeedCountDown = nullptr;
    for (Image* image : {boosterRunningImg.Get(), x2RunningImg.Get()}) {
        if (image) Tween::Kill(&image->transform());
    }
}

void RightPanel::OnNextLevel(NextLevelEvent&) {
    RefreshX2Group();
    RefreshChristmasEvent();
    // Asked after the refresh above, since that decides whether the button is active; a hidden
    // event does not reload its tabs.
    if (buttonEventChristmas && buttonEventChristmas->gameObject()->activeSelf() && reloadChristmasEventTabs)
        reloadChristmasEventTabs();
    RefreshRaidPass(false);
    RefreshDailyMission();
    RefreshTrainIapButtons();
}

void RightPanel::OnBoosterStatus(BoosterStatusChange&) {
    RefreshBooster();
}

void RightPanel::OnIap(IAPEvent& e) {
    if (e.purchaseStatus == IAPOperationStatus::Success) RefreshTrainIapButtons();
}

// Spin and shine exclude each other: a running booster turns the indicator, an idle one hides it,
// sets it upright and plays the shine. Without an indicator image the method leaves early and does
// not touch the shine either.
void RightPanel::RefreshBooster() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    const BoosterManager* boosters = services ? services->BoosterManager.get() : nullptr;
    const bool running = boosters && boosters->IsBoosterRunning();
    Image* indicator = boosterRunningImg.Get();
    if (!indicator) return;
    Transform* tf = &indicator->transform();
    // An earlier spin has to end first: two on one transform would both write its angle, and a
    // leftover one would undo the upright reset.
    Tween::Kill(tf, true);
    indicator->gameObject()->SetActive(running);
    if (running) {
        if (boosterShiny) boosterShiny->Stop();
        SpinForever(tf, BOOSTER_DEGREES_PER_SECOND, LifeToken());
    } else {
        tf->SetLocalEulerAngles({0, 0, 0});
        if (boosterShiny) boosterShiny->Play();
    }
}

void RightPanel::RefreshX2Group() {
    const GameSpeedManager* speed = Speed();
    if (GameObject* group = x2SpeedGroup.Get()) group->SetActive(speed && speed->IsX2SpeedUnlock());
}

void RightPanel::RefreshDailyMission() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    SetShown(dailyMissionIcon.Get(), config && Stage() >= config->stageShowDailyMission);
}

void RightPanel::RefreshChristmasEvent() {
    const EventChristmasManager* events = EventChristmasManager::ExistingInstance();
    SetShown(buttonEventChristmas.Get(), events && events->IsEventButtonShown(Stage()));
}

// Shown from stageShow on, that stage included. With checkPassId the stored pass id must also
// differ from -1; without it the stage alone decides.
void RightPanel::RefreshRaidPass(bool checkPassId) {
    const RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>();
    const bool shown = raid && Stage() >= raid->stageShow && (!checkPassId || raid->idCrDataPass != -1);
    SetShown(buttonRaidPass.Get(), shown);
}

// Called by Start and by the speed hook. The previous state is read before it is overwritten, so
// the expired tooltip appears only on a change from running to stopped: true, true, false shows it
// once, a repeated false not at all.
void RightPanel::SetX2SpeedState(bool isRunning) {
    const bool wasRunning = x2Running_;
    x2Running_ = isRunning;
    if (Button* button = x2SpeedButton.Get()) button->SetInteractable(!isRunning);
    if (Text* text = x2SpeedCountDownText.Get()) text->gameObject()->SetActive(isRunning);
    Image* image = x2RunningImg.Get();
    if (image) {
        image->gameObject()->SetActive(isRunning);
        Tween::Kill(&image->transform(), true);
    }
    if (isRunning) {
        if (x2SpeedShiny) x2SpeedShiny->Stop();
        if (image) SpinForever(&image->transform(), X2_DEGREES_PER_SECOND, LifeToken());
        return;
    }
    if (image) image->transform().SetLocalEulerAngles({0, 0, 0});
    if (x2SpeedShiny) x2SpeedShiny->Play();
    if (wasRunning) ScreenHooks::ShowTooltipWord("Tooltip_SpeedExpired");
}

// Negative times are ignored and leave the label as it is; zero is still written. An accepted time
// also switches the label on, so it belongs to a running double speed.
void RightPanel::SetX2SpeedCountDown(int countDown) {
    Text* text = x2SpeedCountDownText.Get();
    if (!text || countDown < 0) return;
    text->gameObject()->SetActive(true);
    text->SetText(TimeUtils::FormatTime(countDown));
}

// The id stays empty when no offer is due, and an empty id hides every button; otherwise only a
// button with that package id shows. The package list is refreshed before the id is asked for, so
// the choice follows the current packages.
void RightPanel::RefreshTrainIapButtons() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    IapOfferManager* offers = services ? services->IapOfferManager.get() : nullptr;
    std::string id;
    if (offers && offers->ShouldShowTrainIapOffers()) {
        offers->RefreshTrainIapPackageList();
        id = offers->GetTrainPackageIdToShow();
    }
    for (auto& [packageId, button] : trainIapOfferButtons)
        SetShown(button.Get(), !id.empty() && packageId == id);
    // One offer opens by itself per panel object, at the first refresh that finds one while the
    // shared switch is on. The mark is set before the pop-up opens, so a refresh set off by the
    // opening cannot open another.
    if (!id.empty() && !isShowTrainOfferBefore && IapOfferManager::selfOpeningOffers) {
        isShowTrainOfferBefore = true;
        OpenTrainIapOffer(id);
    }
}

void RightPanel::OpenTrainIapOffer(const std::string& packageId) {
    if (showTrainIapOffer) {
        showTrainIapOffer(packageId);
    } else {
        ReportLocked("the train offer " + packageId);
    }
}

// Missing shop data, purchases or config end the check with nothing opened. A branch marks its
// offer as shown before opening it and then returns. Ids other than the three named here are
// passed over.
void RightPanel::CheckCanShowAnotherOfferPackage() {
    const ShopData* shop = GameManager::Data<ShopData>();
    const ShopProfile* bought = GameManager::Profile<ShopProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!shop || !bought || !config) return;
    const auto owns = [bought](const char* id) { return bought->IsBoughtBefore(id); };
    const bool olderOffers = config->offerOlderPackageTrainHead;
    // With the list DragonTrain, BigBoy, SantaBadass and only DragonTrain bought, SantaBadass
    // fails for want of BigBoy; then BigBoy opens if older offers are allowed and it was not shown
    // today.
    for (auto it = shop->offerTrainHeadPackageIdList.rbegin(); it != shop->offerTrainHeadPackageIdList.rend(); ++it) {
        const std::string& id = *it;
        if (id == "SantaBadass") {
            auto* christmas = GameManager::Profile<ChristmasEventProfile>();
            if (christmas && !owns("SantaBadass") && !christmas->todayShowOffer && owns("BigBoy") &&
                owns("DragonTrain") && olderOffers) {
                christmas->todayShowOffer = true;
                OpenTrainIapOffer("SantaBadass");
                return;
            }
        } else if (id == "BigBoy") {
            auto* heads = GameManager::Profile<TrainHeadProfile>();
            if (heads && !owns("BigBoy") && !heads->todayShowOfferBigBoyPackage && owns("DragonTrain") && olderOffers) {
                heads->todayShowOfferBigBoyPackage = true;
                OpenTrainIapOffer("BigBoy");
                return;
            }
        } else if (id == "DragonTrain") {
            // This offer depends neither on another purchase nor on the older-offers setting.
            auto* newYear = GameManager::Profile<NewYearEventProfile>();
            if (newYear && !owns("DragonTrain") && !newYear->todayShowOffer) {
                newYear->todayShowOffer = true;
                OpenTrainIapOffer("DragonTrain");
                return;
            }
        }
    }
}

void RightPanel::OnEventChristmasClick() {
    if (showChristmasEventPanel) {
        showChristmasEventPanel();
        return;
    }
    ReportLocked("the Christmas event");
}

void RightPanel::OnRaidPassClick() {
    if (showRaidPassPanel) {
        showRaidPassPanel();
        return;
    }
    ReportLocked("the raid mode");
}

void RightPanel::OnDailyMissionClick() {
    if (showDailyMissionPanel) {
        showDailyMissionPanel();
    } else {
        ReportLocked("the daily missions");
    }
}

void RightPanel::OnOpenBoosterPanel() {
    if (showBoosterPanel) {
        showBoosterPanel();
    } else {
        ReportLocked("the booster panel");
    }
}

void RightPanel::OnX2SpeedClick() {
    if (showGameSpeedPanel) {
        showGameSpeedPanel();
    } else {
        ReportLocked("the game speed panel");
    }
}

}  // namespace rh
