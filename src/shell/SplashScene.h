#pragma once
// The splash screen: a progress bar with a little train riding along it. It animates while start-up runs,
// loads the gameplay scene once start-up is finished, finishes the bar, fades out and removes itself.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/render/Drawable2D.h"
#include "framework/events/EventManager.h"

namespace rh {

class GameBootstrapStatus;

class SplashScene : public Drawable2D, public EventListenerOwner {
public:
    // Seconds of the first progress animation (0.1 to 0.9).
    float loadingTime = 1.5f;
    float maxLoadingTime = 6.0f;

    // The progress bar (0..1), the canvas group's alpha, and where the train picture sits (0 = start, 1 = end).
    float progressValue = 0.0f;
    float canvasAlpha = 1.0f;
    float trainPosition = 0.0f;

    static constexpr const char* GAMEPLAY_SCENE = "Gameplay";

    void Draw(IRenderer& renderer) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetProgress(float value);
    void OnBootstrapStatus(GameBootstrapStatus&) {}
    Coroutine WaitAndLoad();
};

}  // namespace rh
