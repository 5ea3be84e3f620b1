/*
 * Lays out the raid pass screen in code, fills it from the saved pass profile and the pass table,
 * and turns clicks into claims or into a raid. Build creates the widgets and connects the screen
 * to the right column's button and to the season rotation's package callback. On a reload the pass
 * level may rise first; the rows then get their level numbers and ask raid_pass for the status of
 * their items. Claims travel the other way, from an item's button through its row to raid_pass,
 * which changes the profile before the row redraws. The profiles hold the shared state, so a
 * change made elsewhere appears at the next reload.
 */
#include "modes/raid/RaidModePanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/world/Camera.h"
#include "framework/events/EventManager.h"
#include "framework/time/QX_DateTime.h"
#include "framework/ui/UIPanel.h"
#include "liveops/IapOfferManager.h"
#include "liveops/ShopData.h"
#include "liveops/ShopEvents.h"
#include "liveops/shop/PurchaseRows.h"
#include "liveops/shop/ShopPageRows.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/IExtraModeController.h"
#include "modes/raid/RaidController.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/PopupBuilder.h"
#include "shell/ProfileDataUtils.h"
#include "shell/RightPanel.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/SpriteCollection.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;

// Sorting order handed to PopupRoot when the screen is created.
constexpr int POPUP_ORDER = 20;
// One icon matches raid_pass::ClaimFree, which credits just the first free row of a level; a
// second icon would show a reward that the claim does not pay.
constexpr int FREE_ITEMS = 1;
// ClaimPremium credits every premium row of a level, so a level with more rows than this would pay
// out rewards that have no icon. The notification ids in the level row's SetInfos also rely on
// this staying at 2 or below.
constexpr int PREMIUM_ITEMS = 2;

using namespace popup_ui::palette;
const Color RED{0.9f, 0.2f, 0.2f, 1};

// A null component is skipped, so callers can pass the result of Ref::Get() without testing it
// first.
void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

RectTransform* RectOf(Component* c) {
    return c->GetComponent<RectTransform>();
}

// A null sprite leaves the current picture in place; lookups that find nothing therefore keep the
// old image instead of blanking it.
void SetSprite(Image* image, const std::string* sprite) {
    if (image && sprite) image->sprite = *sprite;
}

// Tells the rewards with one icon per type from the shards, whose icon depends on which pet or
// weapon they belong to. A new currency type needs a case here, or its item keeps the icon it
// already had.
bool UsesTypeIcon(ItemType type) {
    switch (type) {
        case ItemType::Gold:
        case ItemType::Diamond:
        case ItemType::BossHuntKey:
        case ItemType::RescueKey:
        case ItemType::TrainTicket:
        case ItemType::ZombieDNA:
        case ItemType::CaptureEnergy:
        case ItemType::Chip:
        case ItemType::TrafficEscapeEnergy:
        case ItemType::EnergyCube:
        case ItemType::ExpeditionKey:
            return true;
        default:
            return false;
    }
}

// Can be null, so callers test the result before using it; the same goes for PassData.
RaidRewardProfile* Pass() {
    return GameManager::Profile<RaidRewardProfile>();
}

const RaidRewardPassData* PassData() {
    return GameManager::Data<RaidRewardPassData>();
}

// Enters the Raid from the main game; false when there is no battle to leave or no Raid to enter.
bool EnterRaid() {
    GameController* battle = GameController::ExistingInstance();
    if (!battle) return false;
    // Tested before loading so that the player gets the coming-soon tooltip and the calling screen
    // stays open.
    if (!battle->GetExtraModeController(GameMode::Raid)) {
        Log::Warning("Raid pass: the Raid mode is not available yet");
        ScreenHooks::ShowTooltipWord("Text_ComingSoon");
        return false;
    }
    return RaidController::LoadGameMode();
}

