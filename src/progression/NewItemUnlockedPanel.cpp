/*
 * Finds the items a summon unlocked for the first time, then shows and pays them one at a time.
 * PrepareDataBeforeSummon has to run before the summon grants its shards, because it records which
 * ids are still locked; afterwards the summoned ids go through Queue, which keeps those found in
 * that record. TryShow presents the front of the queue, and a claim pays that item, removes it and
 * calls TryShow again, until an empty queue hides the pop-up. While waiting_ is set, Update keeps
 * asking whether the front item may be shown.
 */
#include "progression/NewItemUnlockedPanel.h"

#include <cctype>

#include "battle/EnemyType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "progression/IItemManager.h"
#include "progression/SummonKinds.h"
#include "progression/SummonResultPanel.h"
#include "services/TrackingExtension.h"
#include "shell/AdRequests.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/EnemyData.h"
#include "shell/GameManager.h"
#include "shell/ISummonableItemData.h"
#include "shell/ItemRewarded.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"
#include "shell/StageDatabase.h"

namespace rh {

namespace {
constexpr Vector2 REWARD_CELL_SIZE{170, 170};

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can hold.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// For gold, the quantity in the row is a multiplier of the current level's gold, not an amount.
// The reward cells and the payout both get their quantity here, so they follow the same rule.
BigInteger QuantityOf(const RewardOnUnlock& reward) {
    return reward.RewardType == ItemType::Gold ? NewItemUnlockedPanel::GetGoldRewardAmount(reward.RewardQuantity)
                                               : BigInteger(reward.RewardQuantity);
}
}  // namespace

void NewItemUnlockedPanel::Awake() {
    BaseUI::Awake();
    Ref<NewItemUnlockedPanel> self(this);
    if (Button* b = buttonClaimX1.Get()) {
        b->onClick.AddListener([self] {
            if (self) self->OnClaimX1_Clicked();
        });
    }
    if (Button* b = buttonClaimX3.Get()) {
        b->onClick.AddListener([self] {
            if (self) self->OnClaimX3_Clicked();
        });
    }
}

// Replaces the record of the previous summon. Without an item manager the record stays empty, and
// then no summoned item counts as new.
void NewItemUnlockedPanel::PrepareDataBeforeSummon(const IItemManager* itemManager) {
    notYetUnlockedItemIds.clear();
    if (itemManager) itemManager->GetNotYetUnlockedItemIds(notYetUnlockedItemIds);
}

void NewItemUnlockedPanel::SetInfoOfPetAndTryShow(const std::vector<int>& petIds) {
    Queue(petIds, SummonItemType::PetShard);
}

void NewItemUnlockedPanel::SetInfoOfWeaponAndTryShow(const std::vector<int>& weaponIds) {
    Queue(weaponIds, SummonItemType::WeaponShard);
}

void NewItemUnlockedPanel::Queue(const std::vector<int>& ids, SummonItemType kind) {
    for (int id : ids) {
        // Erasing both tests and uses up the record, so an item drawn several times is queued
        // once: with 7 locked, the ids 7, 7, 3 queue 7 a single time.
        if (notYetUnlockedItemIds.erase(id) == 0) continue;
        const ISummonableItemData* row = summon_kind::Row(kind, id);
        // The queue keeps a pointer to the catalogue row, not a copy, so the row has to stay alive
        // until the item is claimed.
        if (row && !row->I_RewardOnUnlocked().empty()) queueNewlyUnlockedItemData.push_back({row, kind});
    }
    // Called even when nothing was added: an item left unclaimed earlier is then presented again,
    // and an empty queue hides the pop-up.
    TryShow();
}

// A running tutorial holds back every item. An open summon result holds back only items that are
// already waiting, so without a tutorial new items appear while their result is still open.
bool NewItemUnlockedPanel::MustWait() const {
    if (!ScreenHooks::RunningTutorial().empty()) return true;
    // Items held back by a tutorial come after their result, which may still be closing when the tutorial
    // ends (and its closing may start the next tutorial).
    const SummonResultPanel* result = resultPanel.Get();
    return waiting_ && result && result->IsOpen();
}

// The waiting_ test keeps an item that is already on screen from being presented again on each
// update, which would restart its entrance.
void NewItemUnlockedPanel::Update() {
    if (waiting_ && !MustWait()) TryShow();
}

// Decides between hiding, waiting and presenting the front item. The item stays in the queue while
// it shows; only a claim removes it.
void NewItemUnlockedPanel::TryShow() {
    if (queueNewlyUnlockedItemData.empty()) {
        waiting_ = false;
        Hide();
        return;
    }
    if (MustWait()) {
        // Logged on the change to waiting only, since further summons can come here while the
        // tutorial still runs.
        if (!waiting_) Log::Info("New items wait until the running tutorial ends");
        waiting_ = true;
        Hide();
        return;
    }
    // Cleared only after MustWait has been asked, because MustWait reads this flag to decide
    // whether an open result matters.
    waiting_ = false;
    const QueuedItem& front = queueNewlyUnlockedItemData.front();
    const ISummonableItemData& row = *front.row;
    const ItemTier rarity = row.I_Rarity();
    SetText(textUnlockedItemType, "NEW " + row.I_ItemTypeName());
    SetText(textItemRarity, UpperCase(EnumName(rarity)));
    SetText(textOwnedEffectTitle, row.I_1stEffectTitle());
    SetText(textOwnedEffectDetails, row.I_1stEffectDetails());
    SetText(text2ndEffectTitle, row.I_2ndEffectTitle());
    SetText(text2ndEffectDetails, row.I_2ndEffectDetails());
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (Image* bg = imageRarityBG.Get(); bg && sprites) bg->color = sprites->GetItemTierColor(rarity);
    if (GameObject* shine = uiVFXShinyRarity.Get()) shine->SetActive(rarity == ItemTier::Legendary);
    if (Image* icon = imageItemIcon.Get(); icon && sprites) {
        const std::string* sprite = front.kind == SummonItemType::PetShard ? sprites->GetPetIconSprite(row.I_Id())
                                                                           : sprites->GetWeaponIconSprite(row.I_Id());
        if (sprite) icon->sprite = *sprite;
    }
    for (size_t i = 0; i < rarityStars.size(); ++i) {
        // The comparison includes the star's own index, so a rarity with the value 2 lights stars
        // 0, 1 and 2, and one with the value 0 still lights the first.
        if (GameObject* star = rarityStars[i].Get()) star->SetActive(static_cast<size_t>(rarity) >= i);
    }
    PopulateRewardData(row);
    // The entrance plays again for every item.
    if (UIPanel* panel = uiPanel.Get(); panel && panel->isVisible) panel->Hide(true);
    Show();
}

// Reuses the cells of earlier items and creates more only when a row has more rewards than there
// are cells: with two cells and three rewards, one cell named Reward2 is added. All cells are
// hidden first, so that a shorter list leaves none of the previous item's rewards visible.
void NewItemUnlockedPanel::PopulateRewardData(const ISummonableItemData& row) {
    for (const Ref<ItemRewarded>& cell : uiItemRewards) {
        if (ItemRewarded* c = cell.Get()) c->gameObject()->SetActive(false);
    }
    const std::vector<RewardOnUnlock>& rewards = row.I_RewardOnUnlocked();
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (i >= uiItemRewards.size()) {
            RectTransform* container = containerItemRewards.Get();
            if (!container) {
                Log::Error("NewItemUnlockedPanel: no container for the reward cells");
                return;
            }
            uiItemRewards.push_back(ItemRewarded::Create("Reward" + std::to_string(i), container, REWARD_CELL_SIZE));
        }
        ItemRewarded* cell = uiItemRewards[i].Get();
        if (!cell) continue;
        cell->gameObject()->SetActive(true);
        cell->SetInfosItem(ItemData(0, rewards[i].RewardType, QuantityOf(rewards[i]), ItemTier::Epic, 1), 0.0f);
    }
}

