// The equipment screen in the running game: its tabs opening with the stage, the train head cards (unlock,
// upgrade, use, tooltips), the new-head pop-up and its queue, and the pet tab (equip by hand, into a taken
// slot, automatically) with its totals and red dots.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/EventManager.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/QuestManager.h"
#include "progression/EquipmentPanels.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/NewTrainUnlockPanel.h"
#include "progression/PetManager.h"
#include "progression/TrainHeadPanel.h"
#include "progression/TrainHeadProfile.h"
#include "progression/WeaponGroupPanel.h"
#include "progression/WeaponManager.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/ToopTipPanel.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// Scene paths the driver looks nodes up by. The three tab panels sit under the page's Contents
// node, while the pop-up hangs directly under the Canvas.
constexpr const char* PAGE = "Canvas/WeaponPage";
constexpr const char* HEADS = "Canvas/WeaponPage/Contents/TrainHeadPanel";
constexpr const char* PETS = "Canvas/WeaponPage/Contents/PetPanel";
constexpr const char* WEAPONS = "Canvas/WeaponPage/Contents/WeaponPanel";
constexpr const char* POPUP = "Canvas/NewTrainUnlockPanel";

// Expected amounts go through the game's own converter, so the label checks hold whatever the
// balance tables contain.
std::string Short(const BigInteger& v) {
    return NumberConverter::ToStringN0(v, NumberLengthType::Short);
}

std::string P(const std::string& base, const std::string& rest) {
    return base + "/" + rest;
}

// Starts a game for each test and keeps plain pointers into it. They are not owned here and are of
// use only while `driver` keeps that game running. The helpers leave the checks to the tests,
// apart from the error count taken at the end.
class EquipmentScreensFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(driver.StartToGameplay());
        ui = UIMainManager::ExistingInstance();
        driver.AdvanceFrames(2);
        // No kills or rewards: the wallet changes only as a test says.
        if (GameController* battle = GameController::ExistingInstance()) battle->ResetBattle();
        player = GameManager::Profile<PlayerProfile>();
        services = ServiceManager::Instance();
        ASSERT_NE(player, nullptr);
    }

    // The player reaches `stage`; the next level re-checks every lock.
    void ReachStage(int stage) {
        // Written before the event is raised, since a listener called during Raise would otherwise
        // read the old stage.
        player->currentGameStage = stage;
        NextLevelEvent next;
        EventManager::Instance().Raise(next);
        driver.AdvanceFrames(1);
    }

    ::testing::AssertionResult OpenEquipment() {
        // Returns an assertion result instead of a bool, so the caller's ASSERT_TRUE prints which
        // step failed. It picks no tab: at stage 3 the page comes up on the pets, at stage 7 on
        // the heads.
        auto pressed = driver.Press("Canvas/BottomPanel/Tabs/TabWeapon");
        if (!pressed) return pressed;
        driver.AdvanceSeconds(0.5);
        if (!driver.IsShown(PAGE)) return ::testing::AssertionFailure() << "the equipment page did not open";
        return ::testing::AssertionSuccess();
    }

    // The path of the card that shows list index `index`, scrolled into sight.
    std::string Card(int index) {
        // The list shares its row views among the indices, so a card has a node to press only
        // while it is in sight. Hence the scroll first, then a frame, then the lookup. A path is
        // good only until the list scrolls again, so tests ask for it anew after touching another
        // card.
        auto* list = driver.FindNode(P(HEADS, "List"))->GetComponent<RecyclingList>();
        list->ScrollTo(index);
        driver.AdvanceFrames(1);
        RectTransform* view = list->ViewFor(index);
        // Without a view the message itself is returned as the path: no node has that name, so the
        // next lookup fails, and the text tells which index was missing.
        return view ? Ui::PathOf(view->gameObject()) : std::string("no card for index ") + std::to_string(index);
    }

    // The texts keep the order in which the panel's children are found, and the caller compares
    // that order too.
    std::vector<std::string> Tooltips() {
        std::vector<FloatTextTooltip*> shown;
        ui->GetPanel<ToopTipPanel>()->gameObject()->GetComponentsInChildren<FloatTextTooltip>(shown, false);
        std::vector<std::string> texts;
        for (FloatTextTooltip* t : shown)
            texts.push_back(t->detailText->text());
        return texts;
    }

    // Goes through the profile's own methods instead of writing the field. The tests read the
    // dots, prices and ticket count right afterwards without advancing a frame, so they rely on
    // these two calls to refresh the screen.
    void SetTickets(const BigInteger& amount) {
        player->ConsumeTrainTicket(player->trainTicket);
        player->AddTrainTicket(amount);
    }

    // Runs before the members are destroyed, so errors logged while `driver` is being torn down
    // are not counted.
    void TearDown() override {
        // Every picture, row and slot the screens ask for is there.
        EXPECT_EQ(errors.CountAtLeast(LogLevel::Error), 0);
    }

    // Must stay above `driver`: members are built from the top down and destroyed in reverse, so
    // the capture is already listening when the game boots in SetUp.
    LogCapture errors;
    GameDriver driver;
    UIMainManager* ui = nullptr;
    PlayerProfile* player = nullptr;
    ServiceManager* services = nullptr;
};