// Only displays: raid_pass has credited the items by the time this runs, so a missing pop-up costs
// the player the display and not the reward. An empty list opens nothing, which covers a claimed
// level that had no reward to credit.
void ShowRewards(const std::vector<ItemData>& items) {
    if (items.empty()) return;
    if (ShowRewardedPanel* panel = ShowRewardedPanel::Find())
        panel->SetInfosAndShow(items, 0.0f);
    else
        Log::Error("Raid pass: there is no reward pop-up to show the rewards");
}

}  // namespace

// ---- one reward ----

void ItemRaidModeReward::SetInfos(ItemTier tier, ItemType type, ItemRewardStatus status, int count, int notificationId,
                                  int supId) {
    notiId = notificationId;
    thisSupId = supId;
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (sprites) {
        SetSprite(itemBorder.Get(), sprites->GetItemBorderSprite(tier));
        // Currencies are looked up by type alone, while pet and weapon shards are looked up by
        // supId, the id of the pet or weapon.
        if (UsesTypeIcon(type))
            SetSprite(itemIcon.Get(), sprites->GetItemRewardIconSprite(type));
        else if (type == ItemType::PetShard)
            SetSprite(itemIcon.Get(), sprites->GetPetIconSprite(supId));
        else if (type == ItemType::WeaponShard)
            SetSprite(itemIcon.Get(), sprites->GetWeaponIconSprite(supId));
    }
    if (Text* t = numberItem.Get()) t->SetText(std::to_string(count));
    // Everything is first put in its unclaimable, undecorated state and the switch then adds what
    // the status needs. The same item is filled again on each reload, so without this reset a lock
    // or a tick from the previous status would stay visible.
    if (Button* b = ThisButton.Get()) b->SetInteractable(false);
    SetShown(claimedBg.Get(), false);
    SetShown(iconAlreadyReward.Get(), false);
    SetShown(iconLock.Get(), false);
    switch (status) {
        // Not claimable yet: dimmed and locked, with the button left off by the reset above.
        // Premium items of a reached level also land here while the premium pass is not owned.
        case ItemRewardStatus::NextReward:
            SetShown(claimedBg.Get(), true);
            SetShown(iconLock.Get(), true);
            SetShown(thisNoti.Get(), false);
            break;
        // The one status that turns the button on, so a click can reach the claim methods only
        // from here.
        case ItemRewardStatus::ClaimRewardAble:
            if (Button* b = ThisButton.Get()) b->SetInteractable(true);
            SetShown(thisNoti.Get(), true);
            break;
        case ItemRewardStatus::AlreadyClaim:
            SetShown(claimedBg.Get(), true);
            SetShown(iconAlreadyReward.Get(), true);
            SetShown(thisNoti.Get(), false);
            break;
        default:
            break;
    }
}

// ---- one level row ----

void LevelRaidModeReward::SetInfos(int id) {
    RaidRewardProfile* profile = Pass();
    const RaidRewardPassData* data = PassData();
    if (!profile || !data) return;
    // Remembered because the claim methods take no argument and act on whichever level was shown
    // last.
    idLevel = id;
    if (Text* t = textLevelPass.Get()) t->SetText(fmt::format("{0}", id));
    // The id indexes ItemStatus directly, so it is checked against the size first; a level without
    // a saved status counts as not reached.
    const bool reached = id >= 0 && static_cast<size_t>(id) < profile->ItemStatus.size() &&
                         profile->ItemStatus[static_cast<size_t>(id)].claimAble;
    SetShown(bgLineNotAble.Get(), !reached);

    // The table decides how many icons are used: icon i shows row i, and icons beyond the last row
    // are hidden. All icons of the track share one status, because the profile stores one taken
    // flag per level and track.
    const auto free = data->LevelRows(profile->idCrDataPass, id, true);
    const ItemRewardStatus freeStatus = raid_pass::FreeItemStatus(*profile, id);
    for (size_t i = 0; i < listItemsFree.size(); ++i) {
        ItemRaidModeReward* item = listItemsFree[i].Get();
        if (!item) continue;
        SetShown(item, i < free.size());
        if (i >= free.size()) continue;
        const RaidRewardLevelData& row = *free[i];
        // Notification ids are ten times the level plus a slot: premium icons use 0 and 1 and the
        // free icon uses 2. Level 3 thus gets 30 and 31 for premium and 32 for free, with no
        // overlap between levels.
        item->SetInfos(row.Rarity, row.RewardType, freeStatus, row.Quantity, id * 10 + 2, row.ItemSupId);
    }
    const auto premium = data->LevelRows(profile->idCrDataPass, id, false);
    const ItemRewardStatus premiumStatus = raid_pass::PremiumItemStatus(*profile, id);
    for (size_t i = 0; i < listItemsPremium.size(); ++i) {
        ItemRaidModeReward* item = listItemsPremium[i].Get();
        if (!item) continue;
        SetShown(item, i < premium.size());
        if (i >= premium.size()) continue;
        const RaidRewardLevelData& row = *premium[i];
        item->SetInfos(row.Rarity, row.RewardType, premiumStatus, row.Quantity, id * 10 + static_cast<int>(i),
                       row.ItemSupId);
    }
}

