/*
 * Fills and drives the three tabs of the leaderboard pop-up. A tab's Fill sets the row count of
 * its recycling list, and the list then calls the tab's BindRow with a view and an index, which
 * finds the data for that index and passes it to the row component's SetInfo. Claims test the
 * profile first, record themselves in it and then pay through ClaimRewardCommand. Repeating tweens
 * are killed before they are started again and linked to an object's life, and stored callbacks
 * hold weak references, so a destroyed panel is not called back.
 */
#include "liveops/leaderboard/LeaderboardSubPanels.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/LeaderboardPanel.h"
#include "liveops/leaderboard/LeaderboardData.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "progression/TotalPowerPanel.h"
#include "shell/AdRequests.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameManager.h"
#include "shell/ItemRewarded.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/SheetData.h"
#include "shell/SpriteCollection.h"

namespace rh {

namespace {

const SpriteCollection* Sprites() {
    // May be null. The callers here test for that and leave their images as they were.
    return GameManager::Data<SpriteCollection>();
}

// A null sprite name clears the image instead of keeping the old one. Row views are reused for
// other rows, so a kept sprite would show the previous row's picture.
void SetSprite(Image* image, const std::string* sprite) {
    if (image) image->sprite = sprite ? *sprite : std::string();
}

// Null when there is no service manager or it holds no leaderboard manager, so callers test the
// result before using it.
LeaderboardManager* TheManager() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->LeaderboardManager.get() : nullptr;
}

// "<word> <color=#FFC925>value</color>".
std::string WordAndValue(std::string_view wordId, int value) {
    return fmt::format("{} <color={}>{}</color>", Localization::Get(wordId), LEADERBOARD_VALUE_COLOR, value);
}

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// Binds a list's rows to a component's method, through a weak reference.
template <class Panel>
void BindList(RecyclingList* list, Panel* panel, void (Panel::*bind)(RectTransform*, int)) {
    if (!list) return;
    Ref<Panel> self(panel);
    // The list stores this callback and may call it when the panel no longer exists; the test of
    // `self` then turns the call into nothing. Both captures are by value because they are locals
    // of this function.
    list->bindItem = [self, bind](RectTransform* view, int index) {
        if (self) (self.Get()->*bind)(view, index);
    };
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

void ItemReward_LeaderboardReward::SetReward(const ItemData& itemData) {
    // The cell keeps its own copy, since the caller may pass a temporary, as
    // UIItem_RankingReward::SetInfo does.
    item = itemData;
    if (Text* text = itemValueText.Get()) text->SetText(ItemRewarded::ValueText(item.value));
    if (const SpriteCollection* sprites = Sprites()) {
        SetSprite(iconItem.Get(), sprites->GetItemRewardIconSprite(item.type));
        SetSprite(borderItem.Get(), sprites->GetItemBorderSprite(item.tier));
    }
    // Set both on and off, because a cell that showed a shard may be given another kind of item
    // next.
    SetActive(itemIconQuestionMark.Get(), item.type == ItemType::PetShard || item.type == ItemType::WeaponShard);
}

// ---------------------------------------------------------------------------------------------------------

void UIItem_RankingInfo::SetInfo(const LeaderboardRow& row, bool showRankingChange) {
    const SpriteCollection* sprites = Sprites();
    if (sprites) {
        SetSprite(imageRankIcon.Get(), row.isOurPlayer ? sprites->GetSpiteRankingIconWithHighlight(row.currentRank)
                                                       : sprites->GetSpiteRankingIconNonHighlight(row.currentRank));
    }
    if (Text* text = textRankNo.Get()) {
        text->SetText(std::to_string(row.currentRank));
        // Ranks 1 to 3 show the rank icon alone and the number appears from rank 4. RankText in
        // the reward tab draws the line at the same place.
        text->gameObject()->SetActive(row.currentRank > 3);
    }
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (row.isOurPlayer) {
        // The player's own avatar and name come from the live profile, not from the row. Without a
        // profile the row's name is used and the avatar is left unchanged.
        if (sprites && player)
            SetSprite(imagePlayerAvatar.Get(), sprites->GetPlayerSpriteByID(player->idCrAvatar, true));
        if (Text* text = textPlayerName.Get()) text->SetText(player ? player->crUserName : row.playerName);
    } else {
        // For the other rows the name index doubles as the avatar id, and the second argument
        // tells this lookup from the player's own.
        if (sprites) SetSprite(imagePlayerAvatar.Get(), sprites->GetPlayerSpriteByID(row.playerNameIndex, false));
        if (Text* text = textPlayerName.Get()) text->SetText(row.playerName);
    }
    if (Text* text = textCurrentStage.Get())
        text->SetText(fmt::format("{} {} - {}", Localization::Get("Text_Stage"), row.currentStage, row.currentLevel));
    // Colour, shine and change mark are written for both cases, so a view that last showed the
    // player's row loses them when it is reused for someone else.
    if (Image* bg = imageBGHighlightPlayer.Get())
        bg->color = row.isOurPlayer ? LEADERBOARD_HIGHLIGHT : LEADERBOARD_PLAIN;
    SetActive(vfxUIShiny.Get(), row.isOurPlayer);
    SetActive(imageIconRankingChange.Get(), row.isOurPlayer && showRankingChange);
}

// ---------------------------------------------------------------------------------------------------------

void UILeaderboardSubPanel_Ranking::Start() {
    BindList(loopListView.Get(), this, &UILeaderboardSubPanel_Ranking::BindRow);
    if (Button* button = buttonAutoClose.Get()) {
        Ref<UILeaderboardSubPanel_Ranking> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnContinue();
        });
    }
}

