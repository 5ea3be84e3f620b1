// Tab bars and red dots.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/ui/PanelFixture.h"
#include "framework/ui/TabsUI.h"
#include "support/FingerSteps.h"

namespace rh {
namespace {

// Counts the locked-click hook, so a test can tell a tap that reached a locked tab from one that
// hit nothing.
class LockProbe : public TabButtonUI {
public:
    int lockClicks = 0;
    void OnLockClicked() override { ++lockClicks; }
};

// Builds a bar of three tabs, each paired by index with a content panel that starts hidden, and
// records the announced tab changes in order. SetInfo is left to the tests, so they can set locks,
// the default index or a mismatch first.
class TabsTest : public test::PanelFixture, public EventListenerOwner {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // The manager must come before the pages: MakePanel looks up its node as the parent when
        // none is passed.
        MakeManager();
        RectTransform* bar = Node("Tabs", root, {0, 1700, 1080, 200});
        tabs = bar->gameObject()->AddComponent<TabsUI>();
        tabs->tabName = "Main";
        for (int i = 0; i < 3; ++i) {
            // Tab i starts at x = 360 * i and is 360 wide, so x 540 is the middle of tab 1 and x
            // 900 the middle of tab 2. The bar spans y 1700 to 1900, hence the taps at 1800.
            Image* image = ImageNode("Tab" + std::to_string(i), bar, {360.0f * i, 1700, 360, 200});
            image->gameObject()->AddComponent<Button>();
            buttons.push_back(image->gameObject()->AddComponent<LockProbe>());
            tabs->tabBtns.push_back(buttons.back());
            test::CountingPanel* content = MakePanel("Content" + std::to_string(i), 0);
            // Pages stay out of the priority queue, which shows one panel at a time and would hold
            // back or replace pages on its own.
            content->usePriority = false;
            content->UiElement()->useBackground = false;  // a tab's page does not dim the tab bar
            tabs->tabContents.push_back(content);
        }
        EventManager::Instance().AddListener(this, &TabsTest::OnChanged);
    }
    void TearDown() override {
        // The event manager is shared between tests, so this fixture has to leave it before being
        // destroyed, or a later event could call a dead object.
        EventManager::Instance().RemoveAllListeners(this);
        PanelFixture::TearDown();
    }
    void OnChanged(TabChangedEvent& e) { changes.push_back({e.previous, e.current}); }
    bool ContentShown(int i) { return tabs->tabContents[static_cast<size_t>(i)]->IsVisible(); }

    TabsUI* tabs = nullptr;
    std::vector<LockProbe*> buttons;
    std::vector<std::pair<int, int>> changes;
    test::FingerSteps fingers{[this] { Frame(); }};
};

TEST_F(TabsTest, ALockedDefaultFallsBackToTheFirstUnlockedTab) {
    // With tabs 0 and 1 locked, the default index 1 is refused and the search has to pass over 0
    // to land on 2.
    buttons[0]->SetLockState(LockState::TemporaryLock);
    buttons[1]->SetLockState(LockState::TemporaryLock);
    tabs->defaultTabIndex = 1;
    LogCapture log;
    tabs->SetInfo();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tabs TabsUI: default tab index is invalid"));
    EXPECT_EQ(tabs->CurrentTabIndex(), 2);
    // The first selection has no earlier tab, so it is announced with the same index on both
    // sides.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_TRUE(ContentShown(2));
    EXPECT_FALSE(ContentShown(0));
    // The current tab cannot be pressed again, yet it keeps the normal colour. The disabled colour
    // marks locked tabs.
    EXPECT_FALSE(buttons[2]->uiButton->interactable());
    EXPECT_EQ(buttons[2]->uiImage->color, buttons[2]->m_Colors.normalColor);
    EXPECT_EQ(buttons[0]->uiImage->color, buttons[0]->m_Colors.disabledColor);

    // No unlocked tab at all: the first one, with both errors.
    buttons[2]->SetLockState(LockState::PermanentLock);
    tabs->SetDefaultTab();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tabs TabsUI: no unlock tabs"));
    EXPECT_EQ(tabs->CurrentTabIndex(), 0);
}

TEST_F(TabsTest, TappingTabsSwitchesContentsAndLockedOrCurrentTabsStay) {
    tabs->SetInfo();
    ASSERT_EQ(tabs->CurrentTabIndex(), 0);
    std::vector<std::pair<int, int>> before;
    // The check inside holds for the first switch only. Once a change has been recorded, another
    // successful switch in this test would fail it.
    tabs->OnTabChange.AddListener([&](int from, int to) {
        before.push_back({from, to});
        EXPECT_TRUE(changes.empty()) << "OnTabChange comes before the switch is announced";
    });
    // Drops the announcement made by the initial selection, so that the list is empty when the
    // first tap arrives.
    changes.clear();

    fingers.Tap({540, 1800});  // tab 1
    EXPECT_EQ(tabs->CurrentTabIndex(), 1);
    EXPECT_EQ(before, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}}));
    // Half a second outlasts the 0.3 s fades of both pages.
    Seconds(0.5f);
    EXPECT_TRUE(ContentShown(1));
    EXPECT_FALSE(ContentShown(0));

    // The current tab's button takes no clicks, and a direct call on it changes nothing.
    fingers.Tap({540, 1800});
    // The direct call goes around the button, so the tab bar itself must ignore a request for the
    // tab it already shows.
    tabs->OnTabButtonClicked(1);
    EXPECT_EQ(changes.size(), 1u);

    buttons[2]->SetLockState(LockState::TemporaryLock);
    LogCapture log;
    fingers.Tap({900, 1800});
    EXPECT_EQ(tabs->CurrentTabIndex(), 1);
    EXPECT_EQ(buttons[2]->lockClicks, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Tabs TabsUI: tab 2 is locked"));
    tabs->OnTabButtonClicked(7);  // no such tab: logged, nothing changes
    EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no tab 7"));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(TabsTest, ButtonsAndContentsMustPairUp) {
    // Leaves three buttons with two contents. SetInfo must then log the error and select nothing,
    // so no change is announced.
    tabs->tabContents.pop_back();
    LogCapture log;
    tabs->SetInfo();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Tabs TabsUI: Number of <b>[Buttons]</b> is not the same as <b>[Contents]</b>"));
    EXPECT_TRUE(changes.empty());
}

