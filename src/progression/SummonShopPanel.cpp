/*
 * Draws the pet and weapon summon cards of the shop and carries out their purchases. LoadAndShow
 * reads the kind's table and profile, stores prices and counts in fields and writes them to the
 * texts; SummonOption then charges and summons from those same fields, so the player pays what was
 * drawn. Diamond events lead to CheckSumAble, which updates the red dots and redraws. The pet and
 * weapon classes supply what differs: the stage that enables them, the progress text and, for
 * weapons, the free first option and the lock cover.
 */
#include "progression/SummonShopPanel.h"

#include <fmt/format.h>

#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/ClickBinding.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonData.h"
#include "progression/SummonInfoPanels.h"
#include "progression/SummonKinds.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerEvents.h"
#include "shell/PlayerProfile.h"
#include "shell/TutorialProfile.h"

namespace rh {

namespace {
const Color AFFORDABLE{1, 1, 1, 1};
const Color TOO_DEAR{1, 0, 0, 1};

// A text that is not set is skipped, so a card may leave out some of its texts.
void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}
}  // namespace

void SummonShopPanel::RefreshInfos() {
    if (GroupSummonPet* pets = groupSummonPet.Get()) pets->LoadAndShow();
    if (GroupSummonWeapon* weapons = groupSummonWeapon.Get()) weapons->LoadInfosAndShow();
}

std::string GroupSummonBase::SummonCountText(int count) {
    // fmt::runtime moves the check of the format string from compile time to run time, so a
    // malformed SUMMON_COUNT_FORMAT would throw here instead of failing the build.
    return fmt::format(fmt::runtime(SUMMON_COUNT_FORMAT), count);
}

void GroupSummonBase::Start() {
    if (!playerProfile) playerProfile = GameManager::Profile<PlayerProfile>();
    BindClick(summonAdsBtn.Get(), this, &GroupSummonBase::ShowSummonAdsInfos);
    BindClick(adsInfosBtn.Get(), this, &GroupSummonBase::ShowSummonAdsInfos);
    BindClick(levelInfosBtn.Get(), this, &GroupSummonBase::OpenSummonLevelInfos);
    BindClick(summonOs1Btn.Get(), this, [](GroupSummonBase& group) { group.SummonOption(1); });
    BindClick(summonOs2Btn.Get(), this, [](GroupSummonBase& group) { group.SummonOption(2); });
    EventManager& bus = EventManager::Instance();
    bus.AddListener<DiamondChangedEvent>(this, [this](DiamondChangedEvent&) { CheckSumAble(); });
    bus.AddListener<DiamondChangedNeedAnimationEvent>(this,
                                                      [this](DiamondChangedNeedAnimationEvent&) { CheckSumAble(); });
    CheckSumAble();
    // Not redundant: CheckSumAble returns before its own redraw while the enabling stage is not
    // reached, and the card must still show its prices then.
    LoadAndShow();
}

void GroupSummonBase::OnDestroy() {
    // The listeners capture a raw `this`, so they must go before the object does. This also
    // removes the NextLevelEvent listener that GroupSummonWeapon adds under the same owner.
    EventManager::Instance().RemoveAllListeners(this);
}