// Ends the timer and the blinking together with the panel.
void UILeaderboardSubPanel_Ranking::OnDestroy() {
    StopPostWin();
}

LeaderboardManager* UILeaderboardSubPanel_Ranking::Manager() const {
    return TheManager();
}

void UILeaderboardSubPanel_Ranking::Fill() {
    // The rows are rebuilt in a fixed order: fetch, count, refresh, scroll. BindRow reads the
    // manager's Window() and ScrollToPlayer its CurrentPlayerIndex(), so the fetch has to come
    // before both.
    RecyclingList* list = loopListView.Get();
    LeaderboardManager* manager = Manager();
    if (!list) return;
    // Fill may run before Start has bound the rows, and without a binder the list could not write
    // its views.
    if (!list->bindItem) BindList(list, this, &UILeaderboardSubPanel_Ranking::BindRow);
    // Without a manager the list gets zero rows, not the rows of an earlier fill.
    const int count = manager ? static_cast<int>(manager->FetchLeaderboardData(1, 1000, 51).Count()) : 0;
    list->SetItemCount(count);
    list->Refresh();
    ScrollToPlayer();
}

void UILeaderboardSubPanel_Ranking::ScrollToPlayer() {
    RecyclingList* list = loopListView.Get();
    LeaderboardManager* manager = Manager();
    // A negative index means there is no player row to scroll to, and the scroll position stays
    // where it is.
    if (!list || !manager || manager->CurrentPlayerIndex() < 0) return;
    auto* scroll = list->GetComponent<ScrollView>();
    if (!scroll || !scroll->content) return;
    const float stride = list->itemHeight + list->spacing;
    // Stops `offsetMoveToItem` short of the player's row, so that some rows before it stay in
    // view. With a stride of 110 and the default offset of 150, index 25 gives 2750 - 150 = 2600,
    // while index 1 gives -40, which is raised to 0.
    scroll->content->anchoredPosition.y =
        std::max(0.0f, static_cast<float>(manager->CurrentPlayerIndex()) * stride - offsetMoveToItem);
    // The position was written directly, so the limits and the row views are brought up to date by
    // hand. Clamp goes first, so that the views are chosen for the final position.
    scroll->Clamp();
    list->UpdateViews();
}

void UILeaderboardSubPanel_Ranking::BindRow(RectTransform* view, int index) {
    LeaderboardManager* manager = Manager();
    auto* row = view ? view->GetComponent<UIItem_RankingInfo>() : nullptr;
    // The index is tested against the current window, which may no longer have the size the list
    // was given.
    if (!manager || !row || index < 0 || index >= static_cast<int>(manager->Window().Count())) return;
    // The post-win state is read when a row is bound, so a change of that state shows in the rows
    // after a refresh of the list.
    row->SetInfo(manager->Window()[static_cast<size_t>(index)], IsPostWinShown());
}

bool UILeaderboardSubPanel_Ranking::IsPostWinShown() const {
    // The button's own active flag is the post-win state; there is no separate variable.
    // activeSelf looks at this object alone, so hiding a parent does not end the state.
    return buttonAutoClose && buttonAutoClose->gameObject()->activeSelf();
}

