#pragma once
// The five-star rating prompt. After a won normal level it shows from stage 6 on, with a growing number of
// wins between two showings (SharingProfile keeps the count); the settings screen shows it at any time. More
// than three stars mark the game rated and open the store page; fewer just close the prompt.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class AutoCloseUI;
class Button;
class GameObject;
class Image;
class PostBattleEvent;
class SharingProfile;
class Text;

class RateGamePanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr int STARS_TO_STORE = 3;  // more than this opens the store page
    static constexpr const char* RATE_EVENT = "rate_app";
    static constexpr const char* RATE_STARS = "rate_app_stars";

    Ref<Button> buttonClose;
    Ref<Button> buttonRate;
    std::vector<Ref<Button>> buttonStars;  // left to right
    Ref<GameObject> buttonStarsContainer;
    Ref<Image> imageMascot;
    Ref<Text> textContent;
    Color starNonHighlightedColor{0.35f, 0.35f, 0.4f, 1};
    int ratedStarCount = 0;
    Ref<AutoCloseUI> autoCloseUIComponent;

    // The post-win step: shows when due (and restarts the count of wins), else runs onHide at once.
    void TryShow(std::function<void()> onHide);
    bool CanShow() const;
    void OnStarClicked(int index);
    void OnRateClicked();
    void OnCloseClicked();

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPostBattle(PostBattleEvent& e);
    static SharingProfile* Profile();
    void ColourStars();
    std::function<void()> onHide_;
};

}  // namespace rh
