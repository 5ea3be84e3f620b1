// The settings, language and profile pop-ups in the running game, opened from the top bar and pressed
// through the driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerStores.h"
#include "engine/platform/PurchaseStore.h"
#include "engine/platform/SocialService.h"
#include "engine/ui/Graphic.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "framework/utils/GameExtension.h"
#include "liveops/SharingManager.h"
#include "liveops/ShopProfile.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/LanguagePanel.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/SettingPanel.h"
#include "shell/SoundManager.h"
#include "shell/UIMainManager.h"
#include "shell/UserProfilePanel.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Boots the game for a test, presses nodes by their canvas path and compares three views of the
// outcome: what the screen shows, what the profile, managers and settings store hold, and what the
// scripted services recorded. The fixture puts the advertisement and social services in before the
// boot and clears shared state afterwards, because those services, hooks and the language are
// global. Checks follow a short wait of game time, since a press may need some frames to show its
// effect. The bonus text rules at the end need no running game and use no fixture.
const std::string SETTINGS = "Canvas/SettingPanel";
// Ends in a slash so that a child's name can be appended directly; SETTINGS, without one, is the
// pop-up's own node.
const std::string SETTINGS_WINDOW = "Canvas/SettingPanel/Window/";
const std::string LANGUAGES = "Canvas/LanguagePanel";
const std::string PROFILE = "Canvas/UserProfilePanel";
const std::string PROFILE_WINDOW = "Canvas/UserProfilePanel/Window/";

// Being an EventListenerOwner lets a test register itself with the EventManager and later drop its
// listeners by passing this.
class SettingsScreensFlowTest : public ::testing::Test, public EventListenerOwner {
protected:
    void SetUp() override {
        // The advertisement and social services go in before Boot, so the game runs with them from
        // its start. If Boot fails, the fatal assertion keeps the test body from running, but
        // TearDown still does.
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
        social = std::make_shared<LocalSocialService>();
        SocialService::SetService(social);
        ASSERT_TRUE(Boot());
    }
    // The game quits first, while its services are still in place; then the global state a test
    // may have changed is put back.
    void TearDown() override {
        driver.Quit();
        // A test's tooltip hook may capture a local of the test body by reference, and that local
        // is already gone here, so the hook must not live on into the next test.
        ScreenHooks::Reset();
        PurchaseStore::SetService(nullptr);
        SocialService::SetService(nullptr);
        // The language is global: without this, a test that ends in German would make the next one
        // read other texts than the English it expects.
        Localization::SetLanguage(Localization::DEFAULT_LANGUAGE);
    }
    // Returns false instead of asserting, so the caller decides how to fail. The analytics backend
    // is replaced after Start, so the fixture's recorder holds what is reported from then on, not
    // what came during Start.
    bool Boot() {
        if (!driver.Start()) return false;
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
        return WaitForMainScreen();
    }
    // Also needed after a Restart: the profile is looked up again, as a pointer taken before it
    // must not be relied on.
    bool WaitForMainScreen() {
        if (!driver.WaitForGameplay()) return false;
        driver.AdvanceFrames(2);
        player = GameManager::Profile<PlayerProfile>();
        return player != nullptr;
    }
    ::testing::AssertionResult PressAndSettle(const std::string& path) {
        ::testing::AssertionResult pressed = driver.Press(path);
        // Time moves on even when the press failed; the result was taken before the wait and is
        // returned for the caller to assert on.
        driver.AdvanceSeconds(0.4);
        return pressed;
    }
    // Call it only while the profile pop-up exists in the scene, since the panel found is
    // dereferenced at once.
    UserNameInput* NameInput() const { return driver.FindPanel<UserProfilePanel>()->crInputUserName.Get(); }
    // Renames through the pop-up: the pencil, typing, OK.
    void Rename(const std::string& typed) {
        // The profile pop-up must already be open. A failed ASSERT in here ends this helper, not
        // the test that called it.
        ASSERT_TRUE(PressAndSettle(PROFILE_WINDOW + "EditNameButton"));
        NameInput()->SetText(typed);
        ASSERT_TRUE(PressAndSettle(PROFILE_WINDOW + "OkButton"));
    }

