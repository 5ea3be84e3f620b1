/*
 * Offers the player a few random options for the run's new core and applies the one picked. The
 * panel draws options through the core manager and fills its cards, which turn in and then accept
 * a press. A pressed card applies its option itself and raises an event; the panel answers by
 * locking all buttons and closes on a later frame, then calls the action given by whoever opened
 * it. Until then a rewarded advertisement can replace the cards, as often as the configuration
 * allows.
 */
#include "modes/expedition/screens/E_SelectecNewCoreOptionPanel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/TutorialProfile.h"
#include "station/TrainCoreManager.h"

namespace rh {

namespace {

// How many options each draw asks for, at opening and on a reroll; a draw may return fewer.
constexpr int CARD_COUNT = 3;
constexpr int LEGENDARY = static_cast<int>(ItemTier::Legendary);

TrainCoreManager* Cores() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->TrainCoreManager.get() : nullptr;
}

// Gives 0 when there is no manager or no temporary core, so the icon lookups still get a number.
int TempCoreRarity() {
    const TrainCoreManager* cores = Cores();
    return cores && cores->TempNewCore() ? static_cast<int>(cores->TempNewCore()->Rarity) : 0;
}

// A missing profile counts as done, so the tutorial is neither started nor reported to.
bool ChooseTutorialDone() {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    return !tutorial || tutorial->isCompleteChooseCoreOption;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetSprite(const Ref<Image>& image, const std::string* sprite) {
    if (Image* i = image.Get()) i->sprite = sprite ? *sprite : std::string();
}

}  // namespace

// ---- card ----

std::string E_ItemOfferOptionTrainCore::OptionName(CoreOptionType type) {
    // A type without a case here gets an empty name.
    switch (type) {
        case CoreOptionType::Attack:
            return Localization::Get("Text_Attack");
        case CoreOptionType::CritRate:
            return Localization::Get("Text_CritRate");
        case CoreOptionType::CritDmg:
            return Localization::Get("Text_CritDmg");
        case CoreOptionType::GoldBonus:
            return Localization::Get("Text_GoldBonus");
        case CoreOptionType::BossDmg:
            return Localization::Get("Text_BossDmg");
        case CoreOptionType::PetDmg:
            return Localization::Get("Text_BotDamage");
        case CoreOptionType::RarityUp:
            return Localization::Get("Text_Rarity_Up");
    }
    return {};
}

std::string E_ItemOfferOptionTrainCore::OptionValueText(const CoreOptionData& option) {
    // The float's own shortest text: 0.1f reads "0.1", not the digits of its double widening.
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to end. A
    // value of 2.5 gives "+2.5%", while a RarityUp of 1 gives "+1" without the percent sign.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), option.coreOptionValue);
    const std::string value = error == std::errc() ? std::string(buffer, end) : std::string("0");
    return "+" + value + (option.coreOption == CoreOptionType::RarityUp ? "" : "%");
}

void E_ItemOfferOptionTrainCore::Awake() {
    if (Button* b = thisBtn.Get()) b->onClick.AddListener([this] { ChooseThisOption(); });
}

void E_ItemOfferOptionTrainCore::SetInfo(const CoreOptionData& option) {
    // The card turns in; it takes a press once it faces the player.
    if (Button* b = thisBtn.Get()) b->SetInteractable(false);
    // At 90 degrees the card stands edge-on and is not visible; Update turns it to 0 from here. A
    // reroll fills the same cards again, so each fill restarts the turn.
    transform().SetLocalEulerAngles({0, 90, 0});
    turnLeft_ = TURN_SECONDS;

    // The option's own index, not the card's position; ChooseThisOption hands it back to the
    // manager.
    idOption = option.index;
    if (Text* t = typeOption.Get()) t->SetText(OptionName(option.coreOption));
    if (Text* t = valueOption.Get()) t->SetText(OptionValueText(option));
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (sprites) {
        if (option.coreOption == CoreOptionType::RarityUp) {
            // A rarity option shows the core as it would look one rarity higher. At Legendary the
            // number stays at Legendary, since there is no higher icon to ask for.
            SetSprite(icon, sprites->GetIconTrainCoreSprite(std::min(TempCoreRarity() + 1, LEGENDARY), false));
        } else {
            SetSprite(icon, sprites->GetIconCoreOption(static_cast<int>(option.coreOption)));
        }
    }
    // Both effects go off first, because a refilled card may still show the one from its last
    // option.
    SetShown(rareEffect, false);
    SetShown(epicEffect, false);
    // Grades 2 and 3 use backgrounds 2 and 3, and any other grade uses 0. The number goes where
    // the head slots pass a rarity, as the cards share those sprites.
    const int background = option.grade == 3 ? 3 : option.grade == 2 ? 2 : 0;
    if (option.grade == 3) SetShown(epicEffect, true);
    if (option.grade == 2) SetShown(rareEffect, true);
    if (sprites) SetSprite(bg, sprites->GetBgSlotChooseTrainInExpeditionSprite(background));
    ShowGrade(listStartIcon, option.grade);
}

// Lights stars from the left: grade 2 with three stars gives two gold and one grey. A grade above
// the number of stars lights them all.
void E_ItemOfferOptionTrainCore::ShowGrade(const std::vector<Ref<Image>>& stars, int grade) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (Image* star = stars[static_cast<size_t>(i)].Get()) {
            const std::string* sprite = sprites ? sprites->GetIconStart(i < grade) : nullptr;
            star->sprite = sprite ? *sprite : std::string();
            star->color = i < grade ? Color(1, 0.85f, 0.3f, 1) : Color(0.35f, 0.35f, 0.4f, 1);
        }
    }
}

