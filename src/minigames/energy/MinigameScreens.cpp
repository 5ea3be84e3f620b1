/*
 * Drives the shared in-game bar and win screen of the energy mini-games and builds their node
 * trees. The bar redraws from the mini-game's controller whenever SetInfo runs. On the win screen
 * ShowReward opens the claims, and a click leads through Claimed, which credits the reward, starts
 * the claim coroutine, spends energy, advances the level and closes both buttons. The coroutine
 * then waits out the animation before it asks the controller for the next level, so the
 * bookkeeping is done by that time. The builders at the end create the nodes and hand their
 * pointers to the panels.
 */
#include "minigames/energy/MinigameScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/energy/EnergyMinigame.h"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "modes/common/ModePanels.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/AdRequests.h"
#include "shell/LanguagePanel.h"
#include "shell/MainScreen.h"
#include "shell/PopupBuilder.h"

namespace rh {

// ---- count-up ----

namespace {
// The number before the first blank of a short form, read with the display's decimal separator; 0 when
// unreadable.
double LeadingNumber(const std::string& text) {
    // Without a blank, find gives npos and substr keeps the whole text.
    std::string number = text.substr(0, text.find(' '));
    const std::string separator = NumberConverter::DecimalSeparator();
    // The decimal separator becomes a point before the commas are dropped. With a decimal comma
    // "12,34" turns into "12.34"; in the other order it would end up as 1234. With a decimal point
    // this step is skipped, and "9,999" loses its comma below and reads 9999.
    if (separator != ".") {
        for (size_t at = number.find(separator); at != std::string::npos; at = number.find(separator, at + 1))
            number.replace(at, separator.size(), ".");
    }
    number.erase(std::remove(number.begin(), number.end(), ','), number.end());
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The number counts only when strtod read at least one character and stopped at the very end,
    // so an empty text or trailing letters give 0.
    return end && end != number.c_str() && *end == '\0' ? value : 0.0;
}
}  // namespace

MinigameCountUp MinigameCountUp::Make(const BigInteger& reward, int rewardMultiplier) {
    const BigInteger multiplied = reward * BigInteger(rewardMultiplier);
    const std::string a = NumberConverter::ToStringN0(reward, NumberLengthType::Short);
    const std::string b = NumberConverter::ToStringN0(multiplied, NumberLengthType::Short);
    MinigameCountUp c;
    c.startValue = LeadingNumber(a);
    c.endValue = LeadingNumber(b);
    // The unit comes from the multiplied amount, so the text at the end of the run matches the
    // final reward. Amounts without a unit leave it empty.
    const size_t blank = b.find(' ');
    c.unit = blank == std::string::npos ? "" : b.substr(blank + 1);
    // Decided from the exact product and not from the shortened number: 5000 x 2 = 10000 shows
    // decimals, 3333 x 3 = 9999 does not.
    c.withDecimals = multiplied > BigInteger(9999);
    return c;
}

std::string MinigameCountUp::TextAt(float t) const {
    // The share is held to 0..1, so a late frame cannot run past the end value. From 100 to 200, t
    // = 0.25 gives 125; without decimals the fraction is cut off, not rounded.
    const double share = std::clamp(static_cast<double>(t), 0.0, 1.0);
    const double value = startValue + (endValue - startValue) * share;
    if (withDecimals) return fmt::format("{:.2f} {}", value, unit);
    return fmt::format("{} {}", static_cast<long long>(value), unit);
}

// ---- in-game bar ----

void MinigameInGamePanel::Start() {
    BaseUI::Start();
    EventManager::Instance().AddListener(this, &MinigameInGamePanel::OnLanguageChanged);
    ListenToModeEvents();
    // The events only report later changes, so the bar is filled once here.
    SetInfo();
}

void MinigameInGamePanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void MinigameInGamePanel::SetInfo() {
    EnergyMinigame* game = Minigame();
    // Without a mini-game the bar keeps its last texts. The text fields are each checked too, so a
    // panel may be built without some of them.
    if (!game) return;
    const int energy = game->GetKeyCount();
    const int maxEnergy = game->GetMaxKey();
    if (textEnergy) textEnergy->SetText(fmt::format("{}/{}", energy, maxEnergy));
    if (textCurrencyAmount)
        textCurrencyAmount->SetText(NumberConverter::ToStringN0(CurrencyAmount(), NumberLengthType::Short));
    if (textCurrentLevel)
        textCurrentLevel->SetText(fmt::format("{} {}", Localization::Get("Text_Level"), game->GetCurrentLevel()));
    if (timerGroup) timerGroup->SetActive(energy < maxEnergy);
}

void MinigameInGamePanel::ShowRefill(int secondsLeft, bool isReplenishing) {
    if (timerGroup) timerGroup->SetActive(isReplenishing);
    if (textEnergyReplenishmentTime) {
        // Negative seconds read as 00:00. Minutes are not carried into hours: 125 gives 02:05 and
        // 3600 gives 60:00.
        const int s = std::max(secondsLeft, 0);
        textEnergyReplenishmentTime->SetText(fmt::format("{:02}:{:02}", s / 60, s % 60));
    }
}

void MinigameInGamePanel::OnBack_Clicked() {
    if (EnergyMinigame* game = Minigame()) game->GotoNormalMode();
}

void MinigameInGamePanel::OnAddEnergy_Clicked() {
    EnergyMinigame* game = Minigame();
    // The pop-up serves both mini-games, so it is told the mode whose energy it should offer.
    if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>(); popup && game) popup->SetInfoAndShow(game->Mode());
}

