// The zombie lab screen in the running game: a research paid with DNA counts down on the screen, finishes
// with its pop-up and raises the bonus the calculator reads; finish-now and the advertisement skip; a node at
// its maximum opens the nodes after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Selectable.h"
#include "progression/BonusStatCalculator.h"
#include "services/AdManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "station/lab/ZombieLabData.h"
#include "station/lab/ZombieLabPanel.h"
#include "station/lab/ZombieLabProfile.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

// Built by concatenation, so each path must stay below the ones it starts from. TREE, DETAIL and
// PROCESS end in a slash and take a child's name directly; LAB, RESEARCH and DONE name a node
// themselves, so a child of DONE is written with its own leading slash.
const std::string LAB = "Canvas/ZombieLabPanel";
const std::string TREE = LAB + "/Window/Tree/";
const std::string DETAIL = LAB + "/Window/Detail/";
const std::string RESEARCH = DETAIL + "UpgradeAble/ResearchButton";
const std::string PROCESS = DETAIL + "InUpgradeProcess/";
const std::string DONE = "Canvas/ZombieLabResearchCompletePanel";

// Boots the game into a held level, funds the player and opens the lab, so each test starts with
// the first node selected and no research running. The tests press the real buttons, then compare
// the screen's text with the profile and the data table, so they follow changes to the table's
// costs and times.
class ZombieLabFlowTest : public GameplayFlowTest {
protected:
    void SetUp() override {
        // A level that outlasts the test, so that no result pop-up covers the lab.
        ASSERT_NO_FATAL_FAILURE(BootToHeldLevel(36000));
        services = ServiceManager::Instance();
        lab = GameManager::Profile<ZombieLabProfile>();
        data = GameManager::Data<ZombieLabData>();
        // Three rows are the least the tests need: they read rows 0 to 2, and Row() itself checks
        // no bounds.
        ASSERT_TRUE(lab && data && data->GetNumberOfSkillNodes() >= 3);
        // The hook holds this fixture's address, so it must not outlive the test; TearDown resets
        // the hooks for that reason.
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
        player->AddZombieDNA(BigInteger(10000));
        player->AddDiamond(BigInteger(1000));
        panel = driver.FindPanel<ZombieLabPanel>();
        ASSERT_NE(panel, nullptr);
        panel->ShowLab();
        driver.AdvanceSeconds(3.5);  // the screen picks its first node 3 s after it starts
    }
    // The game quits first, while its hooks are still in place. The time scale is global and would
    // otherwise carry over into the next test.
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
        AdRequests::Reset();
        Time::SetTimeScale(1.0f);
    }

    // The index is a position in the table, not a node id. Paths and profile lookups need the id,
    // taken from the row's nodeId.
    const SingleZombieLabSkillNodeData& Row(int index) const { return data->zombieLabSkillNodeData[index]; }
    int FirstId() const { return Row(0).nodeId; }
    // Looks the node up afresh on each call, so every use reads the current level and remaining
    // time. The node must exist, as the result is dereferenced unchecked.
    const SkillNodeSingleInfos& First() const { return *lab->Find(FirstId()); }
    // For id 7 and part "Button/Level" this gives
    // "Canvas/ZombieLabPanel/Window/Tree/Node7/Button/Level".
    std::string NodePath(int id, const std::string& part) const {
        return TREE + "Node" + std::to_string(id) + "/" + part;
    }
    // Asks the calculator rather than the lab profile, so a finished research is seen to reach the
    // total that the game reads.
    BigInteger LabBonus(BonusStatsType stat) const {
        return services->BonusStatCalculator->GetBonusValue(BonusFeatureType::ZombieLabBonus, stat);
    }

    ServiceManager* services = nullptr;
    ZombieLabProfile* lab = nullptr;
    const ZombieLabData* data = nullptr;
    ZombieLabPanel* panel = nullptr;
    std::vector<std::string> tooltips;
};

