#pragma once
// The result of a won battle in every mode: one cell per reward, each credited as soon as the pop-up is
// filled; a claim button that only plays the take animation; an advertisement button that multiplies the
// reward (x3 in the Normal mode); the goals met; then the chain of what follows (leaderboard, rating prompt,
// next level). Requests that arrive while one is up wait their turn, in order.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "shell/GameMode.h"
#include "shell/WinPanelShowRequest.h"

namespace rh {

class Button;
class GameObject;
class ItemRewarded;
class RectTransform;
class Text;

class WinPanel : public BaseUI {
public:
    static constexpr float HIDE_AFTER_CAST_SECONDS = 1.25f;
    static constexpr float BONUS_TAKE_DELAY_SECONDS = 0.85f;
    static constexpr float TABLET_SCALE = 0.8f;

    Ref<RectTransform> panel;
    Ref<RectTransform> content;
    std::vector<Ref<ItemRewarded>> items;
    float waitTime = 1.0f;
    Ref<Button> claimX1Btn;
    Ref<Button> claimAdsBtn;
    Ref<GameObject> groupTimeLimit;
    Ref<Text> timeGoalValueText;
    Ref<GameObject> groupKillBoss;
    Ref<Text> killBossValueText;
    Ref<GameObject> groupKillZombie;
    Ref<Text> killZombieValueText;
    Ref<GameObject> groupRescue;
    Ref<Text> rescueValueText;
    bool haveCastAnimation = false;
    Ref<GameObject> rewardBtn;
    Ref<Text> rewardTxt;
    bool isQuickSweep = false;
    int xRewardCount = 1;

    // Lays the pop-up out under `canvas` (node "WinPanel").
    static WinPanel* Create(RectTransform* canvas, int sortingOrder);

    // The multiplier the advertisement grants in a mode, and the position reported when it was watched
    // (empty: none).
    static int RewardMultiplier(GameMode mode);
    static std::string AdPosition(GameMode mode);

    void SetInfosAndShow(WinPanelShowRequest request);
    // The claim button.
    void OnClaimClicked();
    // The advertisement button.
    void OnClaimAdsClicked();
    // Restarts the pop-up's fireworks (none are authored in this build).
    void CastFireworkFX() {}

    // Shown, or about to show after its delay.
    bool IsBusy() const { return IsVisible() || pendingShow_.IsActive(); }
    size_t QueuedRequests() const { return queueShowRequest.size(); }

    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Fill(WinPanelShowRequest request);
    void SetButtonsInteractable(bool value);
    void HideThenRunChain();
    void BuildChainActionsAndStartExecute();
    ItemRewarded* CellAt(size_t index);

    std::function<void()> _nextAction;
    std::deque<WinPanelShowRequest> queueShowRequest;
    std::vector<ItemRewarded*> shownCells_;
    TweenHandle pendingShow_;
    TweenHandle pendingHide_;
    // Identifies the request on screen, so that a late advertisement pays only the request it was shown for.
    int requestSerial_ = 0;
    bool claimed_ = false;
    // The mode of the reward on screen (the request's, else the mode running when it was filled).
    GameMode rewardMode_ = GameMode::Normal;
};

}  // namespace rh