// ---- end screen ----

void MinigameEndGamePanel::Start() {
    BaseUI::Start();
    EventManager::Instance().AddListener(this, &MinigameEndGamePanel::OnLanguageChanged);
}

void MinigameEndGamePanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void MinigameEndGamePanel::ShowReward(const BigInteger& amount) {
    // Opens the claims again that the previous level's claim closed. The amount is kept
    // unmultiplied; the factor is applied only when a claim pays.
    SetClaimButtonsInteractable(true);
    amountToClaim = amount;
    if (textAmount) textAmount->SetText(NumberConverter::ToStringN0(amount, NumberLengthType::Short));
}

// The buttons' state is also the record of whether the level's reward is still open: both click
// handlers and the advertisement callback check it before paying.
void MinigameEndGamePanel::SetClaimButtonsInteractable(bool interactable) {
    if (buttonCollectx1) buttonCollectx1->SetInteractable(interactable);
    if (buttonCollectx3) buttonCollectx3->SetInteractable(interactable);
}

void MinigameEndGamePanel::OnLanguage_Changed() {
    const std::string claim = Localization::Get("Btn_Claim");
    if (textCollectx1) textCollectx1->SetText(claim + " x1");
    if (textCollectx3) textCollectx3->SetText(fmt::format("{} x<size=80>{}</size>", claim, adClaimMultiplier));
}

// Both claims end here. The next level is saved in the same call, while the coroutine started by
// the first step waits at least WAIT_FOR_PARTICLE_ATTRACTOR before TryStartLevel, so it starts the
// new level and not the one just won.
void MinigameEndGamePanel::Claimed(int rewardMultiplier) {
    ClaimRewardAndConsumeEnergy(rewardMultiplier);
    NextLevel();
    SetClaimButtonsInteractable(false);
    AfterClaim();
}

void MinigameEndGamePanel::OnCollectx1_Clicked() {
    // A level's reward is claimed once.
    if (buttonCollectx1 && !buttonCollectx1->IsInteractable()) return;
    Claimed(1);
    AdRequests::ShowInterstitialAds(nullptr);
}

void MinigameEndGamePanel::OnCollectx3_Clicked() {
    // Nothing is paid or closed at the click. The claim is booked only in the reward callback, so
    // an advertisement that gives no reward leaves both buttons as they were.
    if (buttonCollectx3 && !buttonCollectx3->IsInteractable()) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<MinigameEndGamePanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            // Both claims are closed once one of them has paid.
            if (!self || (self->buttonCollectx3 && !self->buttonCollectx3->IsInteractable())) return;
            // The factor is adClaimMultiplier, 2 unless the mode sets another, whatever the
            // button's name says.
            self->Claimed(self->adClaimMultiplier);
            TrackingExtension::TrackRewardComplete(self->adClaimPlacement);
        },
        nullptr, namesAdClaimPlacement ? adClaimPlacement : std::string());
}

void MinigameEndGamePanel::ConsumeEnergy() {
    if (EnergyMinigame* game = Minigame()) game->ConsumeEnergyUnit();
}

void MinigameEndGamePanel::NextLevel() {
    if (EnergyMinigame* game = Minigame()) game->AdvanceLevel();
}

void MinigameEndGamePanel::ClaimRewardAndConsumeEnergy(int rewardMultiplier) {
    // The reward is credited before the animation begins, so stopping the sequence later does not
    // take it back. An amount of 500 with a multiplier of 2 credits 1000.
    CreditReward(amountToClaim * BigInteger(rewardMultiplier));
    // An earlier sequence still waiting would start a level of its own, so it is ended before its
    // handle is replaced.
    StopClaimSequence();
    claimSequence_ = StartCoroutine(PlayAnimationClaimReward(rewardMultiplier));
    ConsumeEnergy();
}