TEST_F(ZombieLabFlowTest, AResearchPaidWithDnaCountsDownFinishesAndRaisesItsBonus) {
    const auto& row = Row(0);
    ASSERT_TRUE(driver.IsShown(LAB));
    EXPECT_EQ(driver.ReadText(DETAIL + "Description"), row.des);
    EXPECT_EQ(driver.ReadText(DETAIL + "LevelProgress"), "0/" + std::to_string(row.maxLevel));
    EXPECT_EQ(driver.ReadText(DETAIL + "CurrentValue"), "+0%");
    EXPECT_EQ(driver.ReadText(DETAIL + "NextValue"), "+" + std::to_string(ZombieLabData::ValueAt(row, 1)) + "%");
    EXPECT_EQ(driver.ReadText(DETAIL + "UpgradeAble/DnaCost"), std::to_string(row.cost));
    EXPECT_EQ(driver.ReadText(DETAIL + "UpgradeAble/TimeRequire"), ZombieLabPanel::ResearchTimeText(row.researchTime));
    EXPECT_EQ(driver.ReadText(NodePath(FirstId(), "Button/Level")), "0/" + std::to_string(row.maxLevel));
    EXPECT_EQ(driver.ReadText(NodePath(Row(1).nodeId, "Button/Level")), "Locked");
    EXPECT_TRUE(driver.IsShown(NodePath(FirstId(), "Noti/Dot"))) << "the DNA covers the first research";
    EXPECT_FALSE(driver.IsShown(DETAIL + "InUpgradeProcess"));

    // Both figures are taken before the press, which deducts the cost at once.
    const BigInteger dnaBefore = player->currentZombieDNA;
    const BigInteger attackBefore = LabBonus(row.bonusType);
    ASSERT_TRUE(PressAndSettle(RESEARCH));
    EXPECT_EQ((dnaBefore - player->currentZombieDNA).ToString(), std::to_string(row.cost));
    EXPECT_TRUE(driver.IsShown(DETAIL + "InUpgradeProcess"));
    EXPECT_FALSE(driver.IsShown(DETAIL + "UpgradeAble"));
    EXPECT_EQ(driver.ReadText(NodePath(FirstId(), "Button/Level")), "In Process...");
    ASSERT_EQ(analytics->EventsNamed(ZombieLabPanel::UPGRADE_EVENT).size(), 1u);
    // The table gives the research time in minutes while remainUpgradeTime is in seconds: 10
    // minutes would be 600.
    const int seconds = row.researchTime * 60;
    // The expected text comes from the time left now, not from the full duration, since the
    // countdown may already have moved while the press settled.
    EXPECT_EQ(driver.ReadText(PROCESS + "TimeRemain"), ZombieLabPanel::TimeLeftText(First().remainUpgradeTime));
    EXPECT_EQ(driver.ReadText(PROCESS + "CompleteNowButton/Price"),
              std::to_string(ZombieLabPanel::CompleteNowPrice(First().remainUpgradeTime)));
    EXPECT_EQ(driver.ReadText(PROCESS + "SkipButton/SkipRemain"), "Free 3/3");

    driver.AdvanceSeconds(seconds / 2.0);
    EXPECT_LT(First().remainUpgradeTime, seconds);
    EXPECT_EQ(driver.ReadText(PROCESS + "TimeRemain"), ZombieLabPanel::TimeLeftText(First().remainUpgradeTime));
    EXPECT_EQ(LabBonus(row.bonusType), attackBefore) << "nothing before the research ends";

    // Half the time has already passed, so a limit of the full duration leaves ample slack: of 600
    // s about 300 remain.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return First().crLeve == 1; }, seconds));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(First().unlockStatus, ZombieLabNodeSkillStatus::Unlocked);
    EXPECT_TRUE(driver.IsShown(DONE));
    EXPECT_EQ(driver.ReadText(DONE + "/Window/Description"),
              "+" + std::to_string(ZombieLabData::ValueAt(row, 1)) + "% " + row.des);
    // Compares the whole lab bonus for this stat, not the gain, so it relies on no other node
    // adding to the same stat yet.
    EXPECT_EQ(LabBonus(row.bonusType).ToString(), std::to_string(ZombieLabData::ValueAt(row, 1)));
    ASSERT_TRUE(PressAndSettle(DONE + "/Window/OkButton"));
    EXPECT_FALSE(driver.IsShown(DONE));
    EXPECT_EQ(driver.ReadText(DETAIL + "LevelProgress"), "1/" + std::to_string(row.maxLevel));
    EXPECT_TRUE(driver.IsShown(DETAIL + "UpgradeAble"));
}