void E_ItemOfferOptionTrainCore::Update() {
    // Zero means the card has finished turning, so the code at the end of the turn runs once for
    // each fill.
    if (turnLeft_ <= 0) return;
    // Real time: the pick may show while the game's time is held.
    turnLeft_ = std::max(0.0f, turnLeft_ - Time::unscaledDeltaTime());
    // The angle shrinks with the time left: half of TURN_SECONDS gives 45 degrees. The clamp to 0
    // above makes the last step land exactly on 0.
    transform().SetLocalEulerAngles({0, 90.0f * turnLeft_ / TURN_SECONDS, 0});
    if (turnLeft_ > 0) return;
    if (Button* b = thisBtn.Get()) b->SetInteractable(true);
    SetShown(rerollEffect, true);
}

void E_ItemOfferOptionTrainCore::ChooseThisOption() {
    if (TrainCoreManager* cores = Cores()) {
        // Applied before the event is raised, so listeners find the option already on the core. If
        // there is no manager the event still goes out, and the panel closes instead of holding up
        // the run.
        cores->ApplyNewOptionForNewCore(idOption);
    } else {
        Log::Error("E_ItemOfferOptionTrainCore: no train core manager; the option is not applied");
    }
    SetShown(rerollEffect, false);
    if (!ChooseTutorialDone()) ScreenHooks::ReportTutorialTrigger("ChooseOptionTrainCore");
    chooseTrainCoreOption.Trigger();
}

// ---- pick ----

int E_SelectecNewCoreOptionPanel::ConfiguredRerolls() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    // A missing configuration or a negative number means no rerolls, which leaves the button
    // disabled.
    return config ? std::max(0, config->rerollTimeTrainCore) : 0;
}

void E_SelectecNewCoreOptionPanel::Awake() {
    BaseUI::Awake();
    // This is how a pick on any card reaches the panel; OnDestroy removes the same pair.
    EventManager::Instance().AddListener(this, &E_SelectecNewCoreOptionPanel::OnChooseTrainCoreOption);
    if (Button* b = rerollBtn.Get()) b->onClick.AddListener([this] { RerollOption(); });
}

void E_SelectecNewCoreOptionPanel::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &E_SelectecNewCoreOptionPanel::OnChooseTrainCoreOption);
}

void E_SelectecNewCoreOptionPanel::SetInfoAndShow(const std::vector<CoreOptionData>& options,
                                                  std::function<void()> onClose) {
    // Kept because a reroll draws from these rows again, after this call has returned.
    rawCoreData = options;
    // Stored before the draw, since the path without options closes at once and needs it.
    onCloseAction = std::move(onClose);
    closeNextFrame_ = false;
    TrainCoreManager* cores = Cores();
    const std::vector<CoreOptionData> drawn =
        cores ? cores->CreatRandomLineBonusForNewCore(&rawCoreData, false, CARD_COUNT) : std::vector<CoreOptionData>{};
    if (drawn.empty()) {
        // Nothing to take: the run goes on rather than wait on a pick without cards.
        Log::Errorf("E_SelectecNewCoreOptionPanel: no option to offer among {} rows; the pick is skipped",
                    rawCoreData.size());
        // Runs the close action inside this call, so the caller may be called back before
        // SetInfoAndShow returns.
        Close();
        return;
    }
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>())
        SetSprite(coreIcon, sprites->GetIconTrainCoreSprite(TempCoreRarity(), false));
    FillCards(drawn);
    // Each opening starts with the full number of rerolls; the button is refreshed after this
    // because it shows the count.
    rerollTimeremaining = ConfiguredRerolls();
    RefreshRerollButton();
    if (!ChooseTutorialDone()) ScreenHooks::StartTutorial("FirstTimeChooseCoreOption");
    Show();
}

