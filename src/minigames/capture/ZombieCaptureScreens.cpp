#include "minigames/capture/ZombieCaptureScreens.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/ZombieCaptureProfile.h"
#include "minigames/capture/ZombieCaptureController.h"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "modes/common/ModePanels.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "station/hub/StationHooks.h"

namespace rh {

using namespace main_screen;

// ---- in-game bar ----

void ZombieCaptureInGamePanel::Start() {
    BaseUI::Start();
    EventManager& events = EventManager::Instance();
    events.AddListener(this, &ZombieCaptureInGamePanel::OnEnergyChanged);
    events.AddListener(this, &ZombieCaptureInGamePanel::OnZombieDnaChanged);
    events.AddListener(this, &ZombieCaptureInGamePanel::OnEnergy_Replenishing);
    SetInfo();
}

void ZombieCaptureInGamePanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void ZombieCaptureInGamePanel::SetInfo() {
    const ZombieCaptureProfile* profile = GameManager::Profile<ZombieCaptureProfile>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!profile) return;
    if (textEnergy) textEnergy->SetText(fmt::format("{}/{}", profile->currentEnergy, profile->MaxEnergy()));
    if (textZombieDNA && player)
        textZombieDNA->SetText(NumberConverter::ToStringN0(player->currentZombieDNA, NumberLengthType::Short));
    if (textCurrentLevel)
        textCurrentLevel->SetText(fmt::format("{} {}", Localization::Get("Text_Level"), profile->currentLevel));
    if (timerGroup) timerGroup->SetActive(profile->currentEnergy < profile->MaxEnergy());
}

void ZombieCaptureInGamePanel::OnEnergy_Replenishing(ZombieCaptureEnergyReplenishmentEvent& e) {
    if (timerGroup) timerGroup->SetActive(e.isReplenishing);
    if (textEnergyReplenishmentTime) {
        const int s = std::max(e.currentReplenishmentTimeInSecond, 0);
        textEnergyReplenishmentTime->SetText(fmt::format("{:02}:{:02}", s / 60, s % 60));
    }
}

void ZombieCaptureInGamePanel::OnBack_Clicked() {
    if (ZombieCaptureController* controller = ZombieCaptureController::Current()) controller->GotoNormalMode();
}

void ZombieCaptureInGamePanel::OnAddEnergy_Clicked() {
    if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>()) popup->SetInfoAndShow(GameMode::ZombieCapture);
}

// ---- end screen ----

void ZombieCaptureEndGamePanel::SetInfo(bool isVictory, int captured, int total, const BigInteger& amount) {
    if (panelWin) panelWin->SetActive(isVictory);
    if (panelLose) panelLose->SetActive(!isVictory);
    SetClaimButtonsInteractable(true);
    zombieDNAAmountToClaim = amount;
    if (textDNAAmount) textDNAAmount->SetText(NumberConverter::ToStringN0(amount, NumberLengthType::Short));
    if (textZombieCapturedCount) textZombieCapturedCount->SetText(fmt::format("{}/{}", captured, total));
}

void ZombieCaptureEndGamePanel::SetClaimButtonsInteractable(bool interactable) {
    if (buttonCollectx1) buttonCollectx1->SetInteractable(interactable);
    if (buttonCollectx3) buttonCollectx3->SetInteractable(interactable);
}

void ZombieCaptureEndGamePanel::NextLevel() {
    if (ZombieCaptureProfile* profile = GameManager::Profile<ZombieCaptureProfile>()) ++profile->currentLevel;
}

void ZombieCaptureEndGamePanel::AfterClaim() {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (tutorial && !tutorial->isCompleteZombieLab) {
        if (ZombieCaptureController* controller = ZombieCaptureController::Current()) controller->GotoNormalMode();
        ScreenHooks::StartTutorial("FirstTimeZombieLabUpgrade");
    }
}

void ZombieCaptureEndGamePanel::OnCollectx1_Clicked() {
    ClaimRewardAndConsumeEnergy(1);
    NextLevel();
    SetClaimButtonsInteractable(false);
    AfterClaim();
    AdRequests::ShowInterstitialAds(nullptr);
}

void ZombieCaptureEndGamePanel::OnCollectx3_Clicked() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<ZombieCaptureEndGamePanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (!self) return;
            self->ClaimRewardAndConsumeEnergy(3);
            self->NextLevel();
            self->SetClaimButtonsInteractable(false);
            self->AfterClaim();
            TrackingExtension::TrackRewardComplete("zombie_capture_reward");
        },
        nullptr, "zombie_capture_reward");
}

void ZombieCaptureEndGamePanel::ClaimRewardAndConsumeEnergy(int rewardMultiplier) {
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>())
        player->AddZombieDNA(zombieDNAAmountToClaim * BigInteger(rewardMultiplier));
    StopClaimSequence();
    claimSequence_ = StartCoroutine(PlayAnimationClaimReward(rewardMultiplier));
    if (ZombieCaptureProfile* profile = GameManager::Profile<ZombieCaptureProfile>()) {
        profile->ModifyCurrentEnergy(-1, true);
        profile->TryUpdateOutOfEnergyTimeToShowOfferExtraEnergy();
    }
}