void GroupSummonBase::LoadAndShow() {
    const SummonTableData* table = summon_kind::Table(Kind());
    const SummonProfileBase* profile = summon_kind::Profile(Kind());
    if (!table || !profile) {
        Log::Errorf("{} summon group: no summon table or profile to show", EnumName(Kind()));
        return;
    }
    const bool free = IsOption1Free();
    // SummonOption charges this field, so the zero makes the option free in fact and not just in
    // its label.
    priceSummonOs1 = free ? 0 : table->Summon_6_gemPrice;
    numberSummonOs1 = table->Summon_6_time;
    priceSummonOs2 = table->Summon_20_gemPrice;
    numberSummonOs2 = table->Summon_20_time;
    SetText(priceSummonOs1Txt, free ? std::string("Free") : std::to_string(priceSummonOs1));
    SetText(numberSummonOs1Txt, SummonCountText(numberSummonOs1));
    SetText(priceSummonOs2Txt, std::to_string(priceSummonOs2));
    SetText(numberSummonOs2Txt, SummonCountText(numberSummonOs2));
    const PlayerProfile* player = playerProfile ? playerProfile : GameManager::Profile<PlayerProfile>();
    auto colour = [player](const Ref<Text>& text, int price) {
        if (Text* t = text.Get()) {
            // With no player profile the price is drawn as too dear.
            t->color = player && player->CanConsumeDiamond(BigInteger(price)) ? AFFORDABLE : TOO_DEAR;
        }
    };
    colour(priceSummonOs1Txt, priceSummonOs1);
    colour(priceSummonOs2Txt, priceSummonOs2);

    timeSummonAdsToday = profile->summonAdsTimeTodayRemain;
    numberSummonAds = profile->NumberSummonAds();
    SetText(timeSummonAdsTodayTxt,
            "(" + std::to_string(timeSummonAdsToday) + "/" + std::to_string(table->AdsSummonDailyLimit) + ")");
    SetText(numberSummonAdsTxt, Localization::Get("Text_Summon") + " x" + std::to_string(numberSummonAds));

    const int level = profile->SummonLevel();
    const int requirement = table->GetRequireSummon(level);
    SetText(levelSummon, std::to_string(level));
    if (Slider* bar = levelSummonProcess.Get()) {
        // The cast keeps the fraction: 30 summons of 120 give 0.25, where integer division would
        // give 0. A requirement of zero or less shows a full bar and avoids dividing by zero.
        bar->SetValue(
            requirement > 0 ? static_cast<float>(profile->SummonCount()) / static_cast<float>(requirement) : 1.0f,
            false);
    }
    SetText(levelSummonProcessTxt, ProgressText(profile->SummonCount(), requirement));

    const bool adsLeft = timeSummonAdsToday > 0;
    if (Button* ads = summonAdsBtn.Get()) ads->SetInteractable(adsLeft);
    if (GameObject* cover = summonAdsDisable.Get()) cover->SetActive(!adsLeft);
}

void GroupSummonBase::CheckSumAble() {
    const PlayerProfile* player = playerProfile ? playerProfile : GameManager::Profile<PlayerProfile>();
    const SummonTableData* table = summon_kind::Table(Kind());
    // Below the enabling stage the dots keep their state, which is hidden from the start, and
    // nothing is redrawn.
    if (!player || !table || player->currentGameStage < EnableStage()) return;
    const bool os2 = player->CanConsumeDiamond(BigInteger(table->Summon_20_gemPrice));
    if (GameObject* dot = notiSummonOs2.Get()) dot->SetActive(os2);
    const int price1 = IsOption1Free() ? 0 : table->Summon_6_gemPrice;
    // For weapons the free option never gets a dot: it is free only while the tutorial summon is
    // incomplete, and Option1DotAllowed requires it to be complete.
    const bool os1 = Option1DotAllowed() && player->CanConsumeDiamond(BigInteger(price1));
    if (GameObject* dot = notiSummonOs1.Get()) dot->SetActive(os1);
    LoadAndShow();
}