class RedDotTest : public test::UiFixture {
protected:
    // Creates the node inactive so that type, id and listened types are in place before the dot
    // wakes. With `active` false the dot is returned still asleep.
    NotiNeuralPoint* Dot(const std::string& type, int id, std::vector<std::string> listens = {}, bool active = true) {
        RectTransform* node = RectTransform::Create("Dot", root, false);
        auto* dot = node->gameObject()->AddComponent<NotiNeuralPoint>();
        dot->thisNotiType = type;
        dot->idThisPoint = id;
        dot->notiListenersOfThisNoti = std::move(listens);
        if (active) node->gameObject()->SetActive(true);
        return dot;
    }
};

TEST_F(RedDotTest, ASummaryIsOnWhileAnySourceOfItsTypesIsOn) {
    NotiNeuralPoint* summary = Dot("Summary", 0, {"Mail"});
    GameObject* marker = RectTransform::Create("Marker", root)->gameObject();
    // The summary switches this separate marker, so its state is read there and not from the
    // summary's own node.
    summary->thisNoti = marker;
    NotiNeuralPoint* a = Dot("Mail", 1);
    NotiNeuralPoint* b = Dot("Mail", 2);
    NotiNeuralPoint* other = Dot("Shop", 1);
    EXPECT_FALSE(a->gameObject()->activeSelf());  // dots start off

    a->ChangeThisStatusNoti(true);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(marker->activeSelf());
    // Turning the first dot off while the second is on must not clear the summary. It goes off
    // only with the last Mail dot, even though the Shop dot is still on.
    b->ChangeThisStatusNoti(true);
    a->ChangeThisStatusNoti(false);
    EXPECT_TRUE(marker->activeSelf());
    other->ChangeThisStatusNoti(true);  // a type the summary does not name
    b->ChangeThisStatusNoti(false);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(summary->showNoti);
    // Sources that are off stay recorded: there is still one entry each for Mail 1 and Mail 2.
    EXPECT_EQ(summary->currentNotis["Mail"].size(), 2u);
}

class ReportCounter : public EventListenerOwner {
public:
    int reports = 0;
    // Counts only reports that switch a dot on, so "off" reports do not affect the total.
    void On(NotiStatusChangeEvent& e) { reports += e.statusNoti ? 1 : 0; }
};

TEST_F(RedDotTest, ADotSwitchedOnBeforeItWakesShowsAndReportsOnceWhenItWakes) {
    ReportCounter counter;
    EventManager::Instance().AddListener(&counter, &ReportCounter::On);
    NotiNeuralPoint* summary = Dot("Summary", 0, {"Quest"});
    GameObject* marker = RectTransform::Create("Marker", root)->gameObject();
    summary->thisNoti = marker;
    NotiNeuralPoint* late = Dot("Quest", 5, {}, false);
    EXPECT_FALSE(late->weakupComplely);
    // Switching on a sleeping dot also activates and wakes it. The call and the waking together
    // must send one "on" report, not one each.
    late->ChangeThisStatusNoti(true);
    EXPECT_TRUE(late->weakupComplely);
    EXPECT_TRUE(late->gameObject()->activeSelf());
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(counter.reports, 1);
}

}  // namespace
}  // namespace rh