// Each lock is checked twice, as the state held by the tab button and as the Lock node on screen,
// because either could be updated without the other.
TEST_F(EquipmentScreensFlowTest, TabsOpenWithTheirStagesAndLockedTabsSayWhen) {
    // Stage 3: the pets are open, the heads open at 4, the weapons at 7, and the tech never.
    ReachStage(3);
    ASSERT_TRUE(OpenEquipment());
    auto* group = driver.FindPanel<WeaponGroupPanel>();
    ASSERT_NE(group, nullptr);
    // The tab bar is not taken to be ready once the page is open, so the buttons are read only
    // after its own flag says so, with a limit of 1 s.
    ASSERT_TRUE(driver.AdvanceUntil([group] { return group->IsTabBarReady(); }, 1.0));
    // The order matters: entry i is compared with `tabBtns[i]`, while the name builds the node
    // path and labels a failure.
    const std::vector<std::pair<std::string, LockState>> expected = {
        {"TabTrainHead", LockState::TemporaryLock},
        {"TabPet", LockState::Unlock},
        {"TabWeapon", LockState::TemporaryLock},
        {"TabTech", LockState::PermanentLock},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(group->weaponTabs->tabBtns[i]->lockState, expected[i].second) << expected[i].first;
        // Both kinds of lock draw the same node, so it must be hidden for Unlock alone.
        EXPECT_EQ(driver.IsShown(P(PAGE, "TabBar/" + expected[i].first + "/Lock")),
                  expected[i].second != LockState::Unlock)
            << expected[i].first;
    }
    // The first open tab shows in place of the locked default one.
    EXPECT_TRUE(driver.IsShown(PETS));
    EXPECT_FALSE(driver.IsShown(HEADS));
    // Read while the pet tab is the one showing, so the text has to be in place before the player
    // ever reaches the weapon tab.
    EXPECT_EQ(driver.ReadText("Canvas/WeaponPage/Contents/WeaponPanel/LockGroup/Text"), "Unlocks at stage 7");

    ASSERT_TRUE(driver.Press(P(PAGE, "TabBar/TabTrainHead")));
    ASSERT_TRUE(driver.Press(P(PAGE, "TabBar/TabTech")));
    // No time is advanced between the two presses and this check, so both tooltips are still up,
    // in the order pressed. A tab locked for good names no stage.
    EXPECT_EQ(Tooltips(), (std::vector<std::string>{"Unlocks at stage 4", "Coming soon"}));
    EXPECT_TRUE(driver.IsShown(PETS));

    // Stage 4 opens the heads.
    ReachStage(4);
    // The page has stayed open since stage 3, so the lock has to vanish without the page being
    // reopened.
    EXPECT_FALSE(driver.IsShown(P(PAGE, "TabBar/TabTrainHead/Lock")));
    ASSERT_TRUE(driver.Press(P(PAGE, "TabBar/TabTrainHead")));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown(HEADS));
    EXPECT_FALSE(driver.IsShown(PETS));
}

