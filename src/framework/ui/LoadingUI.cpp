/*
 * Plays a cloud cover around a load coroutine. CoLoading awaits each step in turn: clouds in, the
 * load, clouds out; MoveClouds tweens both clouds together and finishes when the sequence is no
 * longer active.
 */
#include "framework/ui/LoadingUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace rh {

Coroutine LoadingUI::MoveClouds(float leftX, float rightX, Ease ease) {
    Sequence move = Tween::NewSequence();
    for (auto [cloud, x] : {std::pair{leftCloud.Get(), leftX}, std::pair{rightCloud.Get(), rightX}}) {
        // A missing cloud is left out, and the other still moves.
        if (!cloud) continue;
        Ref<RectTransform> ref(cloud);
        move.Join(Tween::To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                            [ref](float v) {
                                if (ref) ref->anchoredPosition.x = v;
                            },
                            x, cloudMoveTime)
                      .SetEase(ease));
    }
    // Linked to this component's life, so the tweens do not outlive it.
    move.SetUpdate(true).SetLink(LifeToken());
    co_await WaitWhile{[move] { return move.IsActive(); }};
}

void LoadingUI::Start() {
    BaseUI::Start();
    ready_ = true;
}

Coroutine LoadingUI::CoLoading(Coroutine coLoadAction) {
    // Set before the wait, so IsLoading is already true while the element starts.
    loading_ = true;
    if (!ready_) {
        Ref<LoadingUI> self(this);
        co_await WaitUntil{[self] { return !self || self->ready_; }};
        // If the cover was destroyed during the wait, the load still runs, only without clouds.
        if (!self) {
            co_await std::move(coLoadAction);
            co_return;
        }
    }
    Show();
    if (leftCloud) leftCloud->anchoredPosition.x = -cloudStartX;
    if (rightCloud) rightCloud->anchoredPosition.x = cloudStartX;
    co_await MoveClouds(0.0f, 0.0f, Ease::OutBack);
    co_await std::move(coLoadAction);
    co_await MoveClouds(-cloudStartX, cloudStartX, Ease::InBack);
    Hide();
    loading_ = false;
}

}  // namespace rh
