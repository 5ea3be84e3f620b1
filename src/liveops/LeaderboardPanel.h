#pragma once
// The leaderboard pop-up: the ranking, the daily ranking reward and the rank achievements side by side on a
// strip that slides the chosen one into view. Opened normally from the main screen (three tabs and a close
// button), or after a won normal level with the ranking alone, a tap-to-continue and a close of its own after
// five seconds; that view ends exactly once, by the tap, the automatic close or the end of the battle, and
// then runs the action it was given.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class Button;
class GameObject;
class Image;
class LeaderboardChangeEvent;
class RectTransform;
class StopBattleEvent;
class UILeaderboardSubPanel_Achievement;
class UILeaderboardSubPanel_Ranking;
class UILeaderboardSubPanel_Reward;

class LeaderboardPanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr float TAB_MOVE_SECONDS = 0.3f;

    enum class Tab { Ranking, Reward, Achievement };

    Ref<Button> buttonClose;
    Ref<Button> buttonRanking;
    Ref<Button> buttonReward;
    Ref<GameObject> imageNotifyButtonReward;
    Ref<Button> buttonAchievement;
    Ref<GameObject> imageNotifyButtonAchievement;
    Ref<UILeaderboardSubPanel_Ranking> panelRanking;
    Ref<UILeaderboardSubPanel_Reward> panelReward;
    Ref<UILeaderboardSubPanel_Achievement> panelAchievement;
    Ref<RectTransform> containerSubPanel;
    Color colorSelectedTab{1.0f, 0.8f, 0.3f, 1};
    Color colorUnselectedTab{0.45f, 0.5f, 0.6f, 1};
    std::function<void()> OnHide;
    // The width of the enclosing canvas: the distance between two sub-panels on the strip.
    float canvasWidth = 1080.0f;

    void ShowNormally(std::function<void()> onHide);
    void ShowLeaderboardRankingOnly(std::function<void()> onHide);
    void UpdateUIAchievement();
    // Slides the strip to a tab's place.
    void MoveToTab(Tab tab);
    // The tab the strip's place shows: ranking right of centre, reward at it, achievement left of it.
    Tab TabInView() const;
    void RefreshNotifications();

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStopBattle(StopBattleEvent& e);
    void OnLeaderboardChange(LeaderboardChangeEvent& e);
    void ColourTabs(Tab selected);
    void SetTabButtonsShown(bool shown);
    float StripX(Tab tab) const;
    TweenHandle stripMove_;
};

}  // namespace rh
