/*
 * Shows a pending idle reward, lets the player take it once or multiplied, and pays it into the
 * profile and the pet and weapon managers. Awake registers two static hooks on IdleRewardManager
 * and, after waitTime, asks the manager about the offline reward. SetInfosAndShow stores the
 * amounts in the panel, and Claim later pays from those fields. Both collect methods take the
 * claiming_ lock before requesting an advertisement, and Claim releases it after a delay. The
 * profile's alreadyTakeReward flag keeps a reward that was already taken from being paid again.
 */
#include "liveops/idle/IdleRewardPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/ClickBinding.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/IdleRewardProfile.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "services/TrackingManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/UIMainManager.h"
#include "shell/WeaponData.h"

namespace rh {

namespace {

constexpr int SHORT_FORM_ABOVE = 9999;
constexpr const char* BONUS_SPRITE = " <sprite=3>";

std::string Short(const BigInteger& value) {
    return NumberConverter::ToStringN0(value, NumberLengthType::Short);
}

// This percentage is only put on labels here; Claim does not add it to the amounts.
int BaseBonusReward() {
    const IdleRewardProfile* profile = GameManager::Profile<IdleRewardProfile>();
    return profile ? profile->GetBaseBonusReward() : 0;
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// ---- ItemIdleReward ----

std::string ItemIdleReward::BonusText(const BigInteger& count, int multiplier) {
    return Short(count) + BONUS_SPRITE + " <color=#12FF00>" + Short(count * BigInteger(multiplier)) + "</color>";
}

// Fills both counts at once, so changing views later is only a matter of switching objects. supId
// is read for pet and weapon shards alone, to find their icon. Without a sprite collection the
// images stay as they are and the counts are still written.
void ItemIdleReward::SetInfos(ItemType type, ItemTier tier, const BigInteger& count, int supId, bool isIdleItem) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (sprites) {
        if (Image* bg = itemBg.Get()) {
            if (const std::string* s = sprites->GetItemBorderSprite(tier)) bg->sprite = *s;
        }
        const std::string* icon = nullptr;
        switch (type) {
            case ItemType::Gold:
            case ItemType::Diamond:
            case ItemType::BossHuntKey:
            case ItemType::RescueKey:
            case ItemType::TrainTicket:
            case ItemType::ZombieDNA:
            case ItemType::CaptureEnergy:
                icon = sprites->GetItemRewardIconSprite(type);
                break;
            case ItemType::PetShard:
                icon = sprites->GetPetIconSprite(supId);
                break;
            case ItemType::WeaponShard:
                icon = sprites->GetWeaponIconSprite(supId);
                break;
            default:
                break;  // keeps the icon it had
        }
        // A null icon leaves the picture the cell already has, which in a reused cell is the one
        // from its last use.
        if (icon && itemIcon) itemIcon->sprite = *icon;
    }
    if (Text* t = itemQuantity.Get()) t->SetText(Short(count));
    // bonusValue here belongs to the cell, apart from the panel's field of the same name that
    // Claim is called with. Both start at 3 and have to change together, or the cells would show
    // another amount than is paid.
    if (Text* t = itemQuantityBonus.Get()) t->SetText(BonusText(count, bonusValue));
    ShowBonusValue(false);
    // Create leaves packageBonusValue unset, so the cells it makes skip this part.
    if (packageBonusValue && isIdleItem) {
        const int bonus = BaseBonusReward();
        packageBonusValue->SetText("+" + std::to_string(bonus) + "%");
        SetShown(packageBonusTag.Get(), bonus > 0);
    }
}

void ItemIdleReward::ShowBonusValue(bool showBonus) {
    SetShown(itemQuantity.Get(), !showBonus);
    SetShown(itemQuantityBonus.Get(), showBonus);
}

ItemIdleReward* ItemIdleReward::Create(const std::string& name, RectTransform* parent) {
    RectTransform* root = RectTransform::Create(name, parent, false);
    root->Place({0.5f, 0.5f}, {170, 200}, {});
    auto* cell = root->gameObject()->AddComponent<ItemIdleReward>();
    auto* bg = root->gameObject()->AddComponent<Image>();
    bg->color = Color(0.25f, 0.28f, 0.38f, 1);
    bg->raycastTarget = false;
    cell->itemBg = bg;
    RectTransform* iconNode = RectTransform::Create("Icon", root);
    iconNode->Place({0.5f, 0.5f}, {120, 120}, {0, 20});
    auto* icon = iconNode->gameObject()->AddComponent<Image>();
    icon->raycastTarget = false;
    cell->itemIcon = icon;
    // Both texts get the same place at the foot of the cell, so only one may be on at a time;
    // ShowBonusValue sees to that.
    const auto text = [&](const char* n) {
        RectTransform* node = RectTransform::Create(n, root);
        node->Place({0.5f, 0}, {170, 50}, {0, 30});
        auto* t = node->gameObject()->AddComponent<Text>();
        t->fontSize = 30;
        t->raycastTarget = false;
        return t;
    };
    cell->itemQuantity = text("Quantity");
    cell->itemQuantityBonus = text("QuantityBonus");
    root->gameObject()->SetActive(true);
    return cell;
}

// ---- IdleRewardPanel ----

std::string IdleRewardPanel::GoldText(const BigInteger& gold) {
    return gold > BigInteger(SHORT_FORM_ABOVE) ? Short(gold) : gold.ToString();
}

// The unmultiplied gold picks the form for both numbers. 5000 times 3 gives 5000 and 15000 in
// full, though GoldText alone would shorten 15000; from 10000 up both are short.
std::string IdleRewardPanel::GoldBonusText(const BigInteger& gold, const BigInteger& multiplier) {
    const BigInteger total = gold * multiplier;
    if (gold > BigInteger(SHORT_FORM_ABOVE)) return Short(gold) + BONUS_SPRITE + Short(total);
    return gold.ToString() + BONUS_SPRITE + total.ToString();
}

void IdleRewardPanel::Awake() {
    BaseUI::Awake();
    // The hooks and callbacks below can outlive the panel, so they hold a Ref and test it before
    // use.
    Ref<IdleRewardPanel> self(this);
    BindClick(openOfferAds.Get(), this, &IdleRewardPanel::ShowBonusReward);
    BindClick(closeOfferAds.Get(), this, &IdleRewardPanel::ShowNormalReward);
    BindClick(claimNormal.Get(), this, &IdleRewardPanel::CollectNormalReward);
    BindClick(clamAds.Get(), this, &IdleRewardPanel::CollectBonusReward);
    IdleRewardManager::showPanel = [self](const IdleOfflineReward& r) {
        if (self) self->SetInfosAndShow(r.gold, r.time, r.speed, r.diamond, r.weapons, r.pets);
    };
    IdleRewardManager::hidePanel = [self] {
        if (self && self->IsVisible()) self->Hide();
    };
    // The check once the screen is up: the reward of the time since the last session.
    Tween::DelayedCall(
        waitTime,
        [] {
            // Looked up when the delay ends, not in Awake, so services made in the meantime are
            // found.
            ServiceManager* services = ServiceManager::ExistingInstance();
            if (services && services->IdleRewardManager) services->IdleRewardManager->GetInfosOfflineReward();
        },
        true)
        .SetLink(LifeToken());
}

void IdleRewardPanel::OnDestroy() {
    // The hooks are static and are cleared whichever panel set them, so a replacement panel has to
    // run Awake after this to keep its own.
    IdleRewardManager::showPanel = nullptr;
    IdleRewardManager::hidePanel = nullptr;
}

void IdleRewardPanel::SetInfosAndShow(const BigInteger& gold, int time, const BigInteger& speed,
                                      const BigInteger& diamond, const ShardCounts& listIdWeapon,
                                      const ShardCounts& listIdPet) {
    SetShown(groupCollectNormal.Get(), true);
    SetShown(groupCollectBonus.Get(), false);
    // Kept for Claim; a new call replaces a reward that has not been taken.
    currentGold = gold;
    currentDiamond = diamond;
    listIdWeaponWaitClaim = listIdWeapon;
    listIdPetWaitClaim = listIdPet;
    // Also frees a lock still held by an advertisement request that has not answered, so the new
    // reward can be claimed.
    claiming_ = false;
    SetButtonsInteractable(true);

    if (Text* t = goldCollectNormalText.Get()) t->SetText(GoldText(gold));
    if (Text* t = goldCollectBonusText.Get()) t->SetText(GoldBonusText(gold, bonusValue));
    if (Text* t = speedGetRewardText.Get()) t->SetText(GoldText(speed) + "/m");
    if (Text* t = timeCollectText.Get())
        t->SetText(fmt::format("{0} <color=#FFBC1B><size=55>{1}</size></color> {2}",
                               Localization::Get("IdleReward_Des"), time, Localization::Get("Text_Minute")));

    // Cells: the diamonds, then one per weapon, then one per pet; the rest hidden.
    const size_t needed = 1 + listIdWeapon.size() + listIdPet.size();
    // Adds only the cells still lacking, as earlier ones are reused: two weapons and one pet need
    // 4, so a list of 2 grows by 2.
    for (size_t i = listItemIdleReward.size(); i < needed; ++i) {
        ItemIdleReward* cell =
            itemIdleRewardPrf && contentTf ? itemIdleRewardPrf("Cell" + std::to_string(i), contentTf.Get()) : nullptr;
        if (!cell) {
            Log::Error("IdleRewardPanel: no reward cell template; the shards are not shown");
            break;
        }
        listItemIdleReward.emplace_back(cell);
    }
    const PetData* pets = GameManager::Data<PetData>();
    const WeaponData* weapons = GameManager::Data<WeaponData>();
    size_t index = 0;
    // Hands out cells in list order and gives null once they run out, while index still counts on.
    // A shard without a cell is then just not drawn; it remains in the waiting lists for the
    // claim.
    const auto next = [&]() -> ItemIdleReward* {
        ItemIdleReward* cell = index < listItemIdleReward.size() ? listItemIdleReward[index].Get() : nullptr;
        ++index;
        if (cell) cell->gameObject()->SetActive(true);
        return cell;
    };
    // The diamonds must take the first cell, because Claim starts its diamond particles there.
    if (ItemIdleReward* cell = next()) cell->SetInfos(ItemType::Diamond, ItemTier::Epic, diamond, 0, true);
    for (const auto& [id, shards] : listIdWeapon) {
        const SingleWeaponData* row = weapons ? weapons->GetWeaponDataById(id) : nullptr;
        if (ItemIdleReward* cell = next())
            cell->SetInfos(ItemType::WeaponShard, row ? row->Rarity : ItemTier::Common, BigInteger(shards), id, true);
    }
    for (const auto& [id, shards] : listIdPet) {
        const SinglePetData* row = pets ? pets->GetPetDataById(id) : nullptr;
        if (ItemIdleReward* cell = next())
            cell->SetInfos(ItemType::PetShard, row ? row->Rarity : ItemTier::Common, BigInteger(shards), id, true);
    }
    for (; index < listItemIdleReward.size(); ++index) {
        if (ItemIdleReward* cell = listItemIdleReward[index].Get()) cell->gameObject()->SetActive(false);
    }
    ShowNormalReward();

    const int bonus = BaseBonusReward();
    if (Text* t = packageBonusValue.Get()) t->SetText("+" + std::to_string(bonus) + "%");
    SetShown(packageBonusTag.Get(), bonus > 0);
    Show();
}

void IdleRewardPanel::ShowNormalReward() {
    SetShown(groupCollectNormal.Get(), true);
    SetShown(groupCollectBonus.Get(), false);
    for (const Ref<ItemIdleReward>& cell : listItemIdleReward) {
        if (cell) cell->ShowBonusValue(false);
    }
}

void IdleRewardPanel::ShowBonusReward() {
    SetShown(groupCollectNormal.Get(), false);
    SetShown(groupCollectBonus.Get(), true);
    for (const Ref<ItemIdleReward>& cell : listItemIdleReward) {
        if (cell) cell->ShowBonusValue(true);
    }
}

void IdleRewardPanel::SetButtonsInteractable(bool interactable) {
    for (Button* b : {openOfferAds.Get(), claimNormal.Get(), clamAds.Get(), closeOfferAds.Get()}) {
        if (b) b->SetInteractable(interactable);
    }
}

void IdleRewardPanel::CollectNormalReward() {
    // Stops a second claim while one is running; locked buttons alone would not stop a direct
    // call, as this method is public.
    if (claiming_) return;
    claiming_ = true;
    SetButtonsInteractable(false);
    Ref<IdleRewardPanel> self(this);
    AdRequests::ShowInterstitialAds([self] {
        // Passes multiplier 1, and an empty placement so that no completed advertisement reward is
        // reported.
        if (self) self->Claim(1, {});
    });
}

void IdleRewardPanel::CollectBonusReward() {
    if (claiming_) return;
    claiming_ = true;
    SetButtonsInteractable(false);
    Ref<IdleRewardPanel> self(this);
    AdRequests::ShowRewardedVideo(
        [self] {
            if (self) self->Claim(static_cast<int>(self->bonusValue.ToInt64()), REWARD_PLACEMENT);
        },
        [self] {
            // Not watched: nothing is paid and the pop-up stays as it was.
            if (!self) return;
            self->claiming_ = false;
            self->SetButtonsInteractable(true);
        },
        REWARD_PLACEMENT);
}

// Pays at once and leaves only the reporting, unlocking and hiding to the delayed call, so a panel
// destroyed during the delay has already paid. With 500 gold and 8 diamonds stored, a multiplier
// of 3 adds 1500 and 24.
void IdleRewardPanel::Claim(int multiplier, const std::string& placement) {
    IdleRewardProfile* idle = GameManager::Profile<IdleRewardProfile>();
    if (idle && idle->alreadyTakeReward) {
        // Taken already (another path paid it): nothing more.
        Log::Warning("IdleRewardPanel: the offline reward was already taken; nothing is paid again");
    } else {
        if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) {
            player->AddGoldWithoutReload(currentGold * BigInteger(multiplier));
            player->AddDiamondWithoutReload(currentDiamond * BigInteger(multiplier));
        }
        if (UIMainManager* ui = UIMainManager::ExistingInstance()) {
            ui->CastParticleAttract(iconGoldBonusTf.Get(), PARTICLE_COUNT, ItemType::Gold);
            RectTransform* diamondCell = listItemIdleReward.empty() || !listItemIdleReward[0]
                                             ? nullptr
                                             : listItemIdleReward[0]->GetComponent<RectTransform>();
            ui->CastParticleAttract(diamondCell, PARTICLE_COUNT, ItemType::Diamond);
        }
        // From here on a further Claim pays nothing while the flag stays set.
        if (idle) idle->alreadyTakeReward = true;
        CollectPetAndWeaponsReward(multiplier);
    }
    Ref<IdleRewardPanel> self(this);
    // Runs on the already-taken path too, so the panel unlocks and closes in both cases. The
    // placement is captured by value because the parameter is gone by then.
    Tween::DelayedCall(
        CLAIM_LOCK_SECONDS,
        [self, placement] {
            if (!self) return;
            const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
            const std::string level =
                player ? fmt::format("{}-{}", player->currentGameStage, player->currentGameLevel) : std::string("1-1");
            TrackingManager::TrackEvent(ANALYTICS_EVENT, "level", level);
            if (!placement.empty()) AdRequests::TrackRewardComplete(placement);
            self->SetButtonsInteractable(true);
            self->claiming_ = false;
            self->Hide();
        },
        true)
        .SetLink(LifeToken());
}

// Pays from the stored lists, not from the cells, and hands each entry straight to its manager: 4
// shards with a bonus of 3 arrive as 12. The lists are not emptied, so a second call would pay
// again; Claim's check of alreadyTakeReward comes before this for that reason.
void IdleRewardPanel::CollectPetAndWeaponsReward(int bonus) {
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (!services) return;
    for (const auto& [id, shards] : listIdPetWaitClaim) {
        PetGetSharedEvent e(id, bonus * shards);
        if (services->PetManager) services->PetManager->UpdatePetShared(e);
    }
    for (const auto& [id, shards] : listIdWeaponWaitClaim) {
        WeaponGetSharedEvent e(id, bonus * shards);
        if (services->WeaponManager) services->WeaponManager->UpdateWeaponShared(e);
    }
}

}  // namespace rh