// A single claim only waits 1.2 s. A multiplied one first counts up for about 0.55 s and holds for
// 0.8 s, about 2.55 s together; without an amount text the count-up drops out but the hold stays.
Coroutine MinigameEndGamePanel::PlayAnimationClaimReward(int rewardMultiplier) {
    if (rewardMultiplier != 1) {
        if (textAmount) {
            // The amount turns green and grows while it counts up to the multiplied reward.
            const MinigameCountUp countUp = MinigameCountUp::Make(amountToClaim, rewardMultiplier);
            textAmount->color = Color(0, 1, 0, 1);
            textAmount->transform().SetLocalScale({1.4f, 1.4f, 1});
            for (float elapsed = 0; elapsed < MinigameCountUp::DURATION; elapsed += Time::deltaTime()) {
                textAmount->SetText(countUp.TextAt(elapsed / MinigameCountUp::DURATION));
                co_await NextFrame{};
            }
            // The loop ends before a share of 1 is drawn, so the exact final amount is written
            // here.
            textAmount->SetText(countUp.TextAt(1));
            textAmount->color = Color::white();
            textAmount->transform().SetLocalScale({1, 1, 1});
        }
        co_await WaitForSeconds{WAIT_FOR_ANIMATION_REWARD};
    }
    co_await WaitForSeconds{WAIT_FOR_PARTICLE_ATTRACTOR};
    // The handle is cleared before the controller is called: a StopClaimSequence reached from
    // TryStartLevel then finds nothing to stop, and this coroutine still gets to Hide. IsPlaying
    // keeps a level from starting when the battle no longer runs the mini-game.
    claimSequence_ = {};
    if (EnergyMinigame* game = Minigame(); game && game->IsPlaying()) game->TryStartLevel();
    Hide();
}

void MinigameEndGamePanel::StopClaimSequence() {
    if (claimSequence_) StopCoroutine(claimSequence_);
    claimSequence_ = {};
}

void MinigameEndGamePanel::OnOutAnimationStart() {
    AdRequests::ShowInterstitialAds(nullptr);
}

// ---- building ----