// The steps build on each other: the diamonds unlock the head, the tickets then upgrade it, and
// the first head replaces it at the end. Moving a block means setting up again what the earlier
// ones left behind.
TEST_F(EquipmentScreensFlowTest, AHeadIsUnlockedWithDiamondsUpgradedWithTicketsAndPutInUse) {
    ReachStage(7);
    ASSERT_TRUE(OpenEquipment());
    // No tab is pressed: the heads opened at stage 4, so at stage 7 the default tab can show.
    ASSERT_TRUE(driver.IsShown(HEADS));
    TrainHeadManager& heads = *services->TrainHeadManager;
    // A reference into the manager's own record, so later reads of its level and bonus see what
    // the presses changed. Ids and list positions differ: head 3 is the card at index 2, head 1
    // the card at index 0.
    TrainHeadInfo& warden = *heads.GetTrainHeadInfoById(3);  // Iron Warden: 300 diamonds, Uncommon
    ASSERT_FALSE(warden.IsUnlock());
    EXPECT_EQ(driver.ReadText(P(HEADS, "Header/TicketText")), player->trainTicket.ToString());

    // The unlock ways as the cards show them: one store button for a package head, two for a head with two
    // prices.
    const std::string santa = Card(1);
    EXPECT_TRUE(driver.IsShown(P(santa, "UnlockButtons/BuyButton0/MethodText")));
    EXPECT_EQ(driver.ReadText(P(santa, "UnlockButtons/BuyButton0/MethodText")), "by IAP");
    EXPECT_FALSE(driver.IsShown(P(santa, "UnlockButtons/BuyButton1")));
    const std::string striker = Card(3);
    EXPECT_TRUE(driver.IsShown(P(striker, "UnlockButtons/BuyButton1")));
    // The second price is paid in watched ads, shown as seen over needed: a player who has seen 4
    // reads `4/25`.
    EXPECT_EQ(driver.ReadText(P(striker, "UnlockButtons/BuyButton1/Price/PriceText")),
              std::to_string(player->watchedAdsCount) + "/25");

    // Unlock with diamonds: the pop-up presents it, and it goes in use as it outranks the one in use.
    if (player->currentDiamond < BigInteger(300)) player->AddDiamond(BigInteger(300) - player->currentDiamond);
    // Only a shortfall was topped up (120 held gets 180 more, 450 held gets none), so the balance
    // is at least 300 but otherwise unknown. The price is therefore checked as a difference.
    const BigInteger diamonds = player->currentDiamond;
    std::string card = Card(2);
    ASSERT_TRUE(driver.Press(P(card, "UnlockButtons/BuyButton0")));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(warden.IsUnlock());
    EXPECT_EQ(player->currentDiamond, diamonds - BigInteger(300));
    ASSERT_TRUE(driver.IsShown(POPUP));
    EXPECT_EQ(driver.ReadText(P(POPUP, "Window/TrainHeadName")), Localization::Get(warden.data->Name));
    ASSERT_TRUE(driver.Press(P(POPUP, "Window/CloseButton")));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(POPUP));
    // Asked for again, as the path taken before the purchase may no longer lead to this index.
    card = Card(2);
    EXPECT_FALSE(driver.IsShown(P(card, "UnlockButtons")));
    EXPECT_TRUE(driver.IsShown(P(card, "Selected")));
    EXPECT_FALSE(driver.IsShown(P(card, "UseUpgradeGroup/UseButton")));
    EXPECT_EQ(driver.ReadText(P(card, "LevelGroup/LevelText")), "1");
    EXPECT_EQ(GameManager::Profile<TrainHeadProfile>()->usingTrainHeadId, 3);

    // At exactly the price the card shows its red dot and a white price; a ticket less, neither.
    const BigInteger cost = warden.upgradeCost;
    SetTickets(cost);
    const std::string price = P(card, "UseUpgradeGroup/UpgradeButton/PriceText");
    const std::string dot = P(card, "UseUpgradeGroup/UpgradeButton/Noti");
    EXPECT_TRUE(driver.IsShown(dot));
    // Taken from the component because the colour tag is what is being tested: ReadText returns
    // the text without its tags, as the tooltip test below relies on.
    EXPECT_EQ(driver.FindNode(price)->GetComponent<Text>()->text(), "<color=white>" + Short(cost) + "</color>");
    SetTickets(cost - BigInteger(1));
    EXPECT_FALSE(driver.IsShown(dot));
    EXPECT_EQ(driver.FindNode(price)->GetComponent<Text>()->text(), "<color=red>" + Short(cost) + "</color>");
    EXPECT_EQ(driver.ReadText(P(HEADS, "Header/TicketText")), (cost - BigInteger(1)).ToString());

    // Short of a ticket the upgrade does nothing; with it the level, bonus and totals go up.
    ASSERT_TRUE(driver.Press(P(card, "UseUpgradeGroup/UpgradeButton")));
    // The press itself succeeds, as the button stays pressable when the tickets fall short, so the
    // unchanged level is what proves the refusal.
    EXPECT_EQ(warden.level, 1);
    SetTickets(cost);
    // This total and the quest count below are taken after the refused press and before the paid
    // one, so any difference comes from a single upgrade.
    const BigInteger attack = heads.GetTrainBonus(BonusStatsType::Attack);
    const QuestManager* quests = ServiceManager::Instance()->QuestManager.get();
    const std::string upgradesCounted = quests->GetDailyQuestProgress(QuestType::UpgradeTrain);
    ASSERT_TRUE(driver.Press(P(card, "UseUpgradeGroup/UpgradeButton")));
    EXPECT_EQ(warden.level, 2);
    // The upgrade counts for the quests that ask for one.
    EXPECT_EQ(quests->GetDailyQuestProgress(QuestType::UpgradeTrain),
              std::to_string(std::stoll(upgradesCounted.empty() ? "0" : upgradesCounted) + 1));
    EXPECT_EQ(player->trainTicket, BigInteger(0));
    EXPECT_EQ(driver.ReadText(P(card, "LevelGroup/LevelText")), "2");
    EXPECT_EQ(heads.GetTrainBonus(BonusStatsType::Attack),
              attack + BigInteger(warden.data->BaseBonusIncreaseByLevelUp));
    // With a current bonus of 10 and a next one of 12, this expects
    // `+10%<sprite=3><color=green>+12%</color>`.
    EXPECT_EQ(driver.FindNode(P(card, "CurrentBonus"))->GetComponent<Text>()->text(),
              "+" + std::to_string(warden.currentBonus) + "%<sprite=3><color=green>+" +
                  std::to_string(warden.nextBonus) + "%</color>");
    // The wallet held exactly the price and is now at 0, so the next upgrade cannot be paid.
    EXPECT_FALSE(driver.IsShown(dot));

    // The first head goes back in use from its card.
    const std::string first = Card(0);
    ASSERT_TRUE(driver.Press(P(first, "UseUpgradeGroup/UseButton")));
    EXPECT_EQ(GameManager::Profile<TrainHeadProfile>()->usingTrainHeadId, 1);
    EXPECT_TRUE(driver.IsShown(P(first, "Selected")));
    // Showing card 0 scrolled the list, so the path for index 2 is looked up afresh.
    card = Card(2);
    EXPECT_FALSE(driver.IsShown(P(card, "Selected")));
    EXPECT_TRUE(driver.IsShown(P(card, "UseUpgradeGroup/UseButton")));
}