void UILeaderboardSubPanel_Ranking::ShowPostWin() {
    // The button goes on before the list is refreshed below, because BindRow asks IsPostWinShown
    // whether to draw the change mark.
    if (Button* button = buttonAutoClose.Get()) button->gameObject()->SetActive(true);
    // A second call without a stop in between would otherwise leave two tweens writing the same
    // text colour.
    blink_.Kill();
    if (Text* text = textAutoClose.Get()) {
        text->color = Color::white();
        // Alpha runs from 1 to 0 in one second and back again, without end. The lambda holds a
        // plain pointer to the text, so the tween is linked to the text's life and not to the
        // panel's.
        blink_ = Tween::Value(1.0f, 0.0f, 1.0f, [text](float a) { text->color = Color(1, 1, 1, a); })
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetUpdate(true)
                     .SetLink(text->LifeToken());
    }
    if (loopListView) loopListView->Refresh();  // the player's row shows the change mark
    ScrollToPlayer();
    if (TotalPowerPanel* tooltip = panelTooltipRankingChange.Get()) {
        const LeaderboardManager* manager = Manager();
        // The change can have either sign and the notice shows its size: -12 and 12 both read as
        // 12.
        const int passed = manager ? std::abs(manager->LastRankingChangesAmount()) : 0;
        tooltip->SetInfo(BigInteger(0), BigInteger(passed));
    }
    // A timer left from an earlier showing would close this one too early, so it is dropped before
    // the full delay starts.
    autoCloseSequence_.Kill();
    Ref<UILeaderboardSubPanel_Ranking> self(this);
    autoCloseSequence_ = Tween::NewSequence().AppendInterval(delayAutoClose).AppendCallback([self] {
        if (self) self->OnContinue();
    });
    autoCloseSequence_.SetUpdate(true).SetLink(LifeToken());
}

void UILeaderboardSubPanel_Ranking::OnContinue() {
    if (!IsPostWinShown()) return;  // the view has already ended
    // Stopping comes before the ad and the hide. It hides the button, so if the press and the
    // timer come close together, the second one ends at the test above and neither the ad nor the
    // hide is repeated.
    StopPostWin();
    AdRequests::ShowInterstitialAds(nullptr);
    if (LeaderboardPanel* panel = owner.Get()) panel->Hide();
}

void UILeaderboardSubPanel_Ranking::StopPostWin() {
    // Hiding the button below is what makes IsPostWinShown false, so this one method ends the
    // timer, the blinking and the state together.
    autoCloseSequence_.Kill();
    blink_.Kill();
    if (Button* button = buttonAutoClose.Get()) button->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------

std::string UIItem_RankingReward::RankText(int fromRank, int toRank) {
    // `fromRank` alone decides the empty case, so 3 to 3 gives no text. 5 to 5 gives "5" and 6 to
    // 10 gives "6-10".
    if (fromRank <= 3) return {};
    if (fromRank == toRank) return std::to_string(fromRank);
    return fmt::format("{}-{}", fromRank, toRank);
}

void UIItem_RankingReward::SetInfo(int fromRank, int toRank,
                                   const std::vector<RawLeaderboardDailyRankingReward>& rewards) {
    // The rewards passed in belong to one entry, so the first one's rank picks the icon. With no
    // rewards the icon is left as it was.
    if (const SpriteCollection* sprites = Sprites(); sprites && !rewards.empty())
        SetSprite(imageRankIcon.Get(), sprites->GetSpiteRankingIconNonHighlight(rewards.front().Rank));
    if (Text* text = textRankNo.Get()) {
        const std::string rank = RankText(fromRank, toRank);
        text->SetText(rank);
        text->gameObject()->SetActive(!rank.empty());
    }
    RectTransform* container = containerUIItemReward.Get();
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (i >= uiItemRewards.size()) {
            // Cells are made on demand and kept. Without a container or a maker the row shows as
            // many rewards as it already has cells for.
            if (!container || !makeCell) break;
            // `i` equals the vector's size here, because the loop climbs one by one, so the new
            // cell lands at index `i` and can be read just below.
            uiItemRewards.push_back(makeCell(container, static_cast<int>(i)));
        }
        if (ItemReward_LeaderboardReward* cell = uiItemRewards[i].Get()) {
            cell->gameObject()->SetActive(true);
            const RawLeaderboardDailyRankingReward& r = rewards[i];
            cell->SetReward(ItemData(0, r.RewardType, BigInteger(r.Quantity), r.Rarity));
        }
    }
    // Surplus cells are hidden, not destroyed. A row that had three rewards and now gets two hides
    // its third cell and can use it again later.
    for (size_t i = rewards.size(); i < uiItemRewards.size(); ++i) {
        if (ItemReward_LeaderboardReward* cell = uiItemRewards[i].Get()) cell->gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------------------

std::string UILeaderboardSubPanel_Reward::CountdownText(int seconds) {
    // A negative time shows as zero. 3661 seconds give 01:01:01, and hours are not wrapped, so a
    // full day of 86400 seconds reads 24:00:00.
    seconds = std::max(0, seconds);
    return fmt::format("{} {:02}:{:02}:{:02}", Localization::Get("Leaderboard_DailyRewardCountdown"), seconds / 3600,
                       seconds / 60 % 60, seconds % 60);
}

void UILeaderboardSubPanel_Reward::Start() {
    BindList(loopListView.Get(), this, &UILeaderboardSubPanel_Reward::BindRow);
    if (Button* button = buttonClaimReward.Get()) {
        Ref<UILeaderboardSubPanel_Reward> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClaimClicked();
        });
    }
    // Writes the text at once, without waiting for the first Update.
    RefreshCountdown();
}