    GameDriver driver;
    // The fixture shares ownership of the services it hands to the game, so a test can read
    // afterwards what they recorded: advertisements shown, addresses opened, events sent.
    std::shared_ptr<ScriptedAdsMediation> ads;
    std::shared_ptr<LocalSocialService> social;
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    // Belongs to the running game, not to the fixture; WaitForMainScreen sets it.
    PlayerProfile* player = nullptr;
};

TEST_F(SettingsScreensFlowTest, TheSwitchesTurnSoundAndMusicOffAndOnAndAreSaved) {
    ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/SettingButton"));
    ASSERT_TRUE(driver.IsShown(SETTINGS));
    SoundManager* sound = SoundManager::ExistingInstance();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(driver.IsShown(SETTINGS_WINDOW + "RestorePurchaseButton"));
    EXPECT_FALSE(driver.IsShown(SETTINGS_WINDOW + "UserClassText"));

    // One row per switch: its name in the node paths, its key in the settings store, the
    // SoundManager field behind it and, where there is one, the query for its audio source.
    const struct {
        const char* row;
        const char* key;
        bool SoundManager::*field;
        // Null for vibration, which has no audio source; the loop then leaves that check out.
        bool (SoundManager::*sourceEnabled)() const;
    } switches[] = {{"Sound", SoundManager::SOUND_KEY, &SoundManager::isSoundOn, &SoundManager::IsSoundSourceEnabled},
                    {"Music", SoundManager::MUSIC_KEY, &SoundManager::isMusicOn, &SoundManager::IsMusicSourceEnabled},
                    {"Vibration", SoundManager::VIBRATION_KEY, &SoundManager::isVibrationOn, nullptr}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.row);
        // For "Sound" this gives Canvas/SettingPanel/Window/SoundRow/SoundButton, whose text node
        // is State below it.
        const std::string button = SETTINGS_WINDOW + s.row + "Row/" + s.row + "Button";
        const bool before = sound->*s.field;
        EXPECT_EQ(driver.ReadText(button + "/State"), before ? "On" : "Off");
        // Two presses, so both directions are tried whatever the starting state: from on, the
        // first must give off and the second on. The switch ends as it began.
        for (const bool expected : {!before, before}) {
            ASSERT_TRUE(PressAndSettle(button));
            EXPECT_EQ(sound->*s.field, expected);
            if (s.sourceEnabled) EXPECT_EQ((sound->*s.sourceEnabled)(), expected);
            // The fallback of -1 tells a key that was never saved from a saved 0, which means off.
            EXPECT_EQ(PlayerStores::Settings().GetInt(s.key, -1), expected ? 1 : 0);
            EXPECT_EQ(driver.ReadText(button + "/State"), expected ? "On" : "Off");
            EXPECT_EQ(driver.FindNode(button)->GetComponent<Image>()->sprite, expected ? "switch_on" : "switch_off");
        }
    }
    ASSERT_TRUE(PressAndSettle(SETTINGS_WINDOW + "CloseButton"));
    EXPECT_FALSE(driver.IsShown(SETTINGS));

    // The main screen's pop-up sweep closes the settings and the profile.
    for (const std::string& button : {std::string("SettingButton"), std::string("ProfileButton")}) {
        ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/" + button));
        ASSERT_TRUE(driver.IsShown(button == "SettingButton" ? SETTINGS : PROFILE));
        // The sweep is called directly, not through a button. One pop-up is open in each round,
        // and afterwards neither may be shown.
        UIMainManager::ExistingInstance()->CloseOtherPanelOpened();
        driver.AdvanceSeconds(0.4);
        EXPECT_FALSE(driver.IsShown(SETTINGS)) << button;
        EXPECT_FALSE(driver.IsShown(PROFILE)) << button;
    }
}

TEST_F(SettingsScreensFlowTest, TheRateAndInviteButtonsOpenTheirScreens) {
    ASSERT_TRUE(Boot());
    const struct {
        const char* button;
        const char* screen;
    } cases[] = {{"RateButton", "Canvas/RateGamePanel"}, {"InviteFriendButton", "Canvas/InviteFriendPanel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/SettingButton"));
        ASSERT_TRUE(driver.IsShown(SETTINGS_WINDOW + c.button));
        ASSERT_TRUE(PressAndSettle(SETTINGS_WINDOW + c.button));
        EXPECT_TRUE(driver.IsShown(c.screen));
        // The sweep closes the settings and the opened screen is hidden by its own call, so the
        // next round can reach the top bar's button again.
        UIMainManager::ExistingInstance()->CloseOtherPanelOpened();
        driver.FindNode(c.screen)->GetComponent<BaseUI>()->Hide();
        driver.AdvanceSeconds(0.5);
    }
}