// The claim changes the profile first, then SetInfos reads it back so the item turns to taken and
// its button goes off. A refused claim has claimed false: no pop-up opens, but the row is still
// redrawn to match the profile.
void LevelRaidModeReward::ClaimFreeThisReward() {
    RaidRewardProfile* profile = Pass();
    const RaidRewardPassData* data = PassData();
    if (!profile || !data) return;
    const raid_pass::ClaimResult result = raid_pass::ClaimFree(*profile, *data, idLevel);
    if (result.claimed) ShowRewards(result.items);
    SetInfos(idLevel);
}

// Clicking either premium icon claims the whole premium side of the level, since ClaimPremium
// walks through all its rows; the pop-up then lists them together.
void LevelRaidModeReward::ClaimNPremiumThisReward() {
    RaidRewardProfile* profile = Pass();
    const RaidRewardPassData* data = PassData();
    if (!profile || !data) return;
    const raid_pass::ClaimResult result = raid_pass::ClaimPremium(*profile, *data, idLevel);
    SetInfos(idLevel);
    if (result.claimed) ShowRewards(result.items);
}

// ---- the pass screen ----

void RaidModePanel::OnEnable() {
    BaseUI::OnEnable();
    // OnEnable can run again whenever the object is switched back on; the flag keeps the event
    // listeners from being added twice and the ticket check from being repeated.
    if (!firstEnabled_) {
        firstEnabled_ = true;
        FirstEnable();
    }
}

void RaidModePanel::OnDestroy() {
    // The listeners added in FirstEnable capture this panel as a raw pointer, so they must go
    // before the panel does or the next event would call into a destroyed object.
    EventManager::Instance().RemoveAllListeners(this);
    BaseUI::OnDestroy();
}

void RaidModePanel::FirstEnable() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    // The season check comes first so that the ticket check at the end of this method works on the
    // pass that is running after any change.
    if (services && services->IapOfferManager) services->IapOfferManager->CheckNeedChangeToNextSeasonPass();
    EventManager::Instance().AddListener<OnBossRaidKilledEvent>(
        this, [this](OnBossRaidKilledEvent&) { ReloadPassProcessInfos(); });
    // A bought premium pass opens its track on the screen at once.
    EventManager::Instance().AddListener<IAPEvent>(this, [this](IAPEvent& e) {
        if (e.purchaseStatus == IAPOperationStatus::Success) ReloadCrPassInfos();
    });
    RaidRewardProfile* profile = Pass();
    const RaidRewardPassData* data = PassData();
    // The row count is the highest level to look through, which is why the rows must exist before
    // this screen is first enabled.
    if (profile && data) raid_pass::ReclaimMissedTrainTickets(*profile, *data, static_cast<int>(listRewards.size()));
}

