/*
 * Runs the star rating prompt from the end of a battle to the store page. Won battles advance a
 * countdown kept in SharingProfile, and TryShow uses it to decide whether to open the panel or go
 * straight on to the caller's next step. While the panel is open, a star press sets
 * ratedStarCount, which the rate button then acts on. The caller's continuation waits in onHide_
 * and is run when the panel starts to close, or at once if it never opened.
 */
#include "liveops/RateGamePanel.h"

#include <string>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/AutoCloseUI.h"
#include "liveops/SharingManager.h"
#include "liveops/social/SharingProfile.h"
#include "services/TrackingManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

SharingProfile* RateGamePanel::Profile() {
    return GameManager::Profile<SharingProfile>();
}

void RateGamePanel::Start() {
    BaseUI::Start();
    EventManager::Instance().AddListener(this, &RateGamePanel::OnPostBattle);
    // The handlers hold a Ref instead of a bare pointer and test it first, so a click arriving
    // after the panel is destroyed does nothing.
    Ref<RateGamePanel> self(this);
    if (Button* b = buttonClose.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnCloseClicked();
        });
    if (Button* b = buttonRate.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnRateClicked();
        });
    for (int i = 0; i < static_cast<int>(buttonStars.size()); ++i) {
        // The index is captured by value because each button must keep its own number after the
        // loop has moved on.
        if (Button* b = buttonStars[static_cast<size_t>(i)].Get())
            b->onClick.AddListener([self, i] {
                if (self) self->OnStarClicked(i);
            });
    }
}

void RateGamePanel::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &RateGamePanel::OnPostBattle);
}

void RateGamePanel::OnPostBattle(PostBattleEvent& e) {
    if (!e.isVictory) return;
    if (SharingProfile* profile = Profile()) profile->TryUpdateCountdownToShowRateApp();
}

// Either condition is enough: the countdown has run out, or the player stands on level 1 of the
// first prompt stage. The second works even when no SharingProfile is registered.
bool RateGamePanel::CanShow() const {
    const SharingProfile* profile = Profile();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const bool arrivedAtFirstStage =
        player && player->currentGameStage == SharingProfile::FIRST_PROMPT_STAGE && player->currentGameLevel == 1;
    return (profile && profile->ShouldShowRateApp()) || arrivedAtFirstStage;
}

// The continuation is stored before Show because OnOutAnimationStart takes it from onHide_. If
// Show leaves the panel invisible, control falls through and runs it here, so the caller's
// sequence does not stall.
void RateGamePanel::TryShow(std::function<void()> onHide) {
    onHide_ = std::move(onHide);
    if (CanShow()) {
        Show();
        if (SharingProfile* profile = Profile()) profile->TryResetCountdownToShowRateApp();
        if (IsVisible()) return;
    }
    // The callback is moved to a local and the member cleared before the call, so a callback that
    // calls TryShow again can store a new one without losing it.
    std::function<void()> next = std::move(onHide_);
    onHide_ = nullptr;
    if (next) next();
}

void RateGamePanel::ColourStars() {
    for (int i = 0; i < static_cast<int>(buttonStars.size()); ++i) {
        Button* star = buttonStars[static_cast<size_t>(i)].Get();
        Image* image = star ? star->GetComponent<Image>() : nullptr;
        // With ratedStarCount 3, the stars at index 0, 1 and 2 turn white and the rest take the
        // dimmed colour.
        if (image) image->color = i < ratedStarCount ? Color::white() : starNonHighlightedColor;
    }
}

// The same panel can open repeatedly, so this undoes what the last OnRateClicked hid and clears
// the old choice. The rate button stays disabled until a star is pressed.
void RateGamePanel::OnInAnimationStart() {
    ratedStarCount = 0;
    ColourStars();
    if (Text* text = textContent.Get()) text->SetText(Localization::Get("RateUs_Des"));
    if (Button* rate = buttonRate.Get()) {
        rate->gameObject()->SetActive(true);
        rate->SetInteractable(false);
    }
    if (GameObject* stars = buttonStarsContainer.Get()) stars->SetActive(true);
}

void RateGamePanel::OnStarClicked(int index) {
    if (index < 0 || index >= static_cast<int>(buttonStars.size())) return;
    // Indexes start at zero, so pressing the button at index 3 means four stars.
    ratedStarCount = index + 1;
    ColourStars();
    if (Button* rate = buttonRate.Get()) rate->SetInteractable(true);
}

void RateGamePanel::OnRateClicked() {
    if (ratedStarCount <= 0) return;  // nothing chosen yet
    if (Text* text = textContent.Get()) text->SetText(Localization::Get("RateUs_Thanks"));
    if (Button* rate = buttonRate.Get()) rate->gameObject()->SetActive(false);
    if (GameObject* stars = buttonStarsContainer.Get()) stars->SetActive(false);
    const int stars = ratedStarCount;
    // Four stars or more go on to the store page, while three or fewer only close the panel.
    if (stars > STARS_TO_STORE) {
        if (AutoCloseUI* autoClose = autoCloseUIComponent.Get()) {
            autoClose->StartAutoClose(-1.0f, nullptr, nullptr);
        } else {
            Hide();
        }
        // The flag is set before the page is requested and does not depend on the outcome, since
        // RateGame returns nothing.
        if (SharingProfile* profile = Profile()) profile->hasAlreadyRatedGame = true;
        SharingManager::RateGame();
    } else {
        Hide();
    }
    TrackingManager::TrackEvent(RATE_EVENT, RATE_STARS, std::to_string(stars > 0 ? stars : -1));
}

// Closing reports "-1" even if stars were already selected, because only the rate button submits a
// choice.
void RateGamePanel::OnCloseClicked() {
    TrackingManager::TrackEvent(RATE_EVENT, RATE_STARS, "-1");
    Hide();
}

// Runs the continuation as the closing animation begins, not when it ends. It is empty when the
// panel was opened without TryShow, and then nothing follows.
void RateGamePanel::OnOutAnimationStart() {
    std::function<void()> next = std::move(onHide_);
    onHide_ = nullptr;
    if (next) next();
}

}  // namespace rh