void GroupSummonBase::SummonOption(int option) {
    PlayerProfile* player = playerProfile ? playerProfile : GameManager::Profile<PlayerProfile>();
    if (!player) {
        Log::Error("Summon: no player profile to pay with");
        return;
    }
    // The price and count as drawn; a group that has not drawn yet reads its table now.
    if (numberSummonOs1 == 0 && numberSummonOs2 == 0) LoadAndShow();
    // Copied to locals before paying, since a diamond event handled during the payment would
    // redraw the card and rewrite these fields. Any option other than 1 counts as the second.
    const int price = option == 1 ? priceSummonOs1 : priceSummonOs2;
    const int count = option == 1 ? numberSummonOs1 : numberSummonOs2;
    // Payment comes first: if it is refused, nothing is summoned, tracked or redrawn.
    if (!player->ConsumeDiamond(BigInteger(price))) return;
    summon_kind::Summon(Kind(), count, resultPanel.Get(), newItemUnlockedPanel.Get());
    summon_kind::TrackSummon(Kind(), "buy_diamond", count);
    // Refreshes both cards where possible, because the diamonds spent here also decide the price
    // colours on the other card.
    if (SummonShopPanel* shop = shopPanel.Get()) {
        shop->RefreshInfos();
    } else {
        LoadAndShow();
    }
}

void GroupSummonBase::ShowSummonAdsInfos() {
    InfosSummonAdsPanelBase* panel = adsInfosPanel.Get();
    if (!panel) {
        Log::Error("Summon group: no advertisement summon pop-up");
        return;
    }
    Ref<SummonShopPanel> shop = shopPanel;
    Ref<GroupSummonBase> self(this);
    // The callback holds Refs instead of `this`, as it may run after the card is gone. It prefers
    // the shop, which redraws both cards, and falls back to this group alone.
    panel->SetInfos(timeSummonAdsToday, numberSummonAds, [shop, self] {
        if (shop) {
            shop->RefreshInfos();
        } else if (self) {
            self->LoadAndShow();
        }
    });
}

void GroupSummonBase::OpenSummonLevelInfos() {
    if (InfosLevelSummonInShopPanel* panel = levelInfosPanel.Get()) {
        panel->SetInfos(Kind());
    } else {
        Log::Error("Summon group: no rates pop-up");
    }
}

int GroupSummonPet::EnableStage() const {
    const GameConfig* config = GameManager::Data<GameConfig>();
    // Without a config the stage is 0, so the group counts as enabled from the start.
    return config ? config->stageEnableEquipPet : 0;
}

std::string GroupSummonPet::ProgressText(int count, int requirement) const {
    return fmt::format("{} ", count) + fmt::format("/ {}", requirement);
}

void GroupSummonWeapon::Start() {
    // The base runs first because it fills `playerProfile`. The check below is needed once at the
    // start, since the event only reports later level changes.
    GroupSummonBase::Start();
    EventManager::Instance().AddListener<NextLevelEvent>(this, [this](NextLevelEvent&) { CheckUnlockThisGroup(); });
    CheckUnlockThisGroup();
}

int GroupSummonWeapon::EnableStage() const {
    const GameConfig* config = GameManager::Data<GameConfig>();
    return config ? config->stageEnableEquipWeapon : 0;
}

bool GroupSummonWeapon::IsOption1Free() const {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    const SummonProfileBase* profile = summon_kind::Profile(Kind());
    // Any counted summon ends the free offer, even if the tutorial flag is still unset.
    return tutorial && profile && !tutorial->isCompleteSummonWeapon && profile->SummonCount() == 0;
}

bool GroupSummonWeapon::Option1DotAllowed() const {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    return tutorial && tutorial->isCompleteSummonWeapon;
}

std::string GroupSummonWeapon::ProgressText(int count, int requirement) const {
    return std::to_string(count) + "/" + std::to_string(requirement);
}

void GroupSummonWeapon::CheckUnlockThisGroup() {
    const PlayerProfile* player = playerProfile ? playerProfile : GameManager::Profile<PlayerProfile>();
    const int stage = EnableStage();
    // With an enabling stage of 10, stage 9 is locked and stage 10 is open. Without a player
    // profile the cover is hidden.
    const bool locked = player && player->currentGameStage < stage;
    if (GameObject* cover = lockStage.Get()) cover->SetActive(locked);
    SetText(unlockStageTxt, Localization::Get("Text_UnlockAtStage") + " " + std::to_string(stage));
}

}  // namespace rh
