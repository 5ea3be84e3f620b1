#include "minigames/traffic/TrafficEscapeScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "minigames/traffic/TrafficEscapeController.h"
#include "modes/common/ModePanels.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PlayerProfile.h"
#include "shell/TutorialProfile.h"
#include "station/hub/StationHooks.h"

namespace rh {

using namespace main_screen;

// ---- count-up ----

namespace {
// The number before the first blank of a short form, read with the display's decimal separator; 0 when
// unreadable.
double LeadingNumber(const std::string& text) {
    std::string number = text.substr(0, text.find(' '));
    const std::string separator = NumberConverter::DecimalSeparator();
    if (separator != ".") {
        for (size_t at = number.find(separator); at != std::string::npos; at = number.find(separator, at + 1))
            number.replace(at, separator.size(), ".");
    }
    number.erase(std::remove(number.begin(), number.end(), ','), number.end());
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    return end && end != number.c_str() && *end == '\0' ? value : 0.0;
}
}  // namespace

TrafficEscapeCountUp TrafficEscapeCountUp::Make(const BigInteger& reward, int rewardMultiplier) {
    const BigInteger multiplied = reward * BigInteger(rewardMultiplier);
    const std::string a = NumberConverter::ToStringN0(reward, NumberLengthType::Short);
    const std::string b = NumberConverter::ToStringN0(multiplied, NumberLengthType::Short);
    TrafficEscapeCountUp c;
    c.startValue = LeadingNumber(a);
    c.endValue = LeadingNumber(b);
    const size_t blank = b.find(' ');
    c.unit = blank == std::string::npos ? "" : b.substr(blank + 1);
    c.withDecimals = multiplied > BigInteger(9999);
    return c;
}

std::string TrafficEscapeCountUp::TextAt(float t) const {
    const double share = std::clamp(static_cast<double>(t), 0.0, 1.0);
    const double value = startValue + (endValue - startValue) * share;
    if (withDecimals) return fmt::format("{:.2f} {}", value, unit);
    return fmt::format("{} {}", static_cast<long long>(value), unit);
}

// ---- in-game bar ----

void TrafficEscapeInGamePanel::Start() {
    BaseUI::Start();
    EventManager& events = EventManager::Instance();
    events.AddListener(this, &TrafficEscapeInGamePanel::OnEnergyChanged);
    events.AddListener(this, &TrafficEscapeInGamePanel::OnChipChanged);
    events.AddListener(this, &TrafficEscapeInGamePanel::OnEnergy_Replenishing);
    SetInfo();
}

void TrafficEscapeInGamePanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void TrafficEscapeInGamePanel::SetInfo() {
    const TrafficEscapeProfile* profile = GameManager::Profile<TrafficEscapeProfile>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!profile) return;
    if (textEnergy) textEnergy->SetText(fmt::format("{}/{}", profile->currentEnergy, profile->MaxEnergy()));
    if (textCurrencyAmount && player)
        textCurrencyAmount->SetText(NumberConverter::ToStringN0(player->currentChip, NumberLengthType::Short));
    if (textCurrentLevel)
        textCurrentLevel->SetText(fmt::format("{} {}", Localization::Get("Text_Level"), profile->currentLevel));
    if (timerGroup) timerGroup->SetActive(profile->currentEnergy < profile->MaxEnergy());
}

void TrafficEscapeInGamePanel::OnEnergy_Replenishing(TrafficEscapeEnergyReplenishmentEvent& e) {
    if (timerGroup) timerGroup->SetActive(e.isReplenishing);
    if (textEnergyReplenishmentTime) {
        const int s = std::max(static_cast<int>(e.currentReplenishmentTimeInSecond), 0);
        textEnergyReplenishmentTime->SetText(fmt::format("{:02}:{:02}", s / 60, s % 60));
    }
}

void TrafficEscapeInGamePanel::OnBack_Clicked() {
    if (TrafficEscapeController* controller = TrafficEscapeController::Current()) controller->GotoNormalMode();
}

void TrafficEscapeInGamePanel::OnAddEnergy_Clicked() {
    if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>()) popup->SetInfoAndShow(GameMode::TrafficEscape);
}

// ---- end screen ----

void TrafficEscapeEndGamePanel::SetInfo(bool isVictory, int escaped, int total, const BigInteger& reward) {
    if (panelWin) panelWin->SetActive(isVictory);
    SetClaimButtonsInteractable(true);
    currencyAmountToClaim = reward;
    if (textCurrencyAmount) textCurrencyAmount->SetText(NumberConverter::ToStringN0(reward, NumberLengthType::Short));
    if (textTrafficEscapedCount) textTrafficEscapedCount->SetText(fmt::format("{}/{}", escaped, total));
}