// Refreshes the content as the opening animation starts, so the screen does not come in with old
// numbers. It then stops the 3D camera and hides the game view panels; OnOutAnimationStart undoes
// both, so the two must stay a pair.
void RaidModePanel::OnInAnimationStart() {
    ReloadCrPassInfos();
    if (Camera* camera = Camera::Main()) {
        // The exact camera is kept so that closing re-enables this one, without asking for the
        // main camera again while it is disabled.
        stoppedCamera_ = camera;
        camera->SetEnabled(false);
    }
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(false);
}

void RaidModePanel::OnOutAnimationStart() {
    if (Camera* camera = stoppedCamera_.Get()) camera->SetEnabled(true);
    stoppedCamera_ = nullptr;
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(true);
}

// The full refresh, for cases where the premium offer may have changed: opening, a purchase or a
// new package. A boss kill needs only ReloadPassProcessInfos.
void RaidModePanel::ReloadCrPassInfos() {
    ReloadPassProcessInfos();
    SetIAPInfos();
}

void RaidModePanel::UpdateTimeEventAbleRemaining() {
    RaidRewardProfile* profile = Pass();
    if (!profile) return;
    // An end date that cannot be parsed falls back to a default DateTime instead of stopping the
    // refresh.
    const DateTime end = ProfileDataUtils::ParseDateText(profile->timeEndCrPass).value_or(DateTime());
    // The clock gives seconds while DateTime is built from milliseconds, hence the factor of 1000;
    // both ends are then DateTime values and can be subtracted.
    const DateTime now = DateTime::FromMilliseconds(QX_DateTime::Now().Seconds() * 1000);
    const int64_t left = static_cast<int64_t>(end.SecondsSince(now));
    // Whole days first, then the whole hours of the remainder; minutes are dropped. With 183600
    // seconds left, days is 2, the remainder is 10800 and hours is 3, shown as 2d 3h.
    const int64_t days = left / 86400;
    const int64_t hours = (left % 86400) / 3600;
    if (Text* t = textTimeRemaining.Get())
        t->SetText(fmt::format("{} : {}d {}h", Localization::Get("Text_TimeRemaining"), days, hours));
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>()) {
        // The pass id is used directly as an index into each sprite list. An id outside a list
        // gives null, and SetSprite then keeps the picture the widget has.
        const auto pick = [&](const std::vector<std::string>& list) -> const std::string* {
            const int id = profile->idCrDataPass;
            return id >= 0 && static_cast<size_t>(id) < list.size() ? &list[static_cast<size_t>(id)] : nullptr;
        };
        SetSprite(iconBtnPremium.Get(), pick(sprites->iconPremium));
        SetSprite(iconTabPremium.Get(), pick(sprites->mainIconPremium));
        SetSprite(bgPremium.Get(), pick(sprites->mainBgPremium));
        SetSprite(titlePremium.Get(), pick(sprites->titlePremium));
    }
}

// More than a display update: the raid_pass call may spend kills and raise the saved level. The
// bar and the text read the kill count afterwards, so they show what is left over towards the next
// level.
void RaidModePanel::CheckLevelUpPass() {
    RaidRewardProfile* profile = Pass();
    const RaidRewardPassData* data = PassData();
    if (!profile || !data) return;
    const int need = raid_pass::CheckLevelUpPass(*profile, *data);
    if (Slider* slider = sliderKillBossProcess.Get()) {
        // The maximum goes in before the value, so the kill count is placed on the new level's
        // scale and not on the previous one.
        slider->maxValue = static_cast<float>(need);
        slider->SetValue(static_cast<float>(profile->crBossKillCount), false);
    }
    if (Text* t = textKillBossProcess.Get())
        t->SetText(fmt::format("{0} : {1}/{2}", Localization::Get("BossKilled"), profile->crBossKillCount, need));
}