// Three researches run in turn on the same node, taking it from level 0 to 2 and leaving the third
// unfinished. Each part depends on the level and quota left by the one before.
TEST_F(ZombieLabFlowTest, FinishNowForDiamondsAndTheAdvertisementSkipWithItsDailyQuota) {
    const auto& row = Row(0);
    // Finish now: 5 diamonds per whole minute left.
    ASSERT_TRUE(PressAndSettle(RESEARCH));
    const int price = ZombieLabPanel::CompleteNowPrice(First().remainUpgradeTime);
    const BigInteger diamonds = player->currentDiamond;
    ASSERT_TRUE(PressAndSettle(PROCESS + "CompleteNowButton"));
    EXPECT_EQ((diamonds - player->currentDiamond).ToString(), std::to_string(price));
    EXPECT_EQ(First().crLeve, 1);
    ASSERT_TRUE(PressAndSettle(DONE + "/Window/OkButton"));

    // A skip of 30 minutes finishes a shorter research at once and spends one of the day's skips.
    ASSERT_LT(ZombieLabData::TimeAt(row, 1) * 60, ZombieLabPanel::ADS_TIME_SKIP);
    ASSERT_TRUE(PressAndSettle(RESEARCH));
    ASSERT_TRUE(PressAndSettle(PROCESS + "SkipButton"));
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Rewarded)], 1);
    EXPECT_EQ(First().crLeve, 2);
    // The two counters run in opposite directions: this one holds the skips left today and falls
    // from 3 to 2, while the next counts skips used and rises to 1.
    EXPECT_EQ(lab->watchAdsSkipTimeToday, 2);
    EXPECT_EQ(lab->watchAdSkipTimeCount, 1);
    ASSERT_TRUE(PressAndSettle(DONE + "/Window/OkButton"));

    // With the quota spent the skip is refused, and the redraw shows it at once.
    lab->watchAdsSkipTimeToday = 1;
    ASSERT_TRUE(PressAndSettle(RESEARCH));
    EXPECT_EQ(driver.ReadText(PROCESS + "SkipButton/SkipRemain"), "Free 1/3");
    // A research longer than a skip: the skip takes 30 minutes off and the quota text follows right away.
    SkillNodeSingleInfos& node = *lab->GetSkillNodeStatusInfosById(FirstId());
    // Subtracting a negative value adds time: 3 * 3600 puts 10800 s on the countdown, well over
    // the 1800 s of one skip.
    services->ZombieLabManager->UpgradeProcessSubtractValue(FirstId(), -3 * 3600);  // lengthen it
    driver.AdvanceSeconds(1.5);
    // A copy, because node is a live reference whose time keeps falling; the later check needs the
    // value from before the skip.
    const int left = node.remainUpgradeTime;
    ASSERT_GT(left, ZombieLabPanel::ADS_TIME_SKIP);
    // The previous skip used up an advertisement, so the next must be loaded before the button can
    // show one.
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    ASSERT_TRUE(PressAndSettle(PROCESS + "SkipButton"));
    EXPECT_EQ(First().crLeve, 2) << "still researching";
    EXPECT_EQ(driver.ReadText(PROCESS + "SkipButton/SkipRemain"), "Free 0/3");
    EXPECT_FALSE(driver.FindNode(PROCESS + "SkipButton")->GetComponent<Button>()->interactable());
    // Waiting again rules out a missing advertisement as the cause of the refusal, leaving only
    // the spent quota. The press result is ignored because the button is disabled.
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    (void)driver.Press(PROCESS + "SkipButton");
    driver.AdvanceSeconds(0.5);
    EXPECT_LE(node.remainUpgradeTime, left - ZombieLabPanel::ADS_TIME_SKIP + 1) << "no skip past the day's quota";
    // One advertisement for each granted skip; a third would mean the refused press had gone
    // through. The quota likewise stays at 0 and does not go negative.
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Rewarded)], 2);
    EXPECT_EQ(lab->watchAdsSkipTimeToday, 0);
}

TEST_F(ZombieLabFlowTest, ShortOfDnaNothingStartsAndAMaximumOpensTheNextNodes) {
    // The balance is written straight into the profile, so SetInfos is called to redraw the panel
    // before the dot is checked.
    player->currentZombieDNA = BigInteger(0);
    panel->SetInfos();
    driver.AdvanceSeconds(0.2);
    EXPECT_FALSE(driver.IsShown(NodePath(FirstId(), "Noti/Dot")));
    ASSERT_TRUE(PressAndSettle(RESEARCH));
    // Still Unlocked means the press started no research, as a running one would have changed the
    // status.
    EXPECT_EQ(First().unlockStatus, ZombieLabNodeSkillStatus::Unlocked);
    EXPECT_FALSE(tooltips.empty()) << "the wallet says the DNA is short";

    // Level and status are set together, standing in for every research up to the maximum.
    SkillNodeSingleInfos& first = *lab->GetSkillNodeStatusInfosById(FirstId());
    first.crLeve = Row(0).maxLevel;
    first.unlockStatus = ZombieLabNodeSkillStatus::MaxLevel;
    panel->SetInfos();
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(driver.ReadText(DETAIL + "LevelProgress"), "Max");
    EXPECT_TRUE(driver.IsShown(DETAIL + "MaxLevel"));
    EXPECT_FALSE(driver.IsShown(DETAIL + "GreenArrow"));
    // Only 0.5 s has passed since the redraw. The next 1.5 s brings it to 2 s, beyond the delay,
    // and both following nodes open from this single maximum.
    EXPECT_EQ(lab->Find(Row(1).nodeId)->unlockStatus, ZombieLabNodeSkillStatus::Lock) << "not before 1.5 s";
    driver.AdvanceSeconds(1.5);
    EXPECT_EQ(lab->Find(Row(1).nodeId)->unlockStatus, ZombieLabNodeSkillStatus::Unlocked);
    EXPECT_EQ(lab->Find(Row(2).nodeId)->unlockStatus, ZombieLabNodeSkillStatus::Unlocked);
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(driver.ReadText(NodePath(Row(1).nodeId, "Button/Level")), "0/" + std::to_string(Row(1).maxLevel));
    // Choosing an opened node shows its figures and its research button.
    ASSERT_TRUE(PressAndSettle(NodePath(Row(1).nodeId, "Button")));
    EXPECT_EQ(driver.ReadText(DETAIL + "Description"), Row(1).des);
    EXPECT_TRUE(driver.IsShown(DETAIL + "UpgradeAble"));
}

}  // namespace
}  // namespace rh
