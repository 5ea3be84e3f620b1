#pragma once
// The three tabs of the leaderboard pop-up and their rows: the ranking (the window of 51 rows, with the
// post-win tap-to-continue, rows-passed notice and automatic close), the daily ranking reward (with the
// countdown to the next day and the claim) and the rank achievements; and the reward cell the reward tab
// and the invitation screen share.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "liveops/LeaderboardManager.h"
#include "shell/ItemData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class AlphaGroup;
class Button;
class GameObject;
class Image;
class LeaderboardPanel;
class RectTransform;
class RecyclingList;
class Text;
class TotalPowerPanel;

// Row colours: the player's row and a reached goal, and the others.
inline const Color LEADERBOARD_HIGHLIGHT{254 / 255.0f, 185 / 255.0f, 35 / 255.0f, 1};
inline const Color LEADERBOARD_PLAIN{198 / 255.0f, 213 / 255.0f, 229 / 255.0f, 1};
inline constexpr const char* LEADERBOARD_VALUE_COLOR = "#FFC925";

// A reward cell: border by tier, icon by kind, the amount, and a question mark for a random pet or weapon.
class ItemReward_LeaderboardReward : public Component {
public:
    Ref<Image> borderItem;
    Ref<Image> iconItem;
    Ref<Text> itemValueText;
    Ref<GameObject> itemIconQuestionMark;
    ItemData item;

    void SetReward(const ItemData& itemData);
};

class UIItem_RankingInfo : public Component {
public:
    Ref<Image> imageRankIcon;
    Ref<Image> imageBGHighlightPlayer;
    Ref<GameObject> imageIconRankingChange;
    Ref<Image> imagePlayerAvatar;
    Ref<Text> textRankNo;
    Ref<Text> textPlayerName;
    Ref<Text> textCurrentStage;
    Ref<GameObject> vfxUIShiny;

    void SetInfo(const LeaderboardRow& row, bool showRankingChange);
};

class UILeaderboardSubPanel_Ranking : public Component {
public:
    Ref<RecyclingList> loopListView;
    Ref<Button> buttonAutoClose;
    Ref<Text> textAutoClose;
    Ref<TotalPowerPanel> panelTooltipRankingChange;
    float delayAutoClose = 5.0f;
    float offsetMoveToItem = 150.0f;
    Ref<LeaderboardPanel> owner;

    // Takes the window, sets the rows and scrolls the player's row into view.
    void Fill();
    // The post-win view's part: blinking continue, the rows-passed notice, the automatic close.
    void ShowPostWin();
    // Continue (pressed or automatic): an interstitial if one is due, the panel hides, the close stops.
    void OnContinue();
    // Stops the blinking and the automatic close.
    void StopPostWin();
    bool IsPostWinShown() const;
    void ScrollToPlayer();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BindRow(RectTransform* view, int index);
    LeaderboardManager* Manager() const;
    Sequence autoCloseSequence_;
    TweenHandle blink_;
};

class UIItem_RankingReward : public Component {
public:
    Ref<Image> imageRankIcon;
    Ref<Text> textRankNo;
    Ref<RectTransform> containerUIItemReward;
    std::vector<Ref<ItemReward_LeaderboardReward>> uiItemRewards;
    // Makes the i-th reward cell under the container (the cell template).
    std::function<ItemReward_LeaderboardReward*(RectTransform* container, int i)> makeCell;

    // Rank text for the ranks from `fromRank` to `toRank`: one number, a range, or none for the top three.
    static std::string RankText(int fromRank, int toRank);
    void SetInfo(int fromRank, int toRank, const std::vector<RawLeaderboardDailyRankingReward>& rewards);
};

class UILeaderboardSubPanel_Reward : public Component {
public:
    Ref<RecyclingList> loopListView;
    Ref<Text> textCountdownToNextDay;
    Ref<Text> textLastRank;
    Ref<Text> textCurrentRank;
    Ref<Button> buttonClaimReward;
    Ref<GameObject> iconNotifyCanClaimReward;

    void Fill();
    void OnClaimClicked();
    // "Leaderboard_DailyRewardCountdown HH:MM:SS" for that many seconds.
    static std::string CountdownText(int seconds);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindRow(RectTransform* view, int index);
    void RefreshCountdown();
    TweenHandle pulse_;
    int shownSeconds_ = -1;
};

class UIItem_Achievement : public Component {
public:
    Ref<Text> textRankNo;
    Ref<Text> textRewardAmount;
    Ref<Text> textProgressStatus;
    Ref<Button> buttonClaimWatchAds;
    Ref<Button> buttonClaimNormal;
    Ref<GameObject> imageInProgress;
    Ref<GameObject> imageAlreadyClaimed;
    Ref<Image> imageBGHighlightRankReached;
    Ref<AlphaGroup> canvasGroup;
    int index = -1;  // the row's IndexToSave
    RawLeaderboardAchievement achievementReward;

    void SetInfo(const RawLeaderboardAchievement& row);
};

class UILeaderboardSubPanel_Achievement : public Component {
public:
    static constexpr int ADS_MULTIPLIER = 3;
    static constexpr const char* ADS_PLACEMENT = "achievement_reward";

    Ref<RecyclingList> loopListView;
    // Sorted on every fill: unclaimed first, then the larger goal first.
    std::vector<RawLeaderboardAchievement> achievementData;

    void Fill();
    // A reached, unclaimed goal: claims its reward times `multiplier` and refills. False otherwise.
    bool Claim(const RawLeaderboardAchievement& row, int multiplier);
    void ClaimWithAds(const RawLeaderboardAchievement& row);
    static bool IsReached(const RawLeaderboardAchievement& row);
    static bool IsClaimed(const RawLeaderboardAchievement& row);

protected:
    void Start() override;

private:
    void BindRow(RectTransform* view, int index);
    LeaderboardChangeEvent leaderboardChangeEvent;
};

}  // namespace rh