void RaidModePanel::RefreshChallengeButtons() {
    const BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    if (!keys) return;
    // As long as a raid key is held the method ends in this branch, so the advertisement counter
    // is brought up to date only when the keys have run out.
    if (keys->HasRaidKey()) {
        SetShown(btnFreeTimeChallenge.Get(), true);
        SetShown(notiFreeTimeChallenge.Get(), true);
        if (Text* t = timeChallengeFreeRemain.Get())
            t->SetText(fmt::format("{0} / {1}", keys->raidKeyCount, DAILY_RAID_KEYS));
        return;
    }
    SetShown(btnFreeTimeChallenge.Get(), false);
    SetShown(notiFreeTimeChallenge.Get(), false);
    const BossHuntData* hunt = GameManager::Data<BossHuntData>();
    // Without the hunt data the limit is 0, so the text reads no advertisements left and the
    // button is switched off below.
    const int limit = hunt ? hunt->maxAdsPerDay_2 : 0;
    if (Text* t = timeChallengeAdsRemaining.Get())
        t->SetText(fmt::format("{0} / {1}", limit - keys->raidAdsWatched, limit));
    if (keys->raidAdsWatched >= limit)
        if (Button* b = btnAdsTimeChallenge.Get()) b->SetInteractable(false);
}

void RaidModePanel::ReloadPassProcessInfos() {
    RaidRewardProfile* profile = Pass();
    if (!profile) return;
    UpdateTimeEventAbleRemaining();
    // Must come before the level text and the rows, because it can raise crLevelPass and unlock a
    // level that they are about to show.
    CheckLevelUpPass();
    RefreshChallengeButtons();
    if (Text* t = textRaidModeCrLevel.Get()) t->SetText(fmt::format("{0}", profile->crLevelPass));
    for (size_t k = 0; k < listRewards.size(); ++k) {
        // Rows are counted from 0 and levels from 1, so the first row shows level 1 and entry 0 of
        // ItemStatus has no row.
        const int level = static_cast<int>(k) + 1;
        // Level n needs at least n + 1 saved entries: with 10 entries, levels 1 to 9 are shown and
        // the row for level 10 is hidden.
        if (static_cast<size_t>(level) >= profile->ItemStatus.size()) {
            Log::Warningf("Raid pass: level row {} has no saved status ({} saved); it is hidden", level,
                          profile->ItemStatus.size());
            SetShown(listRewards[k].Get(), false);
            continue;
        }
        if (LevelRaidModeReward* row = listRewards[k].Get()) row->SetInfos(level);
    }
}

void RaidModePanel::OnFreeChallengeClicked() {
    const BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    // Checked again at the click, since the button only reflects the key count of the last
    // refresh. The screen closes only if the raid is really entered; otherwise it stays open.
    if (!keys || !keys->HasRaidKey()) return;
    if (EnterRaid()) Hide();
}

void RaidModePanel::OnAdsChallengeClicked() {
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    const BossHuntData* hunt = GameManager::Data<BossHuntData>();
    AdManager* ads = AdManager::ExistingInstance();
    if (!keys || !hunt || !ads) return;
    // The limit is compared again here because the count may have moved since the button was last
    // refreshed.
    if (keys->raidAdsWatched >= hunt->maxAdsPerDay_2) return;
    GameController* battle = GameController::ExistingInstance();
    if (!battle || !battle->GetExtraModeController(GameMode::Raid)) {
        // Nothing to enter: the advertisement is not spent on it.
        Log::Warning("Raid pass: the Raid mode is not available yet");
        ScreenHooks::ShowTooltipWord("Text_ComingSoon");
        return;
    }
    // The video ends at some later time, when this screen may already be gone. The callback
    // therefore holds a Ref, which gives null for a destroyed panel, instead of capturing this.
    Ref<RaidModePanel> self(this);
    ads->ShowRewardedVideo(
        [self] {
            RaidModePanel* panel = self.Get();
            // The view is recorded before the raid is entered, and both happen even if the panel
            // no longer exists; only Hide depends on it.
            if (BossHuntProfile* k = GameManager::Profile<BossHuntProfile>()) k->WatchRaidAds();
            EnterRaid();
            TrackingExtension::TrackRewardComplete("raid_pass_get_challenge");
            if (panel) panel->Hide();
            if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->AddWatchAdsCount(1);
        },
        nullptr, "raid_pass_get_challenge");
}

void RaidModePanel::CloseThisPanel() {
    Hide();
}