// Both tooltips belong to the same panel, so the second press has to hide the first tooltip as
// well as show its own.
TEST_F(EquipmentScreensFlowTest, OneHeadTooltipShowsAtATimeBesideWhatWasPressed) {
    ReachStage(7);
    ASSERT_TRUE(OpenEquipment());
    auto* panel = driver.FindPanel<TrainHeadPanel>();
    const std::string card = Card(0);
    ASSERT_TRUE(driver.Press(P(card, "StatBonuses/StatBonus0")));
    driver.AdvanceSeconds(0.3);
    EXPECT_TRUE(panel->extraBonusInfo->IsVisible());
    const TrainExtraBonus& bonus = services->TrainHeadManager->GetTrainHeadInfoById(1)->data->ExtraBonus.front();
    // Looks for the number alone, for example `+15%`, so the wording around it may change. The
    // value comes from the head's first extra bonus in the data.
    EXPECT_NE(driver.ReadText(P(HEADS, "ExtraBonusTooltip/Text")).find("+" + std::to_string(bonus.bonusValue) + "%"),
              std::string::npos);
    ASSERT_TRUE(driver.Press(P(card, "SkillIcon")));
    driver.AdvanceSeconds(0.3);
    EXPECT_FALSE(panel->extraBonusInfo->IsVisible());
    EXPECT_TRUE(panel->skillInfo->IsVisible());
    EXPECT_EQ(driver.ReadText(P(HEADS, "SkillTooltip/Text")),
              RichText::StripTags(services->TrainHeadManager->GetTrainHeadInfoById(1)->skillInfo.GetDescription()));
    // Leaving the screen puts it away.
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabHome"));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(panel->skillInfo->IsVisible());
}