void UILeaderboardSubPanel_Reward::Update() {
    RefreshCountdown();
}

void UILeaderboardSubPanel_Reward::OnDestroy() {
    pulse_.Kill();
}

void UILeaderboardSubPanel_Reward::RefreshCountdown() {
    // Read from the game clock, so double speed and pop-ups that stop the game time do not bend it.
    const DateTime now = QX_DateTime::Now();
    // Counts to the next midnight of the same clock that gives `now`; the cast drops any fraction
    // of a second.
    const int seconds = static_cast<int>(DateTimeExtensions::TomorrowMidnight(now).SecondsSince(now));
    // Update calls this every frame, and the text is rewritten when the whole second changes.
    // `shownSeconds_` starts at -1, which is not a time left until midnight, so the first call
    // writes.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (Text* text = textCountdownToNextDay.Get()) text->SetText(CountdownText(seconds));
}

void UILeaderboardSubPanel_Reward::Fill() {
    RecyclingList* list = loopListView.Get();
    // Covers a Fill that comes before Start, as in the ranking tab.
    if (list && !list->bindItem) BindList(list, this, &UILeaderboardSubPanel_Reward::BindRow);
    const LeaderboardData* data = GameManager::Data<LeaderboardData>();
    if (list) {
        list->SetItemCount(data ? data->Count() : 0);
        list->Refresh();
    }
    const LeaderboardProfile* profile = GameManager::Profile<LeaderboardProfile>();
    if (Text* text = textCurrentRank.Get())
        text->SetText(WordAndValue("Leaderboard_CurrentRank", profile ? profile->currentPlayerRanking : 0));
    if (Text* text = textLastRank.Get())
        text->SetText(WordAndValue("Leaderboard_LastRank", profile ? profile->lastCommitPlayerRanking : 0));
    const LeaderboardManager* manager = TheManager();
    // One answer drives both the dot and the pulse. OnClaimClicked later reads the dot as the
    // record of what the screen offered.
    const bool claimable = manager && manager->CanWeClaimDailyRankingRewardNow();
    SetActive(iconNotifyCanClaimReward.Get(), claimable);
    // The old pulse is killed before the scale is reset; otherwise its next step would stretch the
    // button again even when nothing can be claimed.
    pulse_.Kill();
    if (Button* button = buttonClaimReward.Get()) {
        Transform* tf = &button->transform();
        tf->SetLocalScale({1, 1, 1});
        if (claimable) {
            // Stretches the height alone, from 1 to 1.2 in 0.7 seconds and back. `tf` is a plain
            // pointer into the button, hence the link to the button's life.
            pulse_ = Tween::Value(1.0f, 1.2f, 0.7f,
                                  [tf](float s) {
                                      tf->SetLocalScale({1, s, 1});
                                  })
                         .SetLoops(-1, LoopType::Yoyo)
                         .SetUpdate(true)
                         .SetLink(button->LifeToken());
        }
    }
    RefreshCountdown();
}