void RaidModePanel::SetIAPInfos() {
    // The season rotation names the package when it changes; a season that began before this screen was
    // built is read from the table.
    const RaidRewardProfile* profile = Pass();
    const RaidRewardPassData* data = PassData();
    if (lunarNewYearPassPackageId.empty() && profile && data) {
        // The two lists run in parallel: entry i of listPackagePassId is the package of the pass
        // at entry i of listPassId. The loop stops at the shorter list, so uneven tables are not
        // read past their end.
        for (size_t i = 0; i < data->listPassId.size() && i < data->listPackagePassId.size(); ++i)
            if (data->listPassId[i] == profile->idCrDataPass) lunarNewYearPassPackageId = data->listPackagePassId[i];
    }
    const ShopData* shop = GameManager::Data<ShopData>();
    const ShopPackageData* package =
        shop && !lunarNewYearPassPackageId.empty() ? shop->GetPackageById(lunarNewYearPassPackageId) : nullptr;
    // The store row sells it; the pass is granted only by the row's checked store answer.
    BasePurchasePackageItem* row = premiumRow.Get();
    // The row is kept across refreshes and rebuilt only when there is none or when it sells
    // another package, as after a season change. The old row is destroyed first so that two offers
    // never sit under the same parent.
    if (package && premiumRowParent && (!row || row->data.PackageId != package->PackageId)) {
        if (row) Destroy(row->gameObject());
        row = BuildPackageRow(premiumRowParent.Get(), *package, nullptr);
        premiumRow = row;
    }
    // The offer is visible only with a known package and while the premium pass is not owned; a
    // profile that is not loaded counts as not owned.
    if (row) row->gameObject()->SetActive(package && !(profile && profile->IsPremiumPassAble()));
    Text* t = textPremiumPackage.Get();
    if (!t) return;
    SetShown(t, package != nullptr);
    if (package) t->SetText(fmt::format("{} - {:.2f}", package->PackageName, package->Price));
}

// ---- building ----

namespace {

// Creates one reward icon with all its decorations. They are children of the button and are
// created from back to front, so the dimming layer covers the icon, and the lock, tick and dot
// come after it. Visibility is left to SetInfos.
ItemRaidModeReward* BuildItem(RectTransform* parent, const std::string& name, Vector2 position) {
    RectTransform* node = Node(name, parent, {0.5f, 0.5f}, {120, 120}, position);
    auto* item = node->gameObject()->AddComponent<ItemRaidModeReward>();
    Button* button = AddButton(node, "Button", {0.5f, 0.5f}, {120, 120}, {}, CARD);
    item->ThisButton = button;
    RectTransform* b = RectOf(button);
    item->itemBorder = AddImage(Node("Border", b, {0.5f, 0.5f}, {120, 120}), GREY);
    item->itemIcon = AddImage(Node("Icon", b, {0.5f, 0.5f}, {90, 90}), Color::white());
    item->numberItem = AddText(b, "Count", {0.5f, 0}, {120, 40}, {0, 20}, {}, 28);
    item->claimedBg = AddImage(Node("ClaimedBg", b, {0.5f, 0.5f}, {120, 120}), Color(0, 0, 0, 0.5f));
    item->iconLock = AddImage(Node("Lock", b, {0.5f, 0.5f}, {50, 50}), GREY);
    item->iconAlreadyReward = AddImage(Node("Taken", b, {0.5f, 0.5f}, {60, 60}), GREEN);
    item->thisNoti = AddImage(Node("Noti", b, {1, 1}, {28, 28}, {-12, -12}), RED);
    return item;
}

// Creates the row for level index + 1. Rows are 130 high and 140 apart, leaving a gap of 10: index
// 0 sits at -70 and index 2 at -350.
LevelRaidModeReward* BuildRow(RectTransform* parent, int index, RaidModePanel* panel) {
    RectTransform* node = Node("Level" + std::to_string(index + 1), parent, {0.5f, 1}, {900, 130},
                               {0, -70.0f - 140.0f * static_cast<float>(index)});
    AddImage(node, CARD);
    auto* row = node->gameObject()->AddComponent<LevelRaidModeReward>();
    row->panel = panel;
    row->textLevelPass = AddText(node, "LevelText", {0.5f, 0.5f}, {100, 80}, {0, 0}, {}, 44);
    for (int i = 0; i < FREE_ITEMS; ++i) {
        ItemRaidModeReward* item = BuildItem(node, "Free" + std::to_string(i), {-300.0f + 130.0f * i, 0});
        // The raw row pointer can be captured because the button sits below the row's own node and
        // belongs to the same object tree.
        item->ThisButton->onClick.AddListener([row] { row->ClaimFreeThisReward(); });
        row->listItemsFree.emplace_back(item);
    }
    for (int i = 0; i < PREMIUM_ITEMS; ++i) {
        ItemRaidModeReward* item = BuildItem(node, "Premium" + std::to_string(i), {180.0f + 140.0f * i, 0});
        item->ThisButton->onClick.AddListener([row] { row->ClaimNPremiumThisReward(); });
        row->listItemsPremium.emplace_back(item);
    }
    row->bgLineNotAble = AddImage(Node("NotReached", node, {0, 0.5f}, {12, 130}, {6, 0}), GREY);
    return row;
}

// Both the name and the Canvas component must match, so a root object that merely shares the name
// is passed over.
RectTransform* RootCanvas(Scene& scene) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == "Canvas" && go->GetComponent<Canvas>()) return go->GetComponent<RectTransform>();
    }
    return nullptr;
}