TEST_F(SettingsScreensFlowTest, RestoringPurchasesBringsBackAnOwnedPackageOnceAndSaysHowItWent) {
    auto store = std::make_shared<ScriptedPurchaseStore>();
    // What the scripted store will answer to a restore: one successful entry for this package.
    StoreProduct noAds("RemoveAllAds", true, {"com.ravelhorn.removeallads", "ios.ravelhorn.removeallads"});
    store->restored =
        std::vector<std::pair<StoreOperationStatus, StoreProduct>>{{StoreOperationStatus::Success, noAds}};
    // Put in after the boot, and the assertion below makes sure the package is not yet owned when
    // the handler is first called.
    PurchaseStore::SetService(store);
    std::vector<std::string> tooltips;
    ScreenHooks::showTooltip = [&](const std::string& text) { tooltips.push_back(text); };
    ShopProfile* shop = GameManager::Profile<ShopProfile>();
    ASSERT_FALSE(shop->isNoAds);
    // The total is compared with this starting amount, so the checks do not depend on it being
    // zero.
    const float spent = shop->totalIapAmount;

    // The button is hidden (the store restores at start-up); its handler still restores on request.
    ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/SettingButton"));
    EXPECT_FALSE(driver.IsShown(SETTINGS_WINDOW + "RestorePurchaseButton"));
    SettingPanel* settings = driver.FindPanel<SettingPanel>();
    ASSERT_NE(settings, nullptr);
    // Calls the handler itself because the hidden button cannot be pressed, then gives the answer
    // half a second of game time to arrive.
    const auto restore = [&] {
        settings->OnRestorePurchaseClick();
        driver.AdvanceSeconds(0.5);
    };
    restore();
    EXPECT_TRUE(shop->isNoAds);
    EXPECT_TRUE(shop->IsBoughtBefore("RemoveAllAds"));
    EXPECT_FALSE(GameManager::Data<GameConfig>()->showBannerAds);
    // The restored package adds its price once: from a total of 0, the first restore makes it 2.99
    // and the second leaves it at 2.99.
    EXPECT_FLOAT_EQ(shop->totalIapAmount, spent + 2.99f);
    EXPECT_EQ(tooltips, std::vector<std::string>{"Purchases restored"});

    // Restoring again changes nothing; a store that cannot restore says so.
    restore();
    EXPECT_FLOAT_EQ(shop->totalIapAmount, spent + 2.99f);
    // A failed answer carries an empty product, so the message must follow from the status alone.
    store->restored = std::vector<std::pair<StoreOperationStatus, StoreProduct>>{{StoreOperationStatus::Fail, {}}};
    restore();
    EXPECT_EQ(tooltips.back(), "Restoring purchases failed");
    // One tooltip for each of the three restores: the second, which changed nothing, also gave an
    // answer.
    EXPECT_EQ(tooltips.size(), 3u);
}

TEST_F(SettingsScreensFlowTest, ThePolicyLinkAndTheFeedbackMailGoThroughThePlatformWithoutLoggingTheDeviceId) {
    ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/SettingButton"));
    // Starts before the buttons are pressed, so that it catches what their handlers log.
    LogCapture log;
    ASSERT_TRUE(PressAndSettle(SETTINGS_WINDOW + "PolicyButton"));
    // Comparing the whole list also proves that nothing else was opened.
    EXPECT_EQ(social->openedUrls, std::vector<std::string>{"https://ravelhorn.example/privacy"});

    ASSERT_TRUE(PressAndSettle(SETTINGS_WINDOW + "ContactButton"));
    ASSERT_EQ(social->openedUrls.size(), 2u);
    const DeviceInfo& device = DeviceInfo::Current();
    // The order and line breaks must match the mail exactly, as the escaped text is compared as a
    // whole.
    const std::string body = "\n\n\nDevice Model: " + device.model + "\nDevice Type: " + device.type +
                             "\nOS: " + device.operatingSystem + "\nIDFV: " + device.uniqueIdentifier;
    // Subject and body are escaped separately, so the question mark and ampersand that divide the
    // parts of the mailto address stay as they are.
    EXPECT_EQ(social->openedUrls[1],
              "mailto:" + SharingManager::ToEscapeUrl("support@ravelhorn.example") +
                  "?subject=" + SharingManager::ToEscapeUrl("Feedback for Ravelhorn version " + device.appVersion) +
                  "&body=" + SharingManager::ToEscapeUrl(body));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Device Model: " + device.model));
    // The identifier belongs in the mail, as the IDFV line, but must stay out of the log, at Info
    // and at Debug alike.
    EXPECT_FALSE(log.Contains(LogLevel::Info, device.uniqueIdentifier));
    EXPECT_FALSE(log.Contains(LogLevel::Debug, device.uniqueIdentifier));
}

