/*
 * Shows the state of a running side-mode battle and passes the player's give-up on to the mode.
 * SetInfo has to come first: it looks the mode's controller up in the battle controller and keeps
 * the pointer, from which the level and the progress are then read. The seconds and the loot count
 * are handed in by the caller instead. Without a controller the display still opens, with an empty
 * progress label, and UpdateProgress does nothing.
 */
#include "modes/common/ExtraModeInBattlePanel.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "modes/IExtraModeController.h"
#include "shell/GameManager.h"
#include "shell/TutorialProfile.h"

namespace rh {

namespace {
const Color LOOT_PULSE_COLOR{0, 1, 0, 1};
}

void ExtraModeInBattlePanel::Start() {
    BaseUI::Start();
    // The size and colour at rest are recorded here, because the loot pulse changes both and needs
    // fixed values to start from.
    if (Text* loot = textLootCount.Get()) {
        lootFontSize_ = loot->fontSize;
        lootColor_ = loot->color;
    }
}

void ExtraModeInBattlePanel::OnEnable() {
    if (Text* loot = textLootCount.Get()) {
        lootFontSize_ = loot->fontSize;
        lootColor_ = loot->color;
    }
}

void ExtraModeInBattlePanel::SetInfo(GameMode mode) {
    gameMode = mode;
    GameController* battle = GameController::ExistingInstance();
    extraModeController = battle ? battle->GetExtraModeController(mode) : nullptr;
    if (Text* progress = progressTxt.Get())
        progress->SetText(extraModeController ? extraModeController->GetBattleProgressInfo() : "");

    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    // Without a tutorial profile the button stays hidden. With isCompleteSummonPet and
    // isCompleteRescue set but isCompleteUpgradeTrainHead not, this line gives true and the next
    // one takes it back.
    bool giveUp = tutorial && tutorial->isCompleteSummonPet;
    if (tutorial && tutorial->isCompleteRescue && !tutorial->isCompleteUpgradeTrainHead) giveUp = false;
    ShowGiveUpButton(giveUp);

    const bool isRescue = mode == GameMode::RescueCitizen;
    if (Image* icon = progressIcon.Get()) icon->sprite = isRescue ? rescueIcon : bossHuntIcon;
    if (Image* fill = progressFillerImg.Get()) fill->color = isRescue ? rescueColor : bossHuntFillColor;
    // Rescues fill an empty bar, a boss's hit points drain a full one; this is the picture until
    // the first UpdateProgress.
    if (Slider* slider = progressSlider.Get()) slider->SetValue(isRescue ? 0.0f : 1.0f, false);
    if (GameObject* loot = imageLoot.Get()) loot->SetActive(mode == GameMode::Raid);
    if (mode == GameMode::Raid) {
        if (Text* level = levelTxt.Get()) level->gameObject()->SetActive(false);
        if (Text* loot = textLootCount.Get()) loot->SetText("0");
    } else {
        if (Text* level = levelTxt.Get()) level->gameObject()->SetActive(true);
        WriteLevel();
    }
    Show();
}

void ExtraModeInBattlePanel::WriteLevel() {
    Text* level = levelTxt.Get();
    if (!level || !extraModeController) return;
    const char* word = gameMode == GameMode::RescueCitizen ? "Stage_Goal_RescueCitizen" : "BossHunt_Title";
    level->SetText(fmt::format("{} - {}", Localization::Get(word), extraModeController->GetCurrentLevel()));
}

void ExtraModeInBattlePanel::SetTimeTxt(int seconds) {
    if (Text* time = timeTxt.Get()) time->SetText(fmt::format("{}s", seconds));
}

void ExtraModeInBattlePanel::UpdateProgress() {
    if (!extraModeController) return;
    if (Slider* slider = progressSlider.Get()) slider->SetValue(extraModeController->GetBattleProgress(), false);
    if (Text* progress = progressTxt.Get()) progress->SetText(extraModeController->GetBattleProgressInfo());
}

void ExtraModeInBattlePanel::SetTextLootCount(int count) {
    Text* loot = textLootCount.Get();
    if (!loot) return;
    const std::string text = std::to_string(count);
    // An unchanged number leaves a running pulse alone, and after the "0" from SetInfo a first
    // count of 0 does not pulse.
    if (loot->text() == text) return;
    loot->SetText(text);
    // The old tweens end before the resting values are put back, since a live one would write over
    // them. The new tweens read their start from the text, so without the reset a pulse could
    // begin from whatever the last one left.
    lootColorTween_.Kill(true);
    lootSizeTween_.Kill(true);
    loot->fontSize = lootFontSize_;
    loot->color = lootColor_;
    Ref<Text> ref = loot;
    lootColorTween_ = Tween::To([ref] { return ref ? ref->color : Color{}; },
                                [ref](Color c) {
                                    if (ref) ref->color = c;
                                },
                                LOOT_PULSE_COLOR, LOOT_PULSE_SECONDS)
                          .SetLoops(2, LoopType::Yoyo)
                          .SetLink(LifeToken());
    // A resting size of 42 grows to 84 in 0.2 seconds.
    lootSizeTween_ = Tween::To([ref] { return ref ? ref->fontSize : 0.0f; },
                               [ref](float size) {
                                   if (ref) ref->fontSize = size;
                               },
                               lootFontSize_ * 2.0f, LOOT_PULSE_SECONDS)
                         .SetLoops(2, LoopType::Yoyo)
                         .SetLink(LifeToken());
}

void ExtraModeInBattlePanel::ShowGiveUpButton(bool shown) {
    if (GameObject* button = giveUpBtn.Get()) button->SetActive(shown);
}

void ExtraModeInBattlePanel::OnGiveUpClick() {
    // Hidden before the battle ends, so that a second click cannot ask for the same end again.
    ShowGiveUpButton(false);
    if (extraModeController) extraModeController->GiveUpBattle();
}

}  // namespace rh