void UILeaderboardSubPanel_Reward::BindRow(RectTransform* view, int index) {
    const LeaderboardData* data = GameManager::Data<LeaderboardData>();
    auto* row = view ? view->GetComponent<UIItem_RankingReward>() : nullptr;
    if (!data || !row) return;
    const LeaderboardData::Entry entry = data->GetDailyRankingRewardsByIndex(index);
    const LeaderboardData::Entry next = data->GetDailyRankingRewardsByIndex(index + 1);
    // An entry stores its first rank only, so its last rank is the one before the next entry's
    // start. If entries start at 4 and 11, the first covers 4 to 10. When the next entry has no
    // positive rank, the row runs down to LOWEST_RANK.
    const int toRank = next.first > 0 ? next.first - 1 : LeaderboardManager::LOWEST_RANK;
    row->SetInfo(entry.first, toRank, entry.second);
}

void UILeaderboardSubPanel_Reward::OnClaimClicked() {
    GameObject* dot = iconNotifyCanClaimReward.Get();
    if (!dot || !dot->activeSelf()) return;  // only what the screen offers can be claimed
    LeaderboardProfile* profile = GameManager::Profile<LeaderboardProfile>();
    const LeaderboardManager* manager = TheManager();
    if (!profile || !manager || !manager->CanWeClaimDailyRankingRewardNow()) {
        // Offered on another day, claimed meanwhile: refresh instead of paying twice.
        Fill();
        return;
    }
    // The dot goes off before anything is paid, so a second click ends at the test at the top of
    // this method.
    dot->SetActive(false);
    pulse_.Kill();
    if (Button* button = buttonClaimReward.Get()) button->transform().SetLocalScale({1, 1, 1});
    profile->lastTimeClaimedDailyRankingReward = QX_DateTime::Now();
    std::vector<RawReward> rewards;
    const LeaderboardData* data = GameManager::Data<LeaderboardData>();
    // The reward follows the last committed rank, not `currentPlayerRanking`, so rank changes
    // since that commit do not alter what is paid.
    if (const auto* rows =
            data ? data->GetDailyRankingRewardsOfNearestRank(profile->lastCommitPlayerRanking) : nullptr) {
        for (const RawLeaderboardDailyRankingReward& r : *rows)
            rewards.push_back({r.RewardType, r.Rarity, BigInteger(r.Quantity), 1});
    } else {
        Log::Errorf("Leaderboard: no daily reward for rank {}", profile->lastCommitPlayerRanking);
    }
    ClaimRewardCommand::Execute(rewards, true, 0.0f);
    // This path does not call Fill itself, which is why the dot, pulse and scale were reset by
    // hand above. The event tells other listeners about the claim.
    LeaderboardChangeEvent().Trigger();
}

// ---------------------------------------------------------------------------------------------------------

void UIItem_Achievement::SetInfo(const RawLeaderboardAchievement& row) {
    achievementReward = row;
    index = row.IndexToSave;
    // Two flags give the row its states. Reached and unclaimed shows the claim buttons; unreached
    // shows the progress mark; claimed dims the row and adds its own mark.
    const bool claimed = UILeaderboardSubPanel_Achievement::IsClaimed(row);
    const bool reached = UILeaderboardSubPanel_Achievement::IsReached(row);
    if (Text* text = textRankNo.Get())
        text->SetText(fmt::format("{} {}", Localization::Get("Leaderboard_ReachRank"), row.RankToReach));
    if (Text* text = textRewardAmount.Get()) text->SetText(std::to_string(row.Quantity));
    if (Text* text = textProgressStatus.Get())
        text->SetText(claimed ? Localization::Get("Text_Claimed") + "!" : Localization::Get("Leaderboard_InProgress"));
    const bool claimable = reached && !claimed;
    // Shown for a claimed goal as well as for one not yet reached; the status text tells the two
    // apart.
    SetActive(imageInProgress.Get(), !claimable);
    for (Button* b : {buttonClaimWatchAds.Get(), buttonClaimNormal.Get()}) {
        if (!b) continue;
        b->gameObject()->SetActive(claimable);
        b->SetInteractable(!claimed);
    }
    SetActive(imageAlreadyClaimed.Get(), claimed);
    if (AlphaGroup* group = canvasGroup.Get()) group->alpha = claimed ? 0.5f : 1.0f;
    if (Image* bg = imageBGHighlightRankReached.Get()) bg->color = reached ? LEADERBOARD_HIGHLIGHT : LEADERBOARD_PLAIN;
}

bool UILeaderboardSubPanel_Achievement::IsReached(const RawLeaderboardAchievement& row) {
    const LeaderboardProfile* profile = GameManager::Profile<LeaderboardProfile>();
    // A smaller rank number is better. With a best rank of 80, a goal of 100 is reached and a goal
    // of 50 is not. Without a profile nothing counts as reached.
    return profile && row.RankToReach >= profile->HighestPlayerRankingReached();
}