Coroutine ZombieCaptureEndGamePanel::PlayAnimationClaimReward(int rewardMultiplier) {
    if (rewardMultiplier != 1) {
        if (textDNAAmount)
            textDNAAmount->SetText(NumberConverter::ToStringN0(zombieDNAAmountToClaim * BigInteger(rewardMultiplier),
                                                               NumberLengthType::Short));
        co_await WaitForSeconds{WAIT_FOR_ANIMATION_REWARD};
    }
    co_await WaitForSeconds{WAIT_FOR_PARTICLE_ATTRACTOR};
    claimSequence_ = {};
    if (ZombieCaptureController* controller = ZombieCaptureController::Current(); controller && controller->IsPlaying())
        controller->TryStartLevel();
    Hide();
}

void ZombieCaptureEndGamePanel::StopClaimSequence() {
    if (claimSequence_) StopCoroutine(claimSequence_);
    claimSequence_ = {};
}

void ZombieCaptureEndGamePanel::OnRetry_Clicked() {
    Hide();
    if (ZombieCaptureController* controller = ZombieCaptureController::Current()) controller->TryStartLevel();
}

void ZombieCaptureEndGamePanel::OnOutAnimationStart() {
    AdRequests::ShowInterstitialAds(nullptr);
}

// ---- building ----

namespace {

constexpr int HUD_ORDER = 12;
constexpr int DIALOG_ORDER = 22;
const Color DIM{0, 0, 0, 0.65f};
const Color WINDOW{0.13f, 0.15f, 0.22f, 1};
const Color GREEN{0.25f, 0.7f, 0.3f, 1};
const Color ORANGE{0.95f, 0.6f, 0.15f, 1};
const Color GREY{0.45f, 0.45f, 0.5f, 1};
const Color GOLD{1.0f, 0.85f, 0.3f, 1};

Text* Label(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
            const std::string& wordId, float fontSize, Color color = Color::white()) {
    RectTransform* node = Node(name, parent, anchor, size, position);
    Text* t = TextNode("Text", node, "", fontSize, color);
    if (!wordId.empty()) t->SetWordId(wordId);
    t->raycastTarget = false;
    return t;
}

template <class Panel>
Button* PanelButton(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                    Vector2 position, const std::string& wordId, Panel* panel, void (Panel::*method)()) {
    Button* button = ButtonNode(name, parent, color, anchor, size, position);
    Text* text = TextNode("Label", button->GetComponent<RectTransform>(), "", 40);
    text->SetWordId(wordId);
    text->raycastTarget = false;
    Ref<Panel> ref(panel);
    button->onClick.AddListener([ref, method] {
        if (ref) (ref.Get()->*method)();
    });
    return button;
}

RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects())
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    return nullptr;
}

GameController* FindBattle(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects())
        if (auto* battle = go->GetComponent<GameController>()) return battle;
    return nullptr;
}

void BuildInGamePanel(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("ZombieCaptureInGamePanel", canvas);
    root->Place({0.5f, 1}, {1080, 300}, {0, -60}, {0.5f, 1});
    Canvas::AddLayer(root, HUD_ORDER);
    MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<ZombieCaptureInGamePanel>();
    panel->textCurrentLevel = Label("Level", root, {0.5f, 1}, {500, 70}, {0, -50}, "", 46);
    RectTransform* energy = Node("Energy", root, {0, 1}, {360, 90}, {230, -140});
    panel->textEnergy = Label("Value", energy, {0.5f, 0.5f}, {200, 80}, {-40, 0}, "", 44, GOLD);
    RectTransform* timer = Node("Timer", energy, {0.5f, 0}, {200, 50}, {-40, -20});
    panel->textEnergyReplenishmentTime = Label("Value", timer, {0.5f, 0.5f}, {200, 50}, {}, "", 30);
    panel->timerGroup = timer->gameObject();
    PanelButton("AddEnergyButton", root, GREEN, {0, 1}, {90, 90}, {450, -140}, "ZombieCapture_AddEnergy", panel,
                &ZombieCaptureInGamePanel::OnAddEnergy_Clicked);
    RectTransform* dna = Node("ZombieDNA", root, {1, 1}, {300, 90}, {-200, -140});
    panel->textZombieDNA = Label("Value", dna, {0.5f, 0.5f}, {300, 80}, {}, "", 44, Color(0.4f, 0.9f, 1, 1));
    PanelButton("BackButton", root, GREY, {0, 1}, {160, 90}, {110, -50}, "ZombieCapture_Back", panel,
                &ZombieCaptureInGamePanel::OnBack_Clicked);
}