// The hooks are called directly, with no purchase before them, so two requests can arrive while
// the pop-up is busy. The first is presented at once, the second waits, and closing the first
// brings it up.
TEST_F(EquipmentScreensFlowTest, HeadsGrantedWhileThePopUpShowsWaitTheirTurn) {
    // A second capture next to the fixture's. It starts after the boot, so the warning looked for
    // at the end must come from this test.
    LogCapture log;
    auto* popup = driver.FindPanel<NewTrainUnlockPanel>();
    ASSERT_NE(popup, nullptr);
    EquipmentScreenHooks::ShowNewTrainUnlock(3, false);
    EquipmentScreenHooks::ShowNewTrainUnlock(6, true);
    driver.AdvanceSeconds(0.5);
    const TrainHeadData* table = GameManager::Data<TrainHeadData>();
    EXPECT_EQ(driver.ReadText(P(POPUP, "Window/TrainHeadName")), Localization::Get(table->GetTrainHeadById(3)->Name));
    EXPECT_TRUE(driver.IsShown(P(POPUP, "Window/TitleNew")));
    EXPECT_EQ(driver.ReadText(P(POPUP, "Window/RarityTitle")), "Uncommon");
    // Counts the visible stars of the five in the window. They follow the rarity: 2 for the
    // Uncommon head 3, and 5 for head 6.
    auto stars = [this] {
        int shown = 0;
        for (int i = 0; i < 5; ++i)
            shown += driver.IsShown(P(POPUP, "Window/Stars/Star" + std::to_string(i))) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(stars(), 2);
    EXPECT_FALSE(driver.IsShown(P(POPUP, "Window/RarityBg/Shine")));
    // The head on show has already left the queue, so of the two requests only head 6 is counted.
    ASSERT_EQ(popup->queueShowing.size(), 1u);

    ASSERT_TRUE(driver.Press(P(POPUP, "Window/CloseButton")));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(POPUP));
    EXPECT_EQ(driver.ReadText(P(POPUP, "Window/TrainHeadName")), Localization::Get(table->GetTrainHeadById(6)->Name));
    // The flag passed with the request chooses the title: false gave TitleNew for head 3, true
    // gives this one for head 6.
    EXPECT_TRUE(driver.IsShown(P(POPUP, "Window/TitleFirstPurchase")));
    EXPECT_FALSE(driver.IsShown(P(POPUP, "Window/TitleNew")));
    EXPECT_EQ(stars(), 5);
    EXPECT_TRUE(driver.IsShown(P(POPUP, "Window/RarityBg/Shine")));
    EXPECT_TRUE(popup->queueShowing.empty());
    ASSERT_TRUE(driver.Press(P(POPUP, "Window/CloseButton")));
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(POPUP));

    // A head without info shows nothing.
    EquipmentScreenHooks::ShowNewTrainUnlock(999, false);
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(POPUP));
    // An unknown id is worth a warning only; an error here would fail the fixture's TearDown.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no train head 999"));
}