namespace minigame_ui {

namespace {

using main_screen::ImageNode;
using main_screen::MakePanelElement;
using popup_ui::AddText;
using popup_ui::Node;

Text* Label(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
            const std::string& wordId, float fontSize, Color color = Color::white()) {
    Text* text = AddText(parent, name, anchor, size, position, wordId, fontSize);
    text->color = color;
    return text;
}

// A button with a label (the word `wordId`, or blank until its panel writes it) that calls a panel method.
template <class Panel>
Button* PanelButton(RectTransform* parent, const std::string& name, Color color, Vector2 anchor, Vector2 size,
                    Vector2 position, const std::string& wordId, Panel* panel, void (Panel::*method)(),
                    Text** label = nullptr) {
    // A button without a word gets a single blank as its text until its panel writes the label.
    Button* button =
        popup_ui::AddButton(parent, name, anchor, size, position, color, wordId, wordId.empty() ? " " : "");
    if (label) *label = button->gameObject()->GetComponentInChildren<Text>(true);
    // The click handler holds a checked reference, so a click after the panel is gone does
    // nothing.
    Ref<Panel> ref(panel);
    button->onClick.AddListener([ref, method] {
        if (ref) (ref.Get()->*method)();
    });
    return button;
}

}  // namespace

RectTransform* InGamePanelRoot(RectTransform* canvas, const std::string& name) {
    RectTransform* root = RectTransform::Create(name, canvas);
    root->Place({0.5f, 1}, {1080, 300}, {0, -60}, {0.5f, 1});
    // HUD_ORDER is lower than DIALOG_ORDER, which keeps the bar on a layer of its own apart from
    // the end screens and the pop-up.
    Canvas::AddLayer(root, HUD_ORDER);
    MakePanelElement(root, true, 0.2f);
    return root;
}

void FillInGamePanel(RectTransform* root, MinigameInGamePanel* panel, const InGameLook& look) {
    // The texts made with an empty word have no fixed wording: SetInfo and ShowRefill write them.
    panel->textCurrentLevel = Label(root, "Level", {0.5f, 1}, {500, 70}, {0, -50}, "", 46);
    RectTransform* energy = Node("Energy", root, {0, 1}, {360, 90}, {230, -140});
    panel->textEnergy = Label(energy, "Value", {0.5f, 0.5f}, {200, 80}, {-40, 0}, "", 44, GOLD);
    RectTransform* timer = Node("Timer", energy, {0.5f, 0}, {200, 50}, {-40, -20});
    panel->textEnergyReplenishmentTime = Label(timer, "Value", {0.5f, 0.5f}, {200, 50}, {}, "", 30);
    // The group is the node that holds the time text, so switching it off hides the countdown and
    // leaves the energy count beside it visible.
    panel->timerGroup = timer->gameObject();
    PanelButton(root, "AddEnergyButton", GREEN, {0, 1}, {90, 90}, {450, -140}, look.addEnergyWord, panel,
                &MinigameInGamePanel::OnAddEnergy_Clicked);
    RectTransform* currency = Node(look.currencyNode, root, {1, 1}, {300, 90}, {-200, -140});
    panel->textCurrencyAmount = Label(currency, "Value", {0.5f, 0.5f}, {300, 80}, {}, "", 44, look.currencyColor);
    PanelButton(root, "BackButton", GREY, {0, 1}, {160, 90}, {110, -50}, look.backWord, panel,
                &MinigameInGamePanel::OnBack_Clicked);
}

RectTransform* EndGamePanelRoot(RectTransform* canvas, const std::string& name, int order) {
    RectTransform* root = RectTransform::Create(name, canvas);
    root->Stretch();
    // The dimming image is made with no size and then stretched over the root. It is the first
    // child, so content added later is drawn over it.
    ImageNode("Dim", root, popup_ui::DIM, {0.5f, 0.5f}, {0, 0})->rectTransform()->Stretch();
    Canvas::AddLayer(root, order);
    MakePanelElement(root, true, 0.2f);
    return root;
}

RectTransform* FillWinView(RectTransform* root, MinigameEndGamePanel* panel, const std::string& titleWord,
                           const std::string& amountNode) {
    RectTransform* win = ImageNode("Win", root, WINDOW, {0.5f, 0.5f}, {900, 900})->rectTransform();
    Label(win, "Title", {0.5f, 1}, {700, 100}, {0, -80}, titleWord, 60, GOLD);
    panel->textAmount = Label(win, amountNode, {0.5f, 0.5f}, {500, 100}, {0, 120}, "", 64);
    panel->buttonCollectx1 = PanelButton(win, "CollectX1Button", GREEN, {0.5f, 0}, {360, 140}, {-200, 140}, "", panel,
                                         &MinigameEndGamePanel::OnCollectx1_Clicked, &panel->textCollectx1);
    panel->buttonCollectx3 = PanelButton(win, "CollectX3Button", ORANGE, {0.5f, 0}, {360, 140}, {200, 140}, "", panel,
                                         &MinigameEndGamePanel::OnCollectx3_Clicked, &panel->textCollectx3);
    panel->panelWin = win->gameObject();
    // Writes the claim labels, so it has to follow both buttons, which set the label pointers. It
    // reads adClaimMultiplier now: a mode with another multiplier sets it before this call, or the
    // label shows the old one until OnLanguage_Changed runs again.
    panel->OnLanguage_Changed();
    return win;
}

MinigameExtraEnergyPanel* BuildExtraEnergyPanel(RectTransform* canvas) {
    // Two above the end screens' default order, 24 against 22, so the pop-up lies over an end
    // screen that is still showing.
    RectTransform* root = EndGamePanelRoot(canvas, "MinigameExtraEnergyPanel", DIALOG_ORDER + 2);
    // The component is added before the content because the buttons below bind their clicks to it.
    auto* panel = root->gameObject()->AddComponent<MinigameExtraEnergyPanel>();
    RectTransform* window = ImageNode("Window", root, WINDOW, {0.5f, 0.5f}, {800, 700})->rectTransform();
    window->GetComponent<Image>()->raycastTarget = true;
    Label(window, "Title", {0.5f, 1}, {700, 100}, {0, -70}, "MinigameEnergy_Title", 54);
    panel->imageEnergyIcon = ImageNode("Icon", window, GOLD, {0.5f, 0.5f}, {140, 140}, {0, 110});
    // The icon is only decoration and takes no pointer hits, unlike the window behind it.
    panel->imageEnergyIcon->raycastTarget = false;
    // The amount and the number left stay blank until PopulateUI fills them for the chosen mode.
    panel->textBonusEnergyCount = Label(window, "Amount", {0.5f, 0.5f}, {600, 80}, {0, -20}, "", 44);
    panel->textFreeExtraLeft = Label(window, "FreeLeft", {0.5f, 0}, {600, 60}, {0, 260}, "", 34);
    panel->buttonExtraEnergy =
        PanelButton(window, "ExtraEnergyButton", ORANGE, {0.5f, 0}, {420, 140}, {0, 120}, "MinigameEnergy_Watch", panel,
                    &MinigameExtraEnergyPanel::OnButtonExtraEnergy_Clicked);
    panel->buttonClose = PanelButton(window, "CloseButton", GREY, {1, 1}, {110, 110}, {-70, -70},
                                     "MinigameEnergy_Close", panel, &MinigameExtraEnergyPanel::OnButtonClose_Clicked);
    return panel;
}

}  // namespace minigame_ui
}  // namespace rh