// Takes the highest level over all passes in the table, unlike raid_pass::TopLevel, which looks at
// the running one. The rows are built once, so there must be enough of them for a later season
// with more levels.
int LevelRowCount() {
    const RaidRewardPassData* data = PassData();
    int top = 0;
    if (data)
        for (const RaidRewardLevelData& row : data->LevelDatas)
            top = std::max(top, row.Level);
    return top;
}

}  // namespace

// The order matters: widgets and rows are created first, then the root is switched on, and only
// then are the outside callbacks attached. Without a root canvas nothing is created and the
// callbacks stay unset.
void RaidModePanel::Build(Scene& scene) {
    RectTransform* canvas = RootCanvas(scene);
    if (!canvas) {
        Log::Error("Raid pass: the scene has no root canvas; the raid pass screen is not built");
        return;
    }
    RectTransform* root = popup_ui::PopupRoot("RaidModePanel", canvas, POPUP_ORDER);
    auto* panel = root->gameObject()->AddComponent<RaidModePanel>();
    panel->uiPanel = root->GetComponent<UIPanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1000, 1900});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 90}, {0, -60}, "RaidPass_Title", 54);
    panel->closeBtn = AddButton(window, "CloseButton", {1, 1}, {100, 100}, {-65, -65}, GREY, {}, "X");
    panel->closeBtn->onClick.AddListener([panel] { panel->CloseThisPanel(); });
    panel->bgPremium =
        AddImage(Node("PremiumBg", window, {0.5f, 1}, {960, 120}, {0, -170}), Color(0.3f, 0.2f, 0.4f, 1));
    panel->titlePremium = AddImage(Node("PremiumTitle", window, {0.5f, 1}, {300, 80}, {280, -170}), GOLD);
    panel->iconTabPremium = AddImage(Node("PremiumTabIcon", window, {0.5f, 1}, {80, 80}, {420, -170}), GOLD);
    panel->textRaidModeCrLevel = AddText(window, "CurrentLevel", {0, 1}, {160, 90}, {110, -170}, {}, 60);
    panel->textTimeRemaining = AddText(window, "TimeRemaining", {0.5f, 1}, {600, 50}, {-60, -140}, {}, 32);
    panel->textKillBossProcess = AddText(window, "KillProgressText", {0.5f, 1}, {600, 50}, {-60, -200}, {}, 32);
    {
        RectTransform* bar = Node("KillProgress", window, {0.5f, 1}, {600, 24}, {-60, -240});
        AddImage(bar, GREY);
        RectTransform* fill = RectTransform::Create("Fill", bar);
        fill->Stretch();
        AddImage(fill, GOLD);
        auto* slider = bar->gameObject()->AddComponent<Slider>();
        slider->transition = SelectableTransition::None;
        slider->fillRect = fill;
        // The slider serves as a progress bar only, so the player must not be able to drag it.
        slider->SetInteractable(false);
        panel->sliderKillBossProcess = slider;
    }
    RectTransform* rows = Node("Rows", window, {0.5f, 1}, {940, 1420}, {0, -990});
    const int rowCount = LevelRowCount();
    for (int i = 0; i < rowCount; ++i)
        panel->listRewards.emplace_back(BuildRow(rows, i, panel));

    Button* free =
        AddButton(window, "FreeChallengeButton", {0.5f, 0}, {380, 120}, {-210, 90}, GREEN, "RaidPass_Challenge");
    panel->btnFreeTimeChallenge = free;
    panel->timeChallengeFreeRemain = AddText(RectOf(free), "Remain", {0.5f, 0}, {360, 40}, {0, 20}, {}, 28);
    panel->notiFreeTimeChallenge = AddImage(Node("Noti", RectOf(free), {1, 1}, {30, 30}, {-12, -12}), RED);
    free->onClick.AddListener([panel] { panel->OnFreeChallengeClicked(); });
    Button* ad =
        AddButton(window, "AdsChallengeButton", {0.5f, 0}, {380, 120}, {210, 90}, ORANGE, "RaidPass_AdsChallenge");
    panel->btnAdsTimeChallenge = ad;
    panel->timeChallengeAdsRemaining = AddText(RectOf(ad), "Remain", {0.5f, 0}, {360, 40}, {0, 20}, {}, 28);
    ad->onClick.AddListener([panel] { panel->OnAdsChallengeClicked(); });
    panel->iconBtnPremium = AddImage(Node("PremiumIcon", window, {0.5f, 0}, {90, 90}, {0, 230}), GOLD);
    panel->textPremiumPackage = AddText(window, "PremiumPackage", {0.5f, 0}, {600, 50}, {0, 300}, {}, 30);
    panel->premiumRowParent = Node("PremiumRow", window, {0.5f, 0}, {940, 150}, {0, 400});
    // Comes after the rows are in place, because the first enable passes their number to
    // ReclaimMissedTrainTickets.
    root->gameObject()->SetActive(true);

    // The service manager and the right column are not part of this panel and may outlive it, so
    // their callbacks hold a Ref and do nothing once the panel is gone. The panel's own buttons
    // can use the raw pointer.
    Ref<RaidModePanel> ref(panel);
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (services && services->IapOfferManager) {
        services->IapOfferManager->onRaidPassPackageChanged = [ref](const std::string& packageId) {
            if (RaidModePanel* p = ref.Get()) {
                // The id is stored before the reload, since SetIAPInfos looks up the package by it
                // and consults the pass table only when it is empty.
                p->lunarNewYearPassPackageId = packageId;
                p->ReloadCrPassInfos();
            }
        };
    }
    // The argument true extends the search to inactive objects, so the column is found even while
    // it is hidden.
    if (RightPanel* column = canvas->gameObject()->GetComponentInChildren<RightPanel>(true)) {
        column->showRaidPassPanel = [ref] {
            if (RaidModePanel* p = ref.Get()) p->Show();
        };
        // The button no longer shows itself as coming soon.
        if (Button* button = column->buttonRaidPass.Get()) {
            if (Image* image = button->GetComponent<Image>()) image->color = Color(0.5f, 0.35f, 0.8f, 1);
            for (Transform* child : button->transform().children()) {
                if (child->gameObject()->name() == "Lock") child->gameObject()->SetActive(false);
            }
        }
    } else {
        Log::Error("Raid pass: the canvas has no right column; nothing opens the raid pass");
    }
}

}  // namespace rh