TEST_F(EquipmentScreensFlowTest, PetsAreEquippedByHandIntoATakenSlotAndAutomaticallyAndTheTotalsFollow) {
    ReachStage(7);  // slots 0 to 2 are open from here
    PetManager& pets = *services->PetManager;
    auto* panel = driver.FindPanel<PetPanel>();
    ASSERT_NE(panel, nullptr);
    // One shard is enough to unlock a pet, so this gives four pets for three open slots. The one
    // left over is needed for the last red dot check.
    for (int id = 0; id < 4; ++id)
        panel->TestGetSharedPet(id, 1);
    ASSERT_TRUE(OpenEquipment());
    ASSERT_TRUE(driver.Press(P(PAGE, "TabBar/TabPet")));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(PETS));

    // The owned bonus counts all four pets, equipped or not, so it is added up here and compared
    // with the total while every slot is still empty.
    BigInteger owned;
    for (int id = 0; id < 4; ++id)
        owned += pets.GetPetOwnerBonus(id);
    EXPECT_EQ(driver.ReadText(P(PETS, "Totals/OwnedEffectText")), "ATK +" + Short(owned) + "%");
    // With nothing equipped this tab reads a bare `0`, unlike the weapon tab, which reads `ATK
    // +0%`.
    EXPECT_EQ(driver.ReadText(P(PETS, "Totals/EquippedEffectText")), "0");
    EXPECT_TRUE(driver.IsShown(P(PETS, "Buttons/AutoEquipButton/Noti")));

    // The equip button offers every open slot, and the slot takes the pet.
    ASSERT_TRUE(driver.Press(P(PETS, "Cells/Cell0/FreeGroup/EquipButton")));
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(driver.IsShown(P(PETS, "Slots/Slot" + std::to_string(slot) + "/EquipHereButton")), slot < 3) << slot;
    }
    ASSERT_TRUE(driver.Press(P(PETS, "Slots/Slot0/EquipHereButton")));
    EXPECT_EQ(pets.GetPetInfosById(0)->slotEquipId, 0);
    // Once the pet is placed the offer is over, so the buttons on the slots still empty must go
    // too.
    EXPECT_FALSE(driver.IsShown(P(PETS, "Slots/Slot1/EquipHereButton")));
    EXPECT_TRUE(driver.IsShown(P(PETS, "Cells/Cell0/EquippedGroup")));
    EXPECT_EQ(driver.ReadText(P(PETS, "Totals/EquippedEffectText")), Short(pets.GetPetDps(0)));

    // Another pet into the taken slot: the first one is freed and keeps what it had.
    const int level = pets.GetPetInfosById(0)->petCurrentLevel;
    ASSERT_TRUE(driver.Press(P(PETS, "Cells/Cell1/FreeGroup/EquipButton")));
    ASSERT_TRUE(driver.Press(P(PETS, "Slots/Slot0/EquipHereButton")));
    EXPECT_EQ(pets.GetPetInfosById(1)->slotEquipId, 0);
    // -1 marks a pet that is in no slot. If it were left at 0, both pets would claim the same
    // slot.
    EXPECT_EQ(pets.GetPetInfosById(0)->slotEquipId, -1);
    EXPECT_EQ(pets.GetPetInfosById(0)->petStatus, PetStatus::Unlocked);
    EXPECT_EQ(pets.GetPetInfosById(0)->petCurrentLevel, level);
    EXPECT_TRUE(driver.IsShown(P(PETS, "Cells/Cell0/FreeGroup")));

    // Automatic equipping fills the open slots; with all of them taken the dot is off though a pet is free.
    ASSERT_TRUE(driver.Press(P(PETS, "Buttons/AutoEquipButton")));
    EXPECT_EQ(pets.currentPetsEquipped().size(), 3u);
    EXPECT_FALSE(driver.IsShown(P(PETS, "Buttons/AutoEquipButton/Noti")));
    BigInteger dps;
    // Added up from whichever pets were chosen, so the check does not depend on how automatic
    // equipping ranks them.
    for (const ItemPetProfileData* pet : pets.currentPetsEquipped())
        dps += pets.GetPetDps(pet->petId);
    EXPECT_EQ(driver.ReadText(P(PETS, "Totals/EquippedEffectText")), Short(dps));
    // A locked slot takes nothing, even pressed.
    ASSERT_TRUE(driver.Press(P(PETS, "Slots/Slot4")));
    // The press goes through, so the unchanged slot status is what shows that it did nothing.
    EXPECT_EQ(pets.GetSlotInfosById(4)->slotStatus, SlotEquipPetStatus::LockStage);
    EXPECT_TRUE(driver.IsShown(P(PETS, "Slots/Slot4/UnlockText")));
}