void BuildEndGamePanel(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("ZombieCaptureEndGamePanel", canvas);
    root->Stretch();
    ImageNode("Dim", root, DIM, {0.5f, 0.5f}, {0, 0})->rectTransform()->Stretch();
    Canvas::AddLayer(root, DIALOG_ORDER);
    MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<ZombieCaptureEndGamePanel>();

    RectTransform* win = ImageNode("Win", root, WINDOW, {0.5f, 0.5f}, {900, 900})->rectTransform();
    Label("Title", win, {0.5f, 1}, {700, 100}, {0, -80}, "ZombieCapture_Win", 60, GOLD);
    panel->textDNAAmount = Label("DNAAmount", win, {0.5f, 0.5f}, {500, 100}, {0, 120}, "", 64);
    panel->buttonCollectx1 =
        PanelButton("CollectX1Button", win, GREEN, {0.5f, 0}, {360, 140}, {-200, 140}, "ZombieCapture_ClaimX1", panel,
                    &ZombieCaptureEndGamePanel::OnCollectx1_Clicked);
    panel->buttonCollectx3 =
        PanelButton("CollectX3Button", win, ORANGE, {0.5f, 0}, {360, 140}, {200, 140}, "ZombieCapture_ClaimX3", panel,
                    &ZombieCaptureEndGamePanel::OnCollectx3_Clicked);
    panel->panelWin = win->gameObject();

    RectTransform* lose = ImageNode("Lose", root, WINDOW, {0.5f, 0.5f}, {900, 900})->rectTransform();
    Label("Title", lose, {0.5f, 1}, {700, 100}, {0, -80}, "ZombieCapture_Lose", 60);
    panel->textZombieCapturedCount = Label("Captured", lose, {0.5f, 0.5f}, {500, 100}, {0, 100}, "", 64);
    PanelButton("RetryButton", lose, GREEN, {0.5f, 0}, {420, 140}, {0, 140}, "ZombieCapture_Retry", panel,
                &ZombieCaptureEndGamePanel::OnRetry_Clicked);
    panel->panelLose = lose->gameObject();
}

MinigameExtraEnergyPanel* BuildExtraEnergyPanel(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("MinigameExtraEnergyPanel", canvas);
    root->Stretch();
    ImageNode("Dim", root, DIM, {0.5f, 0.5f}, {0, 0})->rectTransform()->Stretch();
    Canvas::AddLayer(root, DIALOG_ORDER + 2);
    MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<MinigameExtraEnergyPanel>();
    RectTransform* window = ImageNode("Window", root, WINDOW, {0.5f, 0.5f}, {800, 700})->rectTransform();
    window->GetComponent<Image>()->raycastTarget = true;
    Label("Title", window, {0.5f, 1}, {700, 100}, {0, -70}, "MinigameEnergy_Title", 54);
    panel->imageEnergyIcon = ImageNode("Icon", window, GOLD, {0.5f, 0.5f}, {140, 140}, {0, 110});
    panel->imageEnergyIcon->raycastTarget = false;
    panel->textBonusEnergyCount = Label("Amount", window, {0.5f, 0.5f}, {600, 80}, {0, -20}, "", 44);
    panel->textFreeExtraLeft = Label("FreeLeft", window, {0.5f, 0}, {600, 60}, {0, 260}, "", 34);
    panel->buttonExtraEnergy =
        PanelButton("ExtraEnergyButton", window, ORANGE, {0.5f, 0}, {420, 140}, {0, 120}, "MinigameEnergy_Watch", panel,
                    &MinigameExtraEnergyPanel::OnButtonExtraEnergy_Clicked);
    panel->buttonClose = PanelButton("CloseButton", window, GREY, {1, 1}, {110, 110}, {-70, -70},
                                     "MinigameEnergy_Close", panel, &MinigameExtraEnergyPanel::OnButtonClose_Clicked);
    return panel;
}

}  // namespace

void BuildZombieCaptureScreens(Scene& scene) {
    if (GameController* battle = FindBattle(scene)) {
        GameObject* object = scene.CreateGameObject("ZombieCaptureController");
        auto* controller = object->AddComponent<ZombieCaptureController>();
        controller->gameController = battle;
        battle->zombieCaptureController = controller;
    } else {
        Log::Error("Zombie Capture: the scene has no battle controller; the mode is not built");
    }
    RectTransform* canvas = RootCanvas(scene);
    if (!canvas) {
        Log::Error("Zombie Capture: the scene has no root canvas; its screens are not built");
        return;
    }
    BuildInGamePanel(canvas);
    BuildEndGamePanel(canvas);
    MinigameExtraEnergyPanel* energy = BuildExtraEnergyPanel(canvas);
    // The station's Zombie Capture room enters the mode and offers energy here.
    StationHooks::enterZombieCapture = [] { ZombieCaptureController::LoadGameMode(); };
    Ref<MinigameExtraEnergyPanel> energyRef(energy);
    StationHooks::showZombieCaptureEnergyOffer = [energyRef] {
        if (energyRef) energyRef->SetInfoAndShow(GameMode::ZombieCapture);
    };
}

}  // namespace rh