TEST_F(SettingsScreensFlowTest, ChoosingALanguageSwitchesTellsTheScreensAndIsKeptForTheNextStart) {
    std::vector<SupportedLanguages> told;
    // The callback writes to a local list by reference, so it has to be removed before this test
    // returns.
    EventManager::Instance().AddListener<LanguageChangeEvent>(
        this, [&](LanguageChangeEvent& e) { told.push_back(e.currentLanguage); });
    ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/SettingButton"));
    ASSERT_TRUE(PressAndSettle(SETTINGS_WINDOW + "LanguageButton"));
    ASSERT_TRUE(driver.IsShown(LANGUAGES));
    // The buttons in the languages' ascending order, each in its own name; the current one highlighted.
    const std::vector<std::string> names = {"English",
                                            "Fran\u00e7ais",
                                            "Deutsch",
                                            "\u65e5\u672c\u8a9e",
                                            "\ud55c\uad6d\uc5b4",
                                            "Portugu\u00eas",
                                            "\u0420\u0443\u0441\u0441\u043a\u0438\u0439",
                                            "Espa\u00f1ol"};
    // Buttons are numbered like the names above: 2 gives
    // Canvas/LanguagePanel/Window/Language2/Label, which reads Deutsch.
    const auto label = [&](int i) { return "Canvas/LanguagePanel/Window/Language" + std::to_string(i) + "/Label"; };
    // Looks the label up at every call, so it gives the colour of that moment, before or after a
    // switch.
    const auto colour = [&](int i) { return driver.FindNode(label(i))->GetComponent<Text>()->color; };
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        EXPECT_EQ(driver.ReadText(label(i)), names[i]) << i;
    EXPECT_EQ(colour(0), LanguagePanel::SELECTED_COLOR);
    EXPECT_EQ(colour(2), Color::white());

    LogCapture log;
    ASSERT_TRUE(PressAndSettle("Canvas/LanguagePanel/Window/Language2"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Switching language to German"));
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
    EXPECT_EQ(PlayerStores::Settings().GetString(LanguagePanel::LANGUAGE_KEY), "German");
    EXPECT_EQ(colour(2), LanguagePanel::SELECTED_COLOR);
    EXPECT_EQ(colour(0), Color::white());
    ASSERT_FALSE(told.empty());
    // The last event counts; how many were raised is left open.
    EXPECT_EQ(told.back(), SupportedLanguages::German);
    // Words not translated yet come in English rather than as identifiers.
    EXPECT_EQ(driver.ReadText(SETTINGS_WINDOW + "Title"), "Settings");

    // A text keeps its font while enabled and takes the language's when it is enabled again.
    GameObject* title = driver.FindNode(SETTINGS_WINDOW + "Title");
    EXPECT_EQ(title->GetComponent<Text>()->font, "DejaVuSans");
    ASSERT_TRUE(PressAndSettle("Canvas/LanguagePanel/Window/Language3"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
    EXPECT_EQ(title->GetComponent<Text>()->font, "DejaVuSans");
    // Switching the node off and on enables the text again. Until then it keeps DejaVuSans,
    // although the language is already Japanese.
    title->SetActive(false);
    title->SetActive(true);
    EXPECT_EQ(title->GetComponent<Text>()->font, "NotoSansCJK");
    EXPECT_EQ(title->GetComponent<Text>()->fontMaterial, "FontMat_NotoSansCJK");
    // Back to German, the language that must be found saved after the restart below.
    ASSERT_TRUE(PressAndSettle("Canvas/LanguagePanel/Window/Language2"));

    ASSERT_TRUE(PressAndSettle("Canvas/LanguagePanel/Window/CloseButton"));
    EXPECT_FALSE(driver.IsShown(LANGUAGES));
    EXPECT_TRUE(driver.IsShown(SETTINGS));
    // Closing the settings closes a chooser left open.
    ASSERT_TRUE(PressAndSettle(SETTINGS_WINDOW + "LanguageButton"));
    // Hides the settings by a direct call while the chooser is still open; the chooser must go
    // with them.
    driver.FindPanel<SettingPanel>()->Hide();
    driver.AdvanceSeconds(0.4);
    EXPECT_FALSE(driver.IsShown(LANGUAGES));

    // Comes before the language is set back and the game restarts, so neither reaches the
    // callback.
    EventManager::Instance().RemoveAllListeners(this);
    // Sets the running language to the default while the settings store still holds German. After
    // the restart, German can then come only from the saved choice, not from a leftover global.
    Localization::SetLanguage(Localization::DEFAULT_LANGUAGE);
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(WaitForMainScreen());
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
}

TEST_F(SettingsScreensFlowTest, TheFirstRenameIsFreeTheNextTakesAnAdvertisementAndBadNamesChangeNothing) {
    ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/ProfileButton"));
    ASSERT_TRUE(driver.IsShown(PROFILE));
    EXPECT_EQ(driver.ReadText(PROFILE_WINDOW + "UserName"), PlayerProfile::DEFAULT_USER_NAME);
    // Stage and level joined by a dash: stage 2, level 5 reads 2-5.
    EXPECT_EQ(driver.ReadText(PROFILE_WINDOW + "Stage"),
              std::to_string(player->currentGameStage) + "-" + std::to_string(player->currentGameLevel));
    EXPECT_TRUE(driver.IsShown(PROFILE_WINDOW + "EditNameButton/IconFree"));
    EXPECT_FALSE(driver.IsShown(PROFILE_WINDOW + "EditNameButton/IconAds"));
    EXPECT_TRUE(driver.IsShown(PROFILE_WINDOW + "EditNameButton/RenameNoti"));
    EXPECT_FALSE(driver.IsShown(PROFILE_WINDOW + "OkButton"));

    // Refused names leave everything as it was, the free rename included.
    for (const std::string& bad : {std::string(), std::string(PlayerProfile::DEFAULT_USER_NAME)}) {
        SCOPED_TRACE("'" + bad + "'");
        Rename(bad);
        EXPECT_EQ(player->crUserName, PlayerProfile::DEFAULT_USER_NAME);
        EXPECT_TRUE(player->hasFreeEditUserName);
        EXPECT_EQ(driver.ReadText(PROFILE_WINDOW + "UserName"), PlayerProfile::DEFAULT_USER_NAME);
    }

    // The free rename; the name text follows the typing.
    ASSERT_TRUE(PressAndSettle(PROFILE_WINDOW + "EditNameButton"));
    EXPECT_TRUE(driver.IsShown(PROFILE_WINDOW + "OkButton"));
    EXPECT_TRUE(driver.IsShown(PROFILE_WINDOW + "NameRule"));
    // The line break is dropped while typing, so the text shows Rowan before OK is pressed.
    NameInput()->SetText("Ro\nwan");
    EXPECT_EQ(driver.ReadText(PROFILE_WINDOW + "UserName"), "Rowan");
    ASSERT_TRUE(PressAndSettle(PROFILE_WINDOW + "OkButton"));
    EXPECT_EQ(player->crUserName, "Rowan");
    EXPECT_FALSE(player->hasFreeEditUserName);
    EXPECT_FALSE(player->shouldShowRenameNotiFirstTime);
    EXPECT_FALSE(driver.IsShown(PROFILE_WINDOW + "EditNameButton/RenameNoti"));
    EXPECT_TRUE(driver.IsShown(PROFILE_WINDOW + "EditNameButton/IconAds"));
    EXPECT_FALSE(driver.IsShown(PROFILE_WINDOW + "OkButton"));
    // The free rename must not have shown a rewarded advertisement; this zero is also the base for
    // the count of 1 below.
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Rewarded)], 0);

    // The next rename takes an advertisement.
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    Rename("Mira");
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Rewarded)], 1);
    EXPECT_EQ(player->crUserName, "Mira");
    EXPECT_EQ(analytics->EventsNamed("reward_completed").size(), 1u);
    EXPECT_FALSE(player->hasFreeEditUserName);

    // With the removal of advertisements bought, a rename leaves a free one; a name longer than the cap is cut.
    GameManager::Profile<ShopProfile>()->isNoAds = true;
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    Rename(std::string(40, 'z'));
    EXPECT_EQ(player->crUserName, std::string(PlayerProfile::MAX_USER_NAME_LENGTH, 'z'));
    EXPECT_TRUE(player->hasFreeEditUserName);
    // Counted after the long name, so the check below concerns the next rename alone: it uses the
    // free one, shows no advertisement and leaves a free one again.
    const int adsSoFar = ads->showCalls[static_cast<int>(AdFormat::Rewarded)];
    Rename("Kai");
    EXPECT_EQ(player->crUserName, "Kai");
    EXPECT_TRUE(player->hasFreeEditUserName);
    EXPECT_EQ(ads->showCalls[static_cast<int>(AdFormat::Rewarded)], adsSoFar);

    // The same name again is refused and keeps the free rename.
    GameManager::Profile<ShopProfile>()->isNoAds = false;
    Rename("Kai");
    EXPECT_TRUE(player->hasFreeEditUserName);
}