// The signs differ on purpose: the cell icon and the upgrade-all dot appear on the shard count
// even at the cap, while the dot in the detail group stays off there.
TEST_F(EquipmentScreensFlowTest, APetAtItsCapShowsEnoughShardsInItsCellButCannotBeUpgraded) {
    ReachStage(7);
    PetManager& pets = *services->PetManager;
    auto* panel = driver.FindPanel<PetPanel>();
    panel->TestGetSharedPet(0, 1);
    // A reference to the live record, so the level and shards written below are what the tab
    // reads. Writing them tells no one, which is why another pet is granted afterwards.
    ItemPetProfileData& pet = *pets.GetPetInfosById(0);
    pet.petCurrentLevel = pets.petData->GetPetDataById(0)->MaxLevel;
    pet.shardCount = 1000;
    panel->TestGetSharedPet(1, 1);  // any change reloads the tab
    ASSERT_TRUE(OpenEquipment());
    ASSERT_TRUE(driver.Press(P(PAGE, "TabBar/TabPet")));
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown(P(PETS, "Cells/Cell0/UpgradeIcon")));
    EXPECT_TRUE(driver.IsShown(P(PETS, "Buttons/UpgradeAllButton/Noti")));
    ASSERT_TRUE(driver.Press(P(PETS, "Cells/Cell0")));
    ASSERT_TRUE(driver.IsShown(P(PETS, "DetailGroup")));
    EXPECT_FALSE(driver.IsShown(P(PETS, "DetailGroup/UpgradeButton/Noti")));
    ASSERT_TRUE(driver.Press(P(PETS, "DetailGroup/UpgradeButton")));
    EXPECT_EQ(pet.petCurrentLevel, pets.petData->GetPetDataById(0)->MaxLevel);
    // The shards are checked along with the level, as an upgrade refused at the cap must not use
    // any up.
    EXPECT_EQ(pet.shardCount, 1000);
    // A locked pet's cell opens nothing.
    ASSERT_TRUE(driver.Press(P(PETS, "DetailGroup/CloseButton")));
    // The detail group was closed just before, so if it is open now, this press on a pet never
    // granted here opened it.
    ASSERT_TRUE(driver.Press(P(PETS, "Cells/Cell5")));
    EXPECT_FALSE(driver.IsShown(P(PETS, "DetailGroup")));
}