bool UILeaderboardSubPanel_Achievement::IsClaimed(const RawLeaderboardAchievement& row) {
    const LeaderboardProfile* profile = GameManager::Profile<LeaderboardProfile>();
    // Without a profile this is false, but IsReached is false then too, so the pair still refuses
    // a claim.
    return profile && profile->IsAchievementRewardAlreadyClaimed(row.IndexToSave);
}

void UILeaderboardSubPanel_Achievement::Start() {
    BindList(loopListView.Get(), this, &UILeaderboardSubPanel_Achievement::BindRow);
    // The tab takes its own copy of the rows, so sorting them does not disturb the shared table.
    if (const auto* table = GameManager::Data<SheetData<RawLeaderboardAchievementData>>())
        achievementData = table->Rows();
}

void UILeaderboardSubPanel_Achievement::Fill() {
    // Loads the rows here when Start has not done so yet.
    if (achievementData.empty()) {
        if (const auto* table = GameManager::Data<SheetData<RawLeaderboardAchievementData>>())
            achievementData = table->Rows();
    }
    // Claimed goals sink to the end, and within each group the easier goal, with the larger rank
    // number, comes first. Goals 50 and 100 unclaimed and 500 claimed end up as 100, 50, 500. The
    // stable sort keeps equal goals in their earlier order.
    std::stable_sort(achievementData.begin(), achievementData.end(),
                     [](const RawLeaderboardAchievement& a, const RawLeaderboardAchievement& b) {
                         const bool ca = IsClaimed(a);
                         const bool cb = IsClaimed(b);
                         if (ca != cb) return !ca;
                         return a.RankToReach > b.RankToReach;
                     });
    if (RecyclingList* list = loopListView.Get()) {
        if (!list->bindItem) BindList(list, this, &UILeaderboardSubPanel_Achievement::BindRow);
        list->SetItemCount(static_cast<int>(achievementData.size()));
        list->Refresh();
    }
    // Fill raises this event itself, so a listener must not answer it by calling Fill on this tab.
    leaderboardChangeEvent.Trigger();
}

void UILeaderboardSubPanel_Achievement::BindRow(RectTransform* view, int index) {
    auto* row = view ? view->GetComponent<UIItem_Achievement>() : nullptr;
    if (!row || index < 0 || index >= static_cast<int>(achievementData.size())) return;
    row->SetInfo(achievementData[static_cast<size_t>(index)]);
}

bool UILeaderboardSubPanel_Achievement::Claim(const RawLeaderboardAchievement& row, int multiplier) {
    LeaderboardProfile* profile = GameManager::Profile<LeaderboardProfile>();
    // Tested again here because the caller's row may be out of date, for example after a video has
    // played.
    if (!profile || !IsReached(row) || IsClaimed(row)) return false;
    // A claim without a flag could not be remembered and would be paid again and again, so it is
    // refused before any payment.
    if (row.IndexToSave < 0 || row.IndexToSave >= LeaderboardProfile::FLAG_COUNT) {
        Log::Errorf("Leaderboard: achievement {} has no flag to record its claim; not paid", row.RankToReach);
        return false;
    }
    // The flag is set before the payment, so a repeated call is turned away by IsClaimed.
    profile->SetAlreadyClaimedAchievementReward(row.IndexToSave);
    ClaimRewardCommand::Execute(RawReward{row.RewardType, ItemTier::Common, BigInteger(row.Quantity), multiplier}, true,
                                0.0f);
    // Moves the goal to the claimed group and redraws. `row` may refer into `achievementData` or
    // to a row view's copy, both of which Fill can overwrite, so it must not be read after this
    // call.
    Fill();
    return true;
}

void UILeaderboardSubPanel_Achievement::ClaimWithAds(const RawLeaderboardAchievement& row) {
    // Tested before the video, so the player does not watch one for a goal that cannot be paid.
    if (!IsReached(row) || IsClaimed(row)) return;
    Ref<UILeaderboardSubPanel_Achievement> self(this);
    AdRequests::ShowRewardedVideo(
        [self, row] {
            if (!self) return;
            // Claim repeats its tests, and the ad reward is reported as complete only when the
            // claim was really paid.
            if (self->Claim(row, ADS_MULTIPLIER)) AdRequests::TrackRewardComplete(ADS_PLACEMENT);
        },
        nullptr, ADS_PLACEMENT);
}

}  // namespace rh
