/*
 * Runs the loading screen as one chain. The first tween's completion starts a coroutine, which
 * waits for start-up, loads the gameplay scene, fills the rest of the bar, fades the canvas and
 * destroys the object. The chain reaches the picture only through progressValue, trainPosition and
 * canvasAlpha, which Draw reads afresh on each call.
 */
#include "shell/SplashScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "services/TrackingManager.h"
#include "shell/GameBootstrap.h"

namespace rh {

void SplashScene::Start() {
    // The coroutine goes on after the gameplay scene has replaced this one, so the object must
    // outlive its own scene.
    SceneManager::DontDestroyOnLoad(gameObject());
    SetProgress(0.1f);
    EventManager::Instance().AddListener(this, &SplashScene::OnBootstrapStatus);
    // Climbs from the 0.1 just set and rests at 0.9 until the gameplay scene has loaded.
    Tween::To([this] { return progressValue; }, [this](float v) { SetProgress(v); }, 0.9f, loadingTime)
        .SetEase(Ease::Linear)
        .SetLink(LifeToken())
        .OnComplete([this] { StartCoroutine(WaitAndLoad()); });
}

void SplashScene::OnDestroy() { EventManager::Instance().RemoveListener(this, &SplashScene::OnBootstrapStatus); }

void SplashScene::SetProgress(float value) {
    progressValue = value;
    trainPosition = std::clamp(value, 0.0f, 1.0f);
}

Coroutine SplashScene::WaitAndLoad() {
    co_await WaitUntil{[] { return GameBootstrap::IsBootstrapFinished(); }};
    auto op = SceneManager::LoadSceneAsync(GAMEPLAY_SCENE);
    co_await WaitUntil{[op] { return op->isDone(); }};
    co_await WaitForSeconds{1.0f};
    // The callback writes to this local by reference, so the coroutine must stay suspended below
    // until the flag is set.
    bool barDone = false;
    Tween::To([this] { return progressValue; }, [this](float v) { SetProgress(v); }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLink(LifeToken())
        .OnComplete([&barDone] { barDone = true; });
    co_await WaitUntil{[&barDone] { return barDone; }};
    bool faded = false;
    Tween::To(&canvasAlpha, 0.0f, 0.3f).SetLink(LifeToken()).OnComplete([&faded] { faded = true; });
    co_await WaitUntil{[&faded] { return faded; }};
    Destroy(gameObject());
    TrackingManager::TrackEvent("enter_game");
}

void SplashScene::Draw(IRenderer& r) {
    if (canvasAlpha <= 0.0f) return;
    const Vector2 size = r.CanvasSize();
    const float a = canvasAlpha;
    r.FillRect({0, 0, size.x, size.y}, Color(0.09f, 0.10f, 0.13f, a));
    r.DrawText("Ravelhorn", {size.x / 2, size.y * 0.38f}, 140, Color(0.95f, 0.75f, 0.25f, a), TextAnchor::MiddleCenter);
    // The bar and the train that rides along it.
    const Rect bar{size.x * 0.15f, size.y * 0.70f, size.x * 0.70f, 36};
    r.FillRect(bar, Color(0.2f, 0.22f, 0.27f, a));
    r.FillRect({bar.x, bar.y, bar.width * std::clamp(progressValue, 0.0f, 1.0f), bar.height}, Color(0.35f, 0.75f, 0.4f, a));
    r.DrawRect(bar, Color(0.9f, 0.9f, 0.9f, a), 3);
    // On a canvas 1000 wide the bar starts at 150 and is 700 long, so a position of 0.5 puts the
    // train's centre at 500.
    const float trainX = bar.x + bar.width * trainPosition;
    const Rect train{trainX - 45, bar.y - 70, 90, 55};
    r.FillRect(train, Color(0.85f, 0.3f, 0.25f, a));
    r.FillCircle({train.x + 20, train.y + train.height}, 12, Color(0.1f, 0.1f, 0.1f, a));
    r.FillCircle({train.x + 70, train.y + train.height}, 12, Color(0.1f, 0.1f, 0.1f, a));
    r.DrawText("Loading...", {size.x / 2, bar.y + 90}, 44, Color(0.8f, 0.8f, 0.8f, a), TextAnchor::MiddleCenter);
}

}  // namespace rh