void TrafficEscapeEndGamePanel::SetClaimButtonsInteractable(bool interactable) {
    if (buttonCollectx1) buttonCollectx1->SetInteractable(interactable);
    if (buttonCollectx3) buttonCollectx3->SetInteractable(interactable);
}

void TrafficEscapeEndGamePanel::OnLanguage_Changed() {
    if (textCollectx1) textCollectx1->SetText(Localization::Get("Btn_Claim") + " x1");
    if (textCollectx3) textCollectx3->SetText(Localization::Get("Btn_Claim") + " x<size=80>2</size>");
}

void TrafficEscapeEndGamePanel::NextLevel() {
    if (TrafficEscapeProfile* profile = GameManager::Profile<TrafficEscapeProfile>()) ++profile->currentLevel;
}

void TrafficEscapeEndGamePanel::AfterClaim() {
    // While the chip-socket tutorial is not done, a claim goes straight back to the station.
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (tutorial && !tutorial->isCompleteChipSocket) {
        if (TrafficEscapeController* controller = TrafficEscapeController::Current()) controller->GotoNormalMode();
    }
}

void TrafficEscapeEndGamePanel::OnCollectx1_Clicked() {
    if (buttonCollectx1 && !buttonCollectx1->IsInteractable()) return;
    ClaimRewardAndConsumeEnergy(1);
    NextLevel();
    SetClaimButtonsInteractable(false);
    AfterClaim();
    AdRequests::ShowInterstitialAds(nullptr);
}

void TrafficEscapeEndGamePanel::OnCollectx3_Clicked() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<TrafficEscapeEndGamePanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (!self) return;
            self->ClaimRewardAndConsumeEnergy(AD_CLAIM_MULTIPLIER);
            self->NextLevel();
            self->SetClaimButtonsInteractable(false);
            self->AfterClaim();
            TrackingExtension::TrackRewardComplete("traffic_escape_reward");
        },
        nullptr, "");
}

void TrafficEscapeEndGamePanel::ClaimRewardAndConsumeEnergy(int rewardMultiplier) {
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>())
        player->AddChip(currencyAmountToClaim * BigInteger(rewardMultiplier));
    StopClaimSequence();
    claimSequence_ = StartCoroutine(PlayAnimationClaimReward(rewardMultiplier));
    if (TrafficEscapeProfile* profile = GameManager::Profile<TrafficEscapeProfile>())
        profile->ModifyCurrentEnergy(-1, true);
}

Coroutine TrafficEscapeEndGamePanel::PlayAnimationClaimReward(int rewardMultiplier) {
    if (rewardMultiplier != 1) {
        if (textCurrencyAmount) {
            // The amount turns green and grows while it counts up to the multiplied reward.
            const TrafficEscapeCountUp countUp = TrafficEscapeCountUp::Make(currencyAmountToClaim, rewardMultiplier);
            textCurrencyAmount->color = Color(0, 1, 0, 1);
            textCurrencyAmount->transform().SetLocalScale({1.4f, 1.4f, 1});
            for (float elapsed = 0; elapsed < TrafficEscapeCountUp::DURATION; elapsed += Time::deltaTime()) {
                textCurrencyAmount->SetText(countUp.TextAt(elapsed / TrafficEscapeCountUp::DURATION));
                co_await NextFrame{};
            }
            textCurrencyAmount->SetText(countUp.TextAt(1));
            textCurrencyAmount->color = Color::white();
            textCurrencyAmount->transform().SetLocalScale({1, 1, 1});
        }
        co_await WaitForSeconds{WAIT_FOR_ANIMATION_REWARD};
    }
    co_await WaitForSeconds{WAIT_FOR_PARTICLE_ATTRACTOR};
    claimSequence_ = {};
    if (TrafficEscapeController* controller = TrafficEscapeController::Current(); controller && controller->IsPlaying())
        controller->TryStartLevel();
    Hide();
}

void TrafficEscapeEndGamePanel::StopClaimSequence() {
    if (claimSequence_) StopCoroutine(claimSequence_);
    claimSequence_ = {};
}