// Two weapons are granted but a single slot is open at stage 7, so automatic equipping has to
// leave one out.
TEST_F(EquipmentScreensFlowTest, TheWeaponTabIsThePetTabOverTheWeaponsWithItsOwnTotals) {
    ReachStage(7);  // the weapons and their first slot open here
    WeaponManager& weapons = *services->WeaponManager;
    for (int id = 0; id < 2; ++id) {
        WeaponGetSharedEvent grant(id, 1);
        grant.Trigger();
    }
    ASSERT_TRUE(OpenEquipment());
    ASSERT_TRUE(driver.Press(P(PAGE, "TabBar/TabWeapon")));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(WEAPONS));
    EXPECT_FALSE(driver.IsShown(P(WEAPONS, "LockGroup")));
    // The node must not exist at all, which is stricter than being hidden: a weapon cell is built
    // without a name.
    EXPECT_EQ(driver.FindNode(P(WEAPONS, "Cells/Cell0/Name")), nullptr);
    const std::string before = driver.ReadText(P(WEAPONS, "Totals/EquippedEffectText"));
    EXPECT_EQ(before, "ATK +0%");
    EXPECT_EQ(driver.ReadText(P(WEAPONS, "Totals/OwnedEffectText")),
              fmt::format("ATK +{}%", weapons.GetOwnerWeaponBonusValue(BonusStatsType::Attack)));

    ASSERT_TRUE(driver.Press(P(WEAPONS, "Buttons/AutoEquipButton")));
    ASSERT_EQ(weapons.currentWeaponsEquipped().size(), 1u);
    EXPECT_EQ(driver.ReadText(P(WEAPONS, "Totals/EquippedEffectText")),
              fmt::format("ATK +{}%", weapons.GetEquipWeaponBonusValue(BonusStatsType::Attack)));
    // Guards the comparison above: were the equipped bonus 0, both of its sides would read `ATK
    // +0%` and it would pass with nothing gained.
    EXPECT_NE(driver.ReadText(P(WEAPONS, "Totals/EquippedEffectText")), before);

    // The detail group of an equipped weapon offers to take it off, and does.
    const int held = weapons.currentWeaponsEquipped().front()->weaponId;
    // The cells are numbered by weapon id here, so the weapon that automatic equipping picked
    // leads straight to its cell.
    ASSERT_TRUE(driver.Press(P(WEAPONS, "Cells/Cell" + std::to_string(held))));
    EXPECT_TRUE(driver.IsShown(P(WEAPONS, "DetailGroup/UnequipButton")));
    EXPECT_EQ(driver.ReadText(P(WEAPONS, "DetailGroup/FirstValue")),
              Short(weapons.GetWeaponEquippedBonusValue(held)) + "%");
    ASSERT_TRUE(driver.Press(P(WEAPONS, "DetailGroup/UnequipButton")));
    EXPECT_TRUE(weapons.currentWeaponsEquipped().empty());
    // The detail group stays open after the weapon is taken off and swaps its button, so the
    // weapon could be put back from the same place.
    EXPECT_TRUE(driver.IsShown(P(WEAPONS, "DetailGroup/EquipButton")));

    // Summoning is the summon shop's, on its weapon page.
    std::vector<SummonKind> asked;
    // Stands in for the shop and records what was asked for. A list shows a request made twice as
    // well as one of the wrong kind.
    EquipmentScreenHooks::showSummonShop = [&asked](SummonKind kind) { asked.push_back(kind); };
    ASSERT_TRUE(driver.Press(P(WEAPONS, "DetailGroup/CloseButton")));
    ASSERT_TRUE(driver.Press(P(WEAPONS, "Buttons/SummonButton")));
    // The stored lambda refers to the local `asked`, so the hook is emptied while that list is
    // still alive.
    EquipmentScreenHooks::showSummonShop = nullptr;
    EXPECT_EQ(asked, std::vector<SummonKind>{SummonKind::Weapon});
}

}  // namespace
}  // namespace rh
