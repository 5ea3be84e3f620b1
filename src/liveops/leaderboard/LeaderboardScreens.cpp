/*
 * Builds the leaderboard, rate and invite popups as nodes on the scene's canvas and connects them
 * to what opens and closes them. Each popup has a builder that creates its nodes, adds the panel
 * component and stores the parts in the component's fields. The leaderboard lists get a function
 * that makes a row on demand, while the invite cells are made at once from the reward sheet. The
 * sheet data and the left column must therefore exist before BuildLeaderboardAndSocialScreens
 * runs. The opening hooks keep a Ref to their panel and test it before each use.
 */
#include "liveops/leaderboard/LeaderboardScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/AutoCloseUI.h"
#include "framework/ui/UIPanel.h"
#include "liveops/LeaderboardPanel.h"
#include "liveops/RateGamePanel.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "liveops/leaderboard/LeaderboardSubPanels.h"
#include "liveops/social/InviteFriendPanel.h"
#include "progression/TotalPowerPanel.h"
#include "shell/DeveloperOptions.h"
#include "shell/GameManager.h"
#include "shell/LeftPanel.h"
#include "shell/PanelNodes.h"
#include "shell/PopupBuilder.h"
#include "shell/SettingPanel.h"
#include "shell/SheetData.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// Layer orders. The tooltip's 26 is above the 22 of the leaderboard it belongs to; the leaderboard
// and the invite popup share 22, with the rate popup between at 24.
constexpr int LEADERBOARD_ORDER = 22;
constexpr int RATE_ORDER = 24;
constexpr int INVITE_ORDER = 22;
constexpr int TOOLTIP_ORDER = 26;
// Each row height is used twice, for the row node and for its list's itemHeight. Keep using the
// one constant for both, or the rows will overlap or leave gaps.
constexpr float RANKING_ROW = 150.0f;
constexpr float REWARD_ROW = 190.0f;
constexpr float ACHIEVEMENT_ROW = 170.0f;
constexpr float PAGE_WIDTH = 1000.0f;

using namespace popup_ui::palette;
const Color RED{0.95f, 0.2f, 0.2f, 1};

// A picture that takes no touches.
Image* Deco(std::string name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position, Color color,
            std::string sprite = {}) {
    Image* image = PanelNodes::Picture(std::move(name), parent, anchor, size, position, color, std::move(sprite));
    // Decorations lie over rows and buttons, and a picture that took touches there would keep them
    // from the control or list underneath.
    image->raycastTarget = false;
    return image;
}