void E_SelectecNewCoreOptionPanel::FillCards(const std::vector<CoreOptionData>& drawn) {
    if (static_cast<int>(drawn.size()) < static_cast<int>(coreOptionList.size()))
        Log::Warningf("E_SelectecNewCoreOptionPanel: only {} options to offer; the other cards stay hidden",
                      drawn.size());
    for (int i = 0; i < static_cast<int>(coreOptionList.size()); ++i) {
        E_ItemOfferOptionTrainCore* card = coreOptionList[i].Get();
        if (!card) continue;
        // Cards without an option are hidden: 2 options on 3 cards leave the third one off. A
        // later, fuller draw shows it again.
        const bool shown = i < static_cast<int>(drawn.size());
        card->gameObject()->SetActive(shown);
        if (shown) card->SetInfo(drawn[i]);
    }
}

void E_SelectecNewCoreOptionPanel::RefreshRerollButton() {
    // Disabled when no rerolls are left and also once a card has been picked. With 1 of 2 left the
    // text reads "(1/2)".
    if (Button* b = rerollBtn.Get()) b->SetInteractable(rerollTimeremaining > 0 && !closeNextFrame_);
    if (Text* t = textRerollTimeRemaining.Get())
        t->SetText("(" + std::to_string(rerollTimeremaining) + "/" + std::to_string(ConfiguredRerolls()) + ")");
}

void E_SelectecNewCoreOptionPanel::RerollOption() {
    if (rerollTimeremaining <= 0 || closeNextFrame_) return;
    AdManager* ads = AdManager::ExistingInstance();
    if (!ads) {
        Log::Error("E_SelectecNewCoreOptionPanel: no advertisement service; no reroll");
        return;
    }
    // The reward arrives later, when the panel may be gone. The callback holds this reference and
    // asks it for the panel, rather than keeping a bare pointer.
    Ref<E_SelectecNewCoreOptionPanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            E_SelectecNewCoreOptionPanel* panel = self.Get();
            // Checked again because things may have changed while the advertisement played: a pick
            // may be waiting to close, or the last reroll may be used up.
            if (!panel || panel->closeNextFrame_ || panel->rerollTimeremaining <= 0) return;
            TrainCoreManager* cores = Cores();
            // Leaves before the count is lowered, so no reroll is spent without a draw.
            if (!cores) return;
            const std::vector<CoreOptionData> drawn =
                cores->CreatRandomLineBonusForNewCore(&panel->rawCoreData, true, CARD_COUNT);
            panel->rerollTimeremaining -= 1;
            panel->RefreshRerollButton();
            if (drawn.empty()) {
                Log::Error("E_SelectecNewCoreOptionPanel: the reroll found no option; the cards stay");
            } else {
                panel->FillCards(drawn);
            }
            TrackingExtension::TrackRewardComplete("reroll_core_option");
        },
        nullptr, "");
}

void E_SelectecNewCoreOptionPanel::OnChooseTrainCoreOption(ChooseTrainCoreOption&) {
    // Only the first pick counts; further events before the panel closes are ignored.
    if (closeNextFrame_) return;
    // Set before the refresh, which reads it to disable the reroll button.
    closeNextFrame_ = true;
    RefreshRerollButton();
    for (Ref<E_ItemOfferOptionTrainCore>& card : coreOptionList) {
        if (E_ItemOfferOptionTrainCore* c = card.Get()) {
            if (Button* b = c->thisBtn.Get()) b->SetInteractable(false);
        }
    }
    closeAfterFrame_ = Time::frameCount();
}

void E_SelectecNewCoreOptionPanel::Update() {
    // The comparison is strict: a pick in frame 100 closes in frame 101 at the earliest, so the
    // panel never closes from inside the card's own press.
    if (closeNextFrame_ && Time::frameCount() > closeAfterFrame_) {
        closeNextFrame_ = false;
        Close();
    }
}

void E_SelectecNewCoreOptionPanel::Close() {
    Hide();
    // The action is moved out and the member emptied before the call, because the action may open
    // this panel again and store a new one. Clearing afterwards would erase that new action.
    // Hiding comes first for the same reason: it would otherwise hide the reopened panel.
    std::function<void()> action = std::move(onCloseAction);
    onCloseAction = nullptr;
    if (action) action();
}

}  // namespace rh
