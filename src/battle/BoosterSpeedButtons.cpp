/*
 * Keeps the two buttons' marks, shines and countdown in step with the booster and game-speed
 * managers. Awake connects the clicks and the game-speed hooks; Start subscribes to the events and
 * then reads the current state once, since events report only later changes. After that the
 * booster event, the next-level event and the hooks drive the refreshes. Spins and shines loop
 * without end, so each has its own handle, which is killed before a new tween takes its place and
 * again on destruction.
 */
#include "battle/BoosterSpeedButtons.h"

#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "battle/BoosterManager.h"
#include "battle/BoosterPanel.h"
#include "battle/GameSpeedManager.h"
#include "battle/GameSpeedPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/time/TimeUtils.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"

namespace rh {

// The instance whose Awake ran last. When one screen replaces another, the old one may be
// destroyed after the new one has installed its hooks; comparing against this pointer stops it
// from removing them.
BoosterSpeedButtons* BoosterSpeedButtons::hookOwner_ = nullptr;

namespace {

ServiceManager* Services() {
    return ServiceManager::ExistingInstance();
}

// An endless even turn about the depth axis, on real time.
TweenHandle Spin(Transform& t, float degreesPerSecond, std::weak_ptr<void> life) {
    Transform* target = &t;
    // Incremental loops continue from where the last one ended: at 45 degrees per second the first
    // second runs from 0 to 45, the next from 45 to 90, a full turn in eight. Linear easing keeps
    // the speed even across the joins.
    return Tween::Value(0.0f, degreesPerSecond, 1.0f,
                        [target](float z) {
                            // The angles are read back first so that only z changes and any tilt
                            // about the other axes is kept.
                            Vector3 e = target->localEulerAngles();
                            e.z = z;
                            target->SetLocalEulerAngles(e);
                        })
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetUpdate(true)
        .SetLink(std::move(life));
}

void ResetSpin(TweenHandle& spin, Transform& t) {
    // The tween has to end before the angle is zeroed, or its next step would turn the mark again.
    spin.Kill();
    Vector3 e = t.localEulerAngles();
    e.z = 0;
    t.SetLocalEulerAngles(e);
}

// A shine: the picture shows and glows on and off.
void PlayShine(TweenHandle& shine, Image* image, std::weak_ptr<void> life) {
    // Done before the null check, so an earlier glow ends even when the picture is gone.
    shine.Kill();
    if (!image) return;
    image->gameObject()->SetActive(true);
    Ref<Image> ref(image);
    // Alpha climbs from 0.2 to 1 in 0.6 s and falls back in the next 0.6 s, a cycle of 1.2 s.
    shine = Tween::Value(0.2f, 1.0f, 0.6f,
                         [ref](float a) {
                             if (Image* i = ref.Get()) i->color.a = a;
                         })
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .SetUpdate(true)
                .SetLink(std::move(life));
}

void StopShine(TweenHandle& shine, Image* image) {
    shine.Kill();
    if (image) image->gameObject()->SetActive(false);
}

}  // namespace

void BoosterSpeedButtons::Awake() {
    Ref<BoosterSpeedButtons> self(this);
    if (Button* b = boosterButton.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnOpenBoosterPanel();
        });
    if (Button* b = x2SpeedButton.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnX2SpeedClick();
        });
    hookOwner_ = this;
    GameSpeedScreenHooks::setX2SpeedState = [self](bool running) {
        if (self) self->SetX2SpeedState(running);
    };
    GameSpeedScreenHooks::setX2SpeedCountDown = [self](int secondsLeft) {
        if (self) self->SetX2SpeedCountDown(secondsLeft);
    };
}

void BoosterSpeedButtons::Start() {
    EventManager::Instance().AddListener(this, &BoosterSpeedButtons::OnBoosterStatusChange);
    EventManager::Instance().AddListener(this, &BoosterSpeedButtons::OnNextLevel);
    RefreshBooster();
    RefreshX2SpeedUnlock();
    ServiceManager* services = Services();
    SetX2SpeedState(services && services->GameSpeedManager && services->GameSpeedManager->IsX2Speed());
    // SetX2SpeedState has just shown the label when the double speed runs; filling it from the
    // saved time avoids showing old text until the next countdown report.
    if (services && services->GameSpeedManager && services->GameSpeedManager->IsX2Speed() &&
        services->GameSpeedManager->playerProfile) {
        SetX2SpeedCountDown(services->GameSpeedManager->playerProfile->x2SpeedTime);
    }
}