// The dot starts hidden, and the node is returned instead of the picture, so that its owner can
// switch it on and off as a whole. It sits 4 units beyond the parent's top right corner.
GameObject* Dot(RectTransform* parent) {
    Image* dot = Deco("Noti", parent, {1, 1}, {34, 34}, {4, 4}, RED);
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

RectTransform* RectOf(Component* c) {
    return c->GetComponent<RectTransform>();
}

// The "Label" text of a button made by PanelNodes::MakeButton.
Text* LabelOf(Button* button) {
    return button->gameObject()->GetComponentInChildren<Text>(true);
}

// A vertical recycling list filling `parent` between the insets.
RecyclingList* List(RectTransform* parent, float top, float bottom, float itemHeight) {
    RectTransform* list = RectTransform::Create("List", parent);
    list->Stretch();
    // The top inset is negated because the offset is measured upwards from the parent's top edge;
    // the bottom one is measured upwards from the bottom edge and stays positive.
    list->SetOffsetMax({0, -top});
    list->SetOffsetMin({0, bottom});
    // An all but invisible picture that gives the list a surface for touches between the rows. It
    // is added directly and not through Deco, which would switch touches off.
    Image* back = list->gameObject()->AddComponent<Image>();
    back->color = Color(0, 0, 0, 0.01f);
    list->gameObject()->AddComponent<RectMask>();
    auto* scroll = list->gameObject()->AddComponent<ScrollView>();
    scroll->content = RectTransform::Create("Content", list);
    auto* recycling = list->gameObject()->AddComponent<RecyclingList>();
    recycling->itemHeight = itemHeight;
    recycling->spacing = 10.0f;
    return recycling;
}

RectTransform* RowNode(const char* prefix, RectTransform* content, float height) {
    // The number of children already in the content becomes the suffix, so successive rows are
    // named Row0, Row1 and so on. It numbers the node, not the data shown in it, which can change
    // as the list reuses rows.
    const int n = static_cast<int>(content->transform().childCount());
    RectTransform* view = PanelNodes::Node(prefix + std::to_string(n), content, {0.5f, 1}, {PAGE_WIDTH - 40, height});
    return view;
}

// Fills the parts shared by leaderboard reward cells and invite cells; the caller adds the
// component and passes it in. The icon is 30 smaller than the border, so a cell of 150 has an icon
// of 120. The question mark starts hidden. The cell is returned so that a makeCell function can
// hand it straight on.
ItemReward_LeaderboardReward* FillCell(ItemReward_LeaderboardReward* cell, RectTransform* node, float size) {
    cell->borderItem = Deco("Border", node, {0.5f, 0.5f}, {size, size}, {}, Color::white());
    cell->iconItem = Deco("Icon", node, {0.5f, 0.5f}, {size - 30, size - 30}, {}, Color::white());
    cell->itemValueText = PanelNodes::Label("Value", node, {0.5f, 0}, {size, 40}, {0, 6}, 30);
    cell->itemIconQuestionMark =
        PanelNodes::Label("QuestionMark", node, {1, 1}, {40, 40}, {-6, -6}, 32, "?")->gameObject();
    cell->itemIconQuestionMark->SetActive(false);
    return cell;
}

// ---------------------------------------------------------------------------------------------------------

RectTransform* RankingRow(RectTransform* content) {
    RectTransform* view = RowNode("Row", content, RANKING_ROW);
    auto* row = view->gameObject()->AddComponent<UIItem_RankingInfo>();
    row->imageBGHighlightPlayer =
        Deco("Background", view, {0.5f, 0.5f}, {PAGE_WIDTH - 40, RANKING_ROW}, {}, LEADERBOARD_PLAIN);
    row->vfxUIShiny =
        Deco("Shine", view, {0.5f, 0.5f}, {PAGE_WIDTH - 40, RANKING_ROW}, {}, Color(1, 1, 0.8f, 0.25f), "vfx_shine")
            ->gameObject();
    row->imageRankIcon = Deco("RankIcon", view, {0, 0.5f}, {110, 110}, {20, 0}, Color::white());
    // The rank number has the same anchor, width and position as the rank icon, so the two occupy
    // one spot in the row.
    row->textRankNo = PanelNodes::Label("RankNo", view, {0, 0.5f}, {110, 80}, {20, 0}, 44);
    row->textRankNo->color = Color(0.1f, 0.1f, 0.15f, 1);
    row->imagePlayerAvatar = Deco("Avatar", view, {0, 0.5f}, {110, 110}, {150, 0}, Color::white());
    row->textPlayerName = PanelNodes::Label("PlayerName", view, {0, 0.5f}, {400, 60}, {280, 25}, 40);
    row->textPlayerName->color = Color(0.1f, 0.1f, 0.15f, 1);
    row->textCurrentStage = PanelNodes::Label("Stage", view, {0, 0.5f}, {400, 50}, {280, -35}, 32);
    row->textCurrentStage->color = Color(0.2f, 0.2f, 0.3f, 1);
    // Kept as a node, like the shine above, so the row can turn the whole mark on or off without
    // touching its colour.
    row->imageIconRankingChange =
        Deco("RankChange", view, {1, 0.5f}, {70, 70}, {-30, 0}, GREEN, "icon_rank_up")->gameObject();
    return view;
}

// Builds the ranking page: the list, the continue button under it and the notice about passed
// rows. It is the one page builder that takes the panel, which it stores as the page's owner.
UILeaderboardSubPanel_Ranking* BuildRanking(RectTransform* page, LeaderboardPanel* panel) {
    auto* sub = page->gameObject()->AddComponent<UILeaderboardSubPanel_Ranking>();
    sub->owner = panel;
    // The 200 left free at the bottom holds the continue button, which is 170 high and raised by
    // 15.
    RecyclingList* list = List(page, 10, 200, RANKING_ROW);
    list->createItem = [](RectTransform* content) { return RankingRow(content); };
    sub->loopListView = list;
    // A nearly transparent button, so only its text is seen. That same label is stored as
    // textAutoClose, and the whole button starts hidden.
    Button* cont = PanelNodes::MakeButton("ContinueButton", page, {0.5f, 0}, {PAGE_WIDTH - 40, 170}, {0, 15},
                                          Color(0, 0, 0, 0.01f), "Leaderboard_TapToContinue");
    sub->buttonAutoClose = cont;
    sub->textAutoClose = LabelOf(cont);
    cont->gameObject()->SetActive(false);

    // The rows-passed notice: a copy of the power-change notice that leaves the power hook alone.
    RectTransform* tip = RectTransform::Create("RankChangeTooltip", page, false);
    tip->Place({0.5f, 1}, {520, 170}, {0, -40}, {0.5f, 1});
    Canvas::AddLayer(tip, TOOLTIP_ORDER);
    auto* element = tip->gameObject()->AddComponent<UIPanel>();
    element->startHidden = true;
    // The same fade is set for showing and hiding: 0.2 seconds, with an alpha of 0 as the faded
    // end.
    for (Anim* anim : {&element->inAnimations, &element->outAnimations}) {
        anim->fade.enabled = true;
        anim->fade.duration = 0.2f;
        anim->fade.alpha = 0.0f;
    }
    auto* tooltip = tip->gameObject()->AddComponent<TotalPowerPanel>();
    // Set before the node is switched on. Left at its default, this copy could take over the hook
    // that belongs to the real power notice.
    tooltip->installsPowerHook = false;
    Deco("Back", tip, {0.5f, 0.5f}, {520, 170}, {}, Color(0, 0, 0, 0.65f));
    tooltip->oldPowerTxt = PanelNodes::Label("Rows", tip, {0.5f, 1}, {500, 80}, {0, -10}, 48);
    RectTransform* group = PanelNodes::Node("ChangeGroup", tip, {0.5f, 0}, {500, 70}, {0, 10});
    // The change text hangs under its own group, which is stored too, so the second line can be
    // moved or hidden separately from the first.
    tooltip->newPowerGroup = group;
    tooltip->newPowerTxt = PanelNodes::Label("Change", group, {0.5f, 0.5f}, {500, 70}, {}, 44);
    tip->gameObject()->SetActive(true);
    sub->panelTooltipRankingChange = tooltip;
    return sub;
}

RectTransform* RewardRow(RectTransform* content) {
    RectTransform* view = RowNode("Row", content, REWARD_ROW);
    auto* row = view->gameObject()->AddComponent<UIItem_RankingReward>();
    Deco("Background", view, {0.5f, 0.5f}, {PAGE_WIDTH - 40, REWARD_ROW}, {}, LEADERBOARD_PLAIN);
    row->imageRankIcon = Deco("RankIcon", view, {0, 0.5f}, {120, 120}, {20, 0}, Color::white());
    row->textRankNo = PanelNodes::Label("RankNo", view, {0, 0.5f}, {200, 70}, {150, 0}, 40);
    row->textRankNo->color = Color(0.1f, 0.1f, 0.15f, 1);
    RectTransform* rewards = PanelNodes::Node("Rewards", view, {1, 0.5f}, {580, 160}, {-20, 0});
    row->containerUIItemReward = rewards;
    // Cells are laid out from the right edge leftwards: cell 0 at 0, cell 1 at -160, cell 2 at
    // -320. With a width of 150 and gaps of 10, three cells take 470 of the container's 580, and a
    // fourth would need 630.
    row->makeCell = [](RectTransform* container, int i) {
        RectTransform* node = PanelNodes::Node("Cell" + std::to_string(i), container, {1, 0.5f}, {150, 150},
                                               {-160.0f * static_cast<float>(i), 0});
        return FillCell(node->gameObject()->AddComponent<ItemReward_LeaderboardReward>(), node, 150);
    };
    return view;
}

UILeaderboardSubPanel_Reward* BuildReward(RectTransform* page) {
    auto* sub = page->gameObject()->AddComponent<UILeaderboardSubPanel_Reward>();
    sub->textCountdownToNextDay = PanelNodes::Label("Countdown", page, {0.5f, 1}, {PAGE_WIDTH, 60}, {0, -10}, 38);
    sub->textCurrentRank = PanelNodes::Label("CurrentRank", page, {0, 1}, {480, 60}, {20, -80}, 38);
    sub->textLastRank = PanelNodes::Label("LastRank", page, {1, 1}, {480, 60}, {-20, -80}, 38);
    // The top inset of 160 leaves room for the countdown and the two rank texts, which reach at
    // most 140 down. The bottom inset of 200 does the same for the claim button.
    RecyclingList* list = List(page, 160, 200, REWARD_ROW);
    list->createItem = [](RectTransform* content) { return RewardRow(content); };
    sub->loopListView = list;
    Button* claim = PanelNodes::MakeButton("ClaimButton", page, {0.5f, 0}, {420, 140}, {0, 30}, GREEN, "Text_Claim");
    sub->buttonClaimReward = claim;
    sub->iconNotifyCanClaimReward = Dot(RectOf(claim));
    return sub;
}

// Makes one achievement row with the parts for its different states. `sub` is the page that
// carries out the claims, so the row's buttons only pass on which reward was clicked.
RectTransform* AchievementRow(RectTransform* content, UILeaderboardSubPanel_Achievement* sub) {
    RectTransform* view = RowNode("Row", content, ACHIEVEMENT_ROW);
    auto* row = view->gameObject()->AddComponent<UIItem_Achievement>();
    row->canvasGroup = view->gameObject()->AddComponent<AlphaGroup>();
    row->imageBGHighlightRankReached =
        Deco("Background", view, {0.5f, 0.5f}, {PAGE_WIDTH - 40, ACHIEVEMENT_ROW}, {}, LEADERBOARD_PLAIN);
    row->textRankNo = PanelNodes::Label("Goal", view, {0, 1}, {460, 60}, {30, -20}, 40);
    row->textRankNo->color = Color(0.1f, 0.1f, 0.15f, 1);
    Deco("DiamondIcon", view, {0, 0}, {60, 60}, {30, 20}, Color::white(), "icon_diamond");
    row->textRewardAmount = PanelNodes::Label("RewardAmount", view, {0, 0}, {200, 60}, {100, 20}, 38);
    row->textRewardAmount->color = Color(0.1f, 0.1f, 0.15f, 1);
    row->textProgressStatus = PanelNodes::Label("Status", view, {1, 1}, {300, 50}, {-20, -15}, 32);
    row->textProgressStatus->color = Color(0.2f, 0.2f, 0.3f, 1);
    // The hourglass and the check mark both lie over the area of the ads button below, so the row
    // cannot sensibly show these parts together.
    row->imageInProgress = Deco("InProgress", view, {1, 0}, {80, 80}, {-40, 20}, GREY, "icon_hourglass")->gameObject();
    row->imageAlreadyClaimed = Deco("Claimed", view, {1, 0}, {80, 80}, {-140, 20}, GREEN, "icon_check")->gameObject();
    row->buttonClaimNormal =
        PanelNodes::MakeButton("ClaimButton", view, {1, 0}, {200, 90}, {-250, 15}, GREEN, "Text_Claim");
    row->buttonClaimWatchAds =
        PanelNodes::MakeButton("ClaimAdsButton", view, {1, 0}, {200, 90}, {-30, 15}, ORANGE, "Leaderboard_ClaimX3");
    // The click handlers hold Refs and not the raw pointers, so a click after the page or the row
    // is gone does nothing.
    Ref<UILeaderboardSubPanel_Achievement> panel(sub);
    Ref<UIItem_Achievement> self(row);
    row->buttonClaimNormal->onClick.AddListener([panel, self] {
        // The reward is read from the row at the moment of the click. The list reuses rows, so a
        // reward captured here, at creation, would soon belong to another entry.
        if (panel && self) panel->Claim(self->achievementReward, 1);
    });
    row->buttonClaimWatchAds->onClick.AddListener([panel, self] {
        if (panel && self) panel->ClaimWithAds(self->achievementReward);
    });
    return view;
}

UILeaderboardSubPanel_Achievement* BuildAchievement(RectTransform* page) {
    auto* sub = page->gameObject()->AddComponent<UILeaderboardSubPanel_Achievement>();
    RecyclingList* list = List(page, 10, 10, ACHIEVEMENT_ROW);
    // The list runs this function later, whenever it needs another row, so it holds a Ref to the
    // page instead of the bare pointer.
    Ref<UILeaderboardSubPanel_Achievement> self(sub);
    list->createItem = [self](RectTransform* content) { return AchievementRow(content, self.Get()); };
    sub->loopListView = list;
    return sub;
}

LeaderboardPanel* BuildLeaderboardPanel(RectTransform* canvas) {
    UIPanel* element = PanelNodes::Popup("LeaderboardPanel", canvas, LEADERBOARD_ORDER);
    RectTransform* root = element->rectTransform();
    auto* panel = root->gameObject()->AddComponent<LeaderboardPanel>();
    // A canvas without a width yet counts as 1080 wide. This has to be set before the end of the
    // method, where the strip is shifted by it.
    panel->canvasWidth = canvas->Width() > 0 ? canvas->Width() : 1080.0f;
    RectTransform* window =
        PanelNodes::Picture("Window", root, {0.5f, 0.5f}, {1040, 1700}, {}, WINDOW)->rectTransform();
    PanelNodes::Label("Title", window, {0.5f, 1}, {700, 90}, {0, -20}, 56, {}, "Leaderboard_Title");
    panel->buttonClose = PanelNodes::MakeButton("CloseButton", window, {1, 1}, {100, 100}, {-20, -15}, GREY, {});
    LabelOf(panel->buttonClose.Get())->SetText("X");
    const char* tabWords[] = {"Leaderboard_TabRanking", "Leaderboard_TabReward", "Leaderboard_TabAchievement"};
    const char* tabNames[] = {"TabRanking", "TabReward", "TabAchievement"};
    Button* tabs[3];
    // The three tabs are centred at -330, 0 and 330; being 320 wide, they leave 10 between
    // neighbours. They start in the unselected colour.
    for (int i = 0; i < 3; ++i)
        tabs[i] = PanelNodes::MakeButton(tabNames[i], window, {0.5f, 1}, {320, 100},
                                         {-330.0f + 330.0f * static_cast<float>(i), -130}, panel->colorUnselectedTab,
                                         tabWords[i]);
    panel->buttonRanking = tabs[0];
    panel->buttonReward = tabs[1];
    // Only the reward and achievement tabs get a dot, since those pages have something to claim.
    panel->imageNotifyButtonReward = Dot(RectOf(tabs[1]));
    panel->buttonAchievement = tabs[2];
    panel->imageNotifyButtonAchievement = Dot(RectOf(tabs[2]));

    RectTransform* pages = PanelNodes::Node("Pages", window, {0.5f, 0}, {PAGE_WIDTH, 1480}, {0, 20});
    // The mask cuts everything to the page area, so the pages beside the current one stay out of
    // sight when the strip is moved sideways.
    pages->gameObject()->AddComponent<RectMask>();
    RectTransform* strip = PanelNodes::Node("Strip", pages, {0.5f, 0.5f}, {PAGE_WIDTH, 1480});
    panel->containerSubPanel = strip;
    RectTransform* ranking = PanelNodes::Node("Ranking", strip, {0.5f, 0.5f}, {PAGE_WIDTH, 1480});
    RectTransform* reward = PanelNodes::Node("Reward", strip, {0.5f, 0.5f}, {PAGE_WIDTH, 1480});
    RectTransform* achievement = PanelNodes::Node("Achievement", strip, {0.5f, 0.5f}, {PAGE_WIDTH, 1480});
    panel->panelRanking = BuildRanking(ranking, panel);
    panel->panelReward = BuildReward(reward);
    panel->panelAchievement = BuildAchievement(achievement);
    // Opens on the ranking.
    strip->anchoredPosition.x = panel->canvasWidth;
    return panel;
}

// ---------------------------------------------------------------------------------------------------------

RateGamePanel* BuildRateGamePanel(RectTransform* canvas) {
    // Builds the rate popup. The panel and its AutoCloseUI sit on the same node and are linked
    // both ways: the timer component knows which panel it serves, and the panel can reach the
    // timer.
    UIPanel* element = PanelNodes::Popup("RateGamePanel", canvas, RATE_ORDER);
    RectTransform* root = element->rectTransform();
    auto* panel = root->gameObject()->AddComponent<RateGamePanel>();
    auto* autoClose = root->gameObject()->AddComponent<AutoCloseUI>();
    autoClose->baseUIComponent = panel;
    panel->autoCloseUIComponent = autoClose;
    RectTransform* window = PanelNodes::Picture("Window", root, {0.5f, 0.5f}, {900, 1000}, {}, WINDOW)->rectTransform();
    PanelNodes::Label("Title", window, {0.5f, 1}, {700, 90}, {0, -30}, 56, {}, "RateUs_Title");
    panel->imageMascot = Deco("Mascot", window, {0.5f, 1}, {300, 300}, {0, -140}, Color::white(), "mascot_rate");
    panel->textContent = PanelNodes::Label("Content", window, {0.5f, 0.5f}, {800, 160}, {0, -20}, 38);
    panel->textContent->overflow = TextOverflow::Wrap;
    RectTransform* stars = PanelNodes::Node("Stars", window, {0.5f, 0}, {800, 140}, {0, 250});
    panel->buttonStarsContainer = stars->gameObject();
    for (int i = 0; i < 5; ++i) {
        // Stars start at 15 and advance by 157, so the five stand at 15, 172, 329, 486 and 643
        // with 27 between them.
        Button* star =
            PanelNodes::MakeButton("Star" + std::to_string(i), stars, {0, 0.5f}, {130, 130},
                                   {15.0f + 157.0f * static_cast<float>(i), 0}, panel->starNonHighlightedColor, {});
        star->GetComponent<Image>()->sprite = "icon_star";
        // Added from left to right, so a star's index in the list is its position and index 4 is
        // the fifth star.
        panel->buttonStars.push_back(star);
    }
    panel->buttonRate =
        PanelNodes::MakeButton("RateButton", window, {0.5f, 0}, {420, 130}, {0, 60}, GREEN, "RateUs_Rate");
    panel->buttonClose = PanelNodes::MakeButton("CloseButton", window, {1, 1}, {100, 100}, {-20, -20}, GREY, {});
    LabelOf(panel->buttonClose.Get())->SetText("X");
    return panel;
}

// ---------------------------------------------------------------------------------------------------------

InviteFriendPanel* BuildInviteFriendPanel(RectTransform* canvas) {
    // Builds the invite popup. Unlike the leaderboard pages it uses a plain ScrollView, because
    // its cells form a grid of four columns and all exist from the start.
    UIPanel* element = PanelNodes::Popup("InviteFriendPanel", canvas, INVITE_ORDER);
    RectTransform* root = element->rectTransform();
    auto* panel = root->gameObject()->AddComponent<InviteFriendPanel>();
    panel->canvasWidth = canvas->Width() > 0 ? canvas->Width() : 1080.0f;
    RectTransform* window =
        PanelNodes::Picture("Window", root, {0.5f, 0.5f}, {1000, 1650}, {}, WINDOW)->rectTransform();
    panel->imageBanner = Deco("Banner", window, {0.5f, 1}, {960, 420}, {0, -20}, Color::white(), "banner_invite");
    PanelNodes::Label("Title", window, {0.5f, 1}, {800, 80}, {0, -450}, 50, {}, "Invite_Title");

    RectTransform* list = RectTransform::Create("List", window);
    list->Stretch();
    // The list begins 540 down, clear of the banner and the title, which reach at most 530. It
    // ends 300 above the bottom, over the friends bar and the share button.
    list->SetOffsetMax({0, -540});
    list->SetOffsetMin({0, 300});
    Image* back = list->gameObject()->AddComponent<Image>();
    back->color = Color(0, 0, 0, 0.01f);
    list->gameObject()->AddComponent<RectMask>();
    auto* scroll = list->gameObject()->AddComponent<ScrollView>();
    RectTransform* content = RectTransform::Create("Content", list);
    // Anchored along the list's top edge with the pivot at the top, so the content is as wide as
    // the list and its height grows downwards only.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    scroll->content = content;
    panel->scrollView = scroll;

    const auto* ladder = GameManager::Data<SheetData<RawInviteFriendRewardData>>();
    // Without the sheet there are no rungs, and the popup is built with an empty list of height 0.
    // The count is taken once, so rows that arrive later get no cell.
    const int rungs = ladder ? static_cast<int>(ladder->Rows().size()) : 0;
    const float cell = panel->itemRewardMinHeight;
    // Rounds up to full rows of four: 9 rungs give (9 + 3) / 4 = 3 rows. A width of 0 here adds
    // nothing to the stretched width.
    content->sizeDelta = {0, static_cast<float>((rungs + 3) / 4) * (cell + 20)};
    for (int i = 0; i < rungs; ++i) {
        // The remainder by four picks the column and the quotient the row. Rung 5 lands in column
        // 1, row 1, at x = 20 + cell and y = -(cell + 20), negative because rows run downwards.
        RectTransform* node =
            PanelNodes::Node("Cell" + std::to_string(i), content, {0, 1}, {cell - 20, cell},
                             {20.0f + static_cast<float>(i % 4) * cell, -static_cast<float>(i / 4) * (cell + 20)});
        auto* reward = node->gameObject()->AddComponent<ItemReward_InviteFriendReward>();
        reward->textFriendCount = PanelNodes::Label("FriendCount", node, {0.5f, 1}, {cell - 20, 50}, {0, 0}, 36);
        RectTransform* item = PanelNodes::Node("Item", node, {0.5f, 0}, {cell - 60, cell - 60}, {0, 0});
        FillCell(reward, item, cell - 60);
        reward->imageBlackOverlay = Deco("Overlay", node, {0.5f, 0.5f}, {cell - 20, cell}, {}, Color(0, 0, 0, 0));
        reward->imageIconAlreadyClaimed = Deco("Check", node, {0.5f, 0.5f}, {100, 100}, {}, GREEN, "icon_check");
        // Called after the overlay and the check mark are stored, so that the cell starts out as
        // unclaimed with its pictures in place.
        reward->SetClaimed(false);
        // Cells are added in sheet order, so index i here is row i of the reward sheet.
        panel->uiItemRewards.push_back(reward);
    }
    RectTransform* exceeded =
        PanelNodes::Picture("MoreFriends", window, {0.5f, 0}, {960, 100}, {0, 190}, Color(0.2f, 0.23f, 0.32f, 1))
            ->rectTransform();
    // The bar comes from Picture and not from Deco, so its touches have to be switched off by
    // hand.
    exceeded->GetComponent<Image>()->raycastTarget = false;
    PanelNodes::Label("Text", exceeded, {0.5f, 0.5f}, {900, 80}, {}, 32, {}, "Invite_MoreFriends");
    panel->bgBonusExceededFriend = exceeded;
    panel->buttonShareViaShareSheet =
        PanelNodes::MakeButton("ShareButton", window, {0.5f, 0}, {460, 140}, {0, 30}, GREEN, "Invite_Share");
    panel->buttonClose = PanelNodes::MakeButton("CloseButton", window, {1, 1}, {100, 100}, {-20, -20}, GREY, {});
    LabelOf(panel->buttonClose.Get())->SetText("X");
    return panel;
}

}  // namespace