TEST_F(SettingsScreensFlowTest, AvatarsAndBonusTotalsFillTheirTabs) {
    ASSERT_TRUE(PressAndSettle("Canvas/CurencyPanel/ProfileButton"));
    const std::string avatars = PROFILE_WINDOW + "GroupAvatar/List/";
    ASSERT_NE(driver.FindNode(avatars + "Avatar1"), nullptr);
    EXPECT_TRUE(driver.IsShown(avatars + "Avatar0/Equipped"));
    EXPECT_FALSE(driver.IsShown(avatars + "Avatar1/Equipped"));
    ASSERT_TRUE(PressAndSettle(avatars + "Avatar1"));
    // The number in the node's name is the avatar's id in the profile.
    EXPECT_EQ(player->idCrAvatar, 1);
    EXPECT_TRUE(driver.IsShown(avatars + "Avatar1/Equipped"));
    EXPECT_FALSE(driver.IsShown(avatars + "Avatar0/Equipped"));
    ASSERT_TRUE(PressAndSettle(avatars + "Avatar0"));
    EXPECT_EQ(player->idCrAvatar, 0);

    ASSERT_TRUE(PressAndSettle(PROFILE_WINDOW + "TabBonus"));
    EXPECT_FALSE(driver.IsShown(PROFILE_WINDOW + "GroupAvatar"));
    const std::string bonus = PROFILE_WINDOW + "GroupBonus/List/Bonus0/";
    EXPECT_EQ(driver.ReadText(bonus + "Name"), GameExtension::ToName(BonusStatsType::Attack, true));
    // The amount depends on the player's progress, so just the percent sign at the end is checked.
    EXPECT_EQ(driver.ReadText(bonus + "Value").back(), '%');
}

TEST(UserProfileRulesTest, BonusTotalsShowWithoutTheirStartingValue) {
    // The starting value taken off differs by stat: 101 for Attack and GoldBonus, so 132 shows as
    // +31 %, and 1 for DmgAgainstBoss, so 21 shows as +20 %. A total equal to its starting value
    // shows as +0 %.
    const struct {
        BonusStatsType stat;
        int total;
        std::string text;
    } cases[] = {{BonusStatsType::Attack, 132, "+31 %"},
                 {BonusStatsType::GoldBonus, 101, "+0 %"},
                 {BonusStatsType::DmgAgainstBoss, 21, "+20 %"},
                 {BonusStatsType::DmgAgainstBoss, 1, "+0 %"}};
    for (const auto& c : cases)
        EXPECT_EQ(UserProfilePanel::BonusValueText(c.stat, BigInteger(c.total)), c.text) << c.total;
}

}  // namespace
}  // namespace rh