void TrafficEscapeEndGamePanel::OnOutAnimationStart() {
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
                    Vector2 position, const std::string& wordId, Panel* panel, void (Panel::*method)(),
                    Text** label = nullptr) {
    Button* button = ButtonNode(name, parent, color, anchor, size, position);
    Text* text = TextNode("Label", button->GetComponent<RectTransform>(), "", 40);
    if (!wordId.empty()) text->SetWordId(wordId);
    text->raycastTarget = false;
    if (label) *label = text;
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
    RectTransform* root = RectTransform::Create("TrafficEscapeInGamePanel", canvas);
    root->Place({0.5f, 1}, {1080, 300}, {0, -60}, {0.5f, 1});
    Canvas::AddLayer(root, HUD_ORDER);
    MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<TrafficEscapeInGamePanel>();
    panel->textCurrentLevel = Label("Level", root, {0.5f, 1}, {500, 70}, {0, -50}, "", 46);
    RectTransform* energy = Node("Energy", root, {0, 1}, {360, 90}, {230, -140});
    panel->textEnergy = Label("Value", energy, {0.5f, 0.5f}, {200, 80}, {-40, 0}, "", 44, GOLD);
    RectTransform* timer = Node("Timer", energy, {0.5f, 0}, {200, 50}, {-40, -20});
    panel->textEnergyReplenishmentTime = Label("Value", timer, {0.5f, 0.5f}, {200, 50}, {}, "", 30);
    panel->timerGroup = timer->gameObject();
    PanelButton("AddEnergyButton", root, GREEN, {0, 1}, {90, 90}, {450, -140}, "TrafficEscape_AddEnergy", panel,
                &TrafficEscapeInGamePanel::OnAddEnergy_Clicked);
    RectTransform* chips = Node("Chips", root, {1, 1}, {300, 90}, {-200, -140});
    panel->textCurrencyAmount = Label("Value", chips, {0.5f, 0.5f}, {300, 80}, {}, "", 44, Color(0.6f, 0.9f, 1, 1));
    PanelButton("BackButton", root, GREY, {0, 1}, {160, 90}, {110, -50}, "TrafficEscape_Back", panel,
                &TrafficEscapeInGamePanel::OnBack_Clicked);
}

void BuildEndGamePanel(RectTransform* canvas) {
    RectTransform* root = RectTransform::Create("TrafficEscapeEndGamePanel", canvas);
    root->Stretch();
    ImageNode("Dim", root, DIM, {0.5f, 0.5f}, {0, 0})->rectTransform()->Stretch();
    Canvas::AddLayer(root, DIALOG_ORDER);
    MakePanelElement(root, true, 0.2f);
    auto* panel = root->gameObject()->AddComponent<TrafficEscapeEndGamePanel>();

    RectTransform* win = ImageNode("Win", root, WINDOW, {0.5f, 0.5f}, {900, 900})->rectTransform();
    Label("Title", win, {0.5f, 1}, {700, 100}, {0, -80}, "TrafficEscape_Win", 60, GOLD);
    panel->textTrafficEscapedCount = Label("EscapedCount", win, {0.5f, 0.5f}, {500, 80}, {0, 240}, "", 48);
    panel->textCurrencyAmount = Label("ChipAmount", win, {0.5f, 0.5f}, {500, 100}, {0, 120}, "", 64);
    panel->buttonCollectx1 = PanelButton("CollectX1Button", win, GREEN, {0.5f, 0}, {360, 140}, {-200, 140}, "", panel,
                                         &TrafficEscapeEndGamePanel::OnCollectx1_Clicked, &panel->textCollectx1);
    panel->buttonCollectx3 = PanelButton("CollectX3Button", win, ORANGE, {0.5f, 0}, {360, 140}, {200, 140}, "", panel,
                                         &TrafficEscapeEndGamePanel::OnCollectx3_Clicked, &panel->textCollectx3);
    panel->panelWin = win->gameObject();
    panel->OnLanguage_Changed();
}

}  // namespace

void BuildTrafficEscapeScreens(Scene& scene) {
    if (GameController* battle = FindBattle(scene)) {
        GameObject* object = scene.CreateGameObject("TrafficEscapeController");
        auto* controller = object->AddComponent<TrafficEscapeController>();
        controller->gameController = battle;
        battle->trafficEscapeController = controller;
    } else {
        Log::Error("Traffic Escape: the scene has no battle controller; the mode is not built");
    }
    RectTransform* canvas = RootCanvas(scene);
    if (!canvas) {
        Log::Error("Traffic Escape: the scene has no root canvas; its screens are not built");
        return;
    }
    BuildInGamePanel(canvas);
    BuildEndGamePanel(canvas);
    // The chip-socket hub's Traffic Escape entry enters the mode, or offers energy without any.
    StationHooks::enterTrafficEscape = [] { TrafficEscapeController::LoadGameMode(); };
    StationHooks::showTrafficEscapeEnergyOffer = [] {
        if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>()) popup->SetInfoAndShow(GameMode::TrafficEscape);
    };
}

}  // namespace rh