void BuildLeaderboardAndSocialScreens(Scene& scene) {
    RectTransform* canvas = popup_ui::RootCanvas(scene, "Leaderboard screens");
    // Refs are taken once and copied into the hooks below, which can outlive the panels; an
    // emptied Ref makes the hook do nothing.
    Ref<LeaderboardPanel> leaderboard(BuildLeaderboardPanel(canvas));
    Ref<RateGamePanel> rate(BuildRateGamePanel(canvas));
    Ref<InviteFriendPanel> invite(BuildInviteFriendPanel(canvas));
    // The settings screen opens both directly.
    SettingPanel::showRateGame = [rate] {
        if (rate) rate->Show();
    };
    SettingPanel::showInviteFriend = [invite] {
        if (invite) invite->Show();
    };
#if RAVELHORN_DEV_BUILD
    DeveloperOptions::setLastTimeClaimedDailyRankingReward = [](const DateTime& time) {
        if (LeaderboardProfile* profile = GameManager::Profile<LeaderboardProfile>()) {
            profile->lastTimeClaimedDailyRankingReward = time;
            // Saved at once, so the changed date is also what the next Load reads.
            profile->Save();
        }
    };
#endif
    // The column is looked up under the canvas now and not again later, so it has to be there
    // already. If it is not, the leaderboard cannot be opened, but the settings hooks set above
    // still work.
    if (LeftPanel* column = canvas->gameObject()->GetComponentInChildren<LeftPanel>(true)) {
        column->showLeaderboard = [leaderboard] {
            if (leaderboard) leaderboard->ShowNormally(nullptr);
        };
        column->showInviteFriend = [invite] {
            if (invite) invite->Show();
        };
    } else {
        Log::Error("Leaderboard screens: the canvas has no left column; nothing opens the leaderboard");
    }
    if (auto* manager = canvas->GetComponent<UIMainManager>()) {
        // The visibility test lets the closer be called at any time: when the leaderboard is not
        // showing, it does not start a second hide.
        manager->popupClosers.leaderboard = [leaderboard] {
            if (leaderboard && leaderboard->IsVisible()) leaderboard->Hide();
        };
    }
}

}  // namespace rh