// Takes the base gold of one fixed enemy, scales it by the level's percentage, lets the bonus
// calculator (if there is one) raise or change it, and multiplies last. The division drops the
// fraction before the multiplier applies: a base of 7 at 150 percent gives 10, and a multiplier of
// 3 then gives 30, not 31, when no calculator is present.
BigInteger NewItemUnlockedPanel::GetGoldRewardAmount(int goldMultiplier) {
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    const RawEnemy* enemy = enemies ? enemies->GetEnemyData(EnemyType::ZombieSmall1) : nullptr;
    StageDatabase* stages = GameManager::Data<StageDatabase>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const LevelData* level =
        stages && player ? stages->GetLevelData(player->currentGameStage, player->currentGameLevel) : nullptr;
    if (!enemy || !level) {
        Log::Error("NewItemUnlockedPanel: no enemy or level data for the gold reward; it is 0");
        // Missing data gives a reward of 0 instead of stopping the claim, so the item can still
        // leave the queue.
        return BigInteger();
    }
    BigInteger gold = BigInteger(enemy->BaseGold) * level->goldBonusMultiplier.Value / BigInteger(100);
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (services && services->BonusStatCalculator) gold = services->BonusStatCalculator->CalculateGold(gold);
    return gold * BigInteger(goldMultiplier);
}

// Pays the front item and moves on. The row's own quantities are passed on unmultiplied, with the
// factor of 1 or 3 beside them for the command to use.
void NewItemUnlockedPanel::ClaimRewardAndShowNextItem(int rewardMultiplier) {
    if (queueNewlyUnlockedItemData.empty()) {
        Hide();
        return;
    }
    const ISummonableItemData& row = *queueNewlyUnlockedItemData.front().row;
    std::vector<RawReward> rewards;
    for (const RewardOnUnlock& reward : row.I_RewardOnUnlocked())
        rewards.push_back({reward.RewardType, ItemTier::Epic, QuantityOf(reward), rewardMultiplier});
    ClaimRewardCommand::Execute(rewards, false, 0.0f);
    // The row reference points into the catalogue and not into the queue, so removing the entry
    // does not invalidate it.
    queueNewlyUnlockedItemData.pop_front();
    TryShow();
}

void NewItemUnlockedPanel::OnClaimX1_Clicked() {
    ClaimRewardAndShowNextItem(1);
}

// Pays three times from the first callback only. The second callback does nothing, so the item
// then stays in the queue and on screen and can still be claimed. The Ref covers the panel being
// destroyed while the advertisement plays; in that case nothing is paid, reported or counted.
void NewItemUnlockedPanel::OnClaimX3_Clicked() {
    Ref<NewItemUnlockedPanel> self(this);
    AdRequests::ShowRewardedVideo(
        [self] {
            if (!self) return;
            self->ClaimRewardAndShowNextItem(3);
            TrackingExtension::TrackRewardComplete("unlock_new_item_reward");
            if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->AddWatchAdsCount(1);
        },
        [] {}, std::string());
}

}  // namespace rh