void BoosterSpeedButtons::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &BoosterSpeedButtons::OnBoosterStatusChange);
    EventManager::Instance().RemoveListener(this, &BoosterSpeedButtons::OnNextLevel);
    boosterSpin_.Kill();
    x2Spin_.Kill();
    boosterShine_.Kill();
    x2Shine_.Kill();
    if (hookOwner_ == this) {
        hookOwner_ = nullptr;
        GameSpeedScreenHooks::Reset();
    }
}

void BoosterSpeedButtons::OnBoosterStatusChange(BoosterStatusChange&) {
    RefreshBooster();
}

void BoosterSpeedButtons::OnNextLevel(NextLevelEvent&) {
    RefreshX2SpeedUnlock();
}

void BoosterSpeedButtons::RefreshBooster() {
    ServiceManager* services = Services();
    // A missing service or manager counts as not running, so the button falls back to its idle
    // look.
    const bool running = services && services->BoosterManager && services->BoosterManager->IsBoosterRunning();
    Image* mark = boosterRunningImg.Get();
    if (!mark) return;
    // This runs on every booster event, also when one booster starts while another is running.
    // Without the kill, two tweens would write the same angle; the new spin starts again from 0.
    boosterSpin_.Kill(true);
    mark->gameObject()->SetActive(running);
    if (running) {
        StopShine(boosterShine_, boosterShiny.Get());
        boosterSpin_ = Spin(mark->transform(), BOOSTER_MARK_DEGREES_PER_SECOND, LifeToken());
    } else {
        ResetSpin(boosterSpin_, mark->transform());
        PlayShine(boosterShine_, boosterShiny.Get(), LifeToken());
    }
}

void BoosterSpeedButtons::RefreshX2SpeedUnlock() {
    ServiceManager* services = Services();
    // Without a game-speed manager the whole group stays hidden.
    const bool unlocked = services && services->GameSpeedManager && services->GameSpeedManager->IsX2SpeedUnlock();
    if (RectTransform* group = x2SpeedGroup.Get()) group->gameObject()->SetActive(unlocked);
}

void BoosterSpeedButtons::SetX2SpeedState(bool isRunning) {
    // Only an end of a running double speed is an expiry; the state the column starts in is not news.
    const bool expired = x2StateKnown_ && x2Running_ && !isRunning;
    x2StateKnown_ = true;
    x2Running_ = isRunning;
    if (Button* b = x2SpeedButton.Get()) b->SetInteractable(!isRunning);
    if (Text* t = x2SpeedCountDownText.Get()) t->gameObject()->SetActive(isRunning);
    Image* mark = x2RunningImg.Get();
    if (mark) {
        x2Spin_.Kill(true);
        mark->gameObject()->SetActive(isRunning);
    }
    if (isRunning) {
        // The shine invites a press, so it and the running mark exclude each other: one stops as
        // the other starts, even when the mark's picture is missing.
        StopShine(x2Shine_, x2SpeedShiny.Get());
        if (mark) x2Spin_ = Spin(mark->transform(), X2_MARK_DEGREES_PER_SECOND, LifeToken());
    } else {
        if (mark) ResetSpin(x2Spin_, mark->transform());
        PlayShine(x2Shine_, x2SpeedShiny.Get(), LifeToken());
        if (expired) ScreenHooks::ShowTooltipWord(SPEED_EXPIRED_TOOLTIP);
    }
}

void BoosterSpeedButtons::SetX2SpeedCountDown(int countDown) {
    Text* t = x2SpeedCountDownText.Get();
    // A negative time leaves the label as it was; 0 is still written.
    if (!t || countDown < 0) return;
    t->gameObject()->SetActive(true);
    t->SetText(TimeUtils::FormatTime(countDown));
}

void BoosterSpeedButtons::OnOpenBoosterPanel() {
    if (BoosterPanel* p = boosterPanel.Get()) {
        p->SetInfosAndShow();
    } else {
        Log::Error("BoosterSpeedButtons: no booster pop-up to open");
    }
}

void BoosterSpeedButtons::OnX2SpeedClick() {
    if (GameSpeedPanel* p = gameSpeedPanel.Get()) {
        p->SetInfo();
    } else {
        Log::Error("BoosterSpeedButtons: no double-speed pop-up to open");
    }
}

}  // namespace rh
