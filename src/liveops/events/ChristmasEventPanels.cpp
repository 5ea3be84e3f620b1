/*
 * Runs the Christmas event's screens: a board that Santa walks by die rolls, a shop paid with
 * socks, and a main panel that switches between the two. The lasting state sits in the profile
 * held by EventChristmasManager; the panels change it through the manager or the profile and then
 * redraw with ReloadInfos. A roll is settled before anything moves, and the SantaMove coroutine
 * only plays back its result while shownBoard_ keeps the old board in view. Each of the two inner
 * panels owns a countdown process, which it must cancel before it is destroyed.
 */
#include "liveops/events/ChristmasEventPanels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Motion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/process/ProcessManager.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/ChristmasEventLuckyRollData.h"
#include "liveops/events/EventChristmasShopData.h"
#include "services/TrackingManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/ItemData.h"
#include "shell/ScreenHooks.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/SpriteCollection.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// Null while there is no manager. The helpers below pass that null on, so a caller checks only the
// object it asked for.
EventChristmasManager* Manager() {
    return EventChristmasManager::ExistingInstance();
}
ChristmasEventProfile* EventProfile() {
    EventChristmasManager* m = Manager();
    return m ? m->profile : nullptr;
}
const ChristmasEventLuckyRollData* RollData() {
    EventChristmasManager* m = Manager();
    return m ? m->rollData : nullptr;
}
const EventChristmasShopData* ShopData() {
    EventChristmasManager* m = Manager();
    return m ? m->shopData : nullptr;
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Points into the game manager, so it is fetched for each use and not kept.
ProcessManager* Processes() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->processManager : nullptr;
}

// The icon of a reward of `type`; the pet's or weapon's own icon for shards.
const std::string* RewardIcon(ItemType type, int supId) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (!sprites) return nullptr;
    switch (type) {
        case ItemType::PetShard:
            // A negative supId means that no pet or weapon has been chosen yet. The callers leave
            // the image's earlier sprite in place when they get null.
            return supId >= 0 ? sprites->GetPetIconSprite(supId) : nullptr;
        case ItemType::WeaponShard:
            return supId >= 0 ? sprites->GetWeaponIconSprite(supId) : nullptr;
        case ItemType::Gold:
        case ItemType::Diamond:
        case ItemType::BossHuntKey:
        case ItemType::RescueKey:
        case ItemType::NoAds:
        case ItemType::DiceRollTurn:
        case ItemType::EventCoin:
            return sprites->GetItemRewardIconSprite(type);
        default:
            return nullptr;
    }
}

}  // namespace

// Round from the bottom row's left end to its right, up the right side, back along the top and down the left.
Vector2 ChristmasEventSpinPanel::FloorPosition(int floor) {
    constexpr float STEP = BOARD_UNIT;
    // The remainder keeps its sign in C++, so 16 is added before the second one: floor -1 becomes
    // 15 and floor 16 becomes 0.
    floor = ((floor % 16) + 16) % 16;
    int column = 0;
    int row = 0;  // 0 bottom .. 4 top
    if (floor <= 4) {
        column = floor;
        row = 0;
    } else if (floor <= 8) {
        column = 4;
        row = floor - 4;
    } else if (floor <= 12) {
        column = 12 - floor;
        row = 4;
    } else {
        column = 0;
        row = 16 - floor;
    }
    // Columns and rows run from 0 to 4, so taking away 2 centres the board on the origin. Floor 6
    // is column 4, row 2 and lies two steps to the right; floor 10 is column 2, row 4 and lies two
    // steps up.
    return {(static_cast<float>(column) - 2.0f) * STEP, (static_cast<float>(row) - 2.0f) * STEP};
}

// ---- JumpFloorLuckySpin ----

void JumpFloorLuckySpin::SetInfos(const std::vector<ItemLuckySpinChristmasProfile>& board) {
    const ChristmasEventLuckyRollData* data = RollData();
    // Slot 0 is the start and holds no item, so slot 1 shows board entry 0. A slot beyond the end
    // of the board is shown as empty.
    const int index = idSlot - 1;
    if (idSlot == 0 || !data || index >= static_cast<int>(board.size())) {
        isEmptySlot = true;
        SetShown(iconSlot.Get(), false);
        SetShown(itemNumber.Get(), false);
        return;
    }
    // This is a copy. An owner drawn below reaches the profile only through
    // UpdateLostSupIdLuckySpinItem; without that call a later redraw could pick a different pet or
    // weapon.
    ItemLuckySpinChristmasProfile entry = board[static_cast<size_t>(index)];
    idItemOfThisFloor = entry.id;
    isEmptySlot = entry.isEmptySlot;
    const ItemLuckyRollEventChristmasSingleData& row = data->GetItemById(entry.id);
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (Image* border = borderSlot.Get(); border && sprites) {
        // An empty slot keeps a border, the one for tier 0, while its icon and number are hidden
        // below.
        if (const std::string* s = sprites->GetItemLuckyRollChristmasEventItemSprite(isEmptySlot ? 0 : row.tier))
            border->sprite = *s;
    }
    if ((row.itemType == ItemType::PetShard || row.itemType == ItemType::WeaponShard) && entry.supId < 0) {
        // A shard floor without its pet or weapon gets one now and keeps it.
        entry.supId = EventChristmasManager::DrawShardOwner(row.itemType, static_cast<ItemTier>(row.tier));
        if (ChristmasEventProfile* profile = EventProfile())
            profile->UpdateLostSupIdLuckySpinItem(entry.id, entry.supId);
    }
    if (Image* icon = iconSlot.Get()) {
        if (const std::string* s = RewardIcon(row.itemType, entry.supId)) icon->sprite = *s;
        icon->gameObject()->SetActive(!isEmptySlot);
    }
    if (Text* number = itemNumber.Get()) {
        number->SetText(std::to_string(row.quantity));
        number->gameObject()->SetActive(!isEmptySlot);
    }
}

void JumpFloorLuckySpin::Dip() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // Puts the floor back at rest first, so a second landing during a dip starts from the right
    // height.
    StopDip();
    // The rest height is worked out from the slot and not read from the transform, so an
    // interrupted dip cannot shift the floor for good.
    const float rest = ChristmasEventSpinPanel::FloorPosition(idSlot).y;
    const float seconds = ChristmasEventSpinPanel::FLOOR_DIP_SECONDS;
    Ref<RectTransform> ref(rect);
    auto moveTo = [ref, seconds](float y) {
        return Tween::To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
                         [ref](float v) {
                             if (ref) ref->anchoredPosition.y = v;
                         },
                         y, seconds);
    };
    dip_ = Tween::NewSequence();
    // Down and back up take FLOOR_DIP_SECONDS each, so the whole dip lasts twice that time.
    dip_.Append(moveTo(rest - ChristmasEventSpinPanel::FLOOR_DIP)).Append(moveTo(rest));
    dip_.SetUpdate(true).SetLink(LifeToken());
}

void JumpFloorLuckySpin::StopDip() {
    // Killing the sequence leaves the floor wherever it was, which is why its height is set again
    // afterwards.
    dip_.Kill();
    if (RectTransform* rect = GetComponent<RectTransform>())
        rect->anchoredPosition.y = ChristmasEventSpinPanel::FloorPosition(idSlot).y;
}

// ---- ChristmasEventSpinPanel ----

std::string ChristmasEventSpinPanel::RechargeText(int seconds) {
    // A negative value shows as 00:00 and 125 as 02:05. Minutes do not roll over into hours, so
    // 3600 shows as 60:00.
    seconds = std::max(0, seconds);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void ChristmasEventSpinPanel::OnDestroy() {
    // The seconds left stay saved: the next start counts the part of the wait that had run.
    if (countdownRunning_ && countDownDiceRecharge) {
        // The panel owns the process and its callbacks hold this panel, so the process manager has
        // to let go of it before both are gone.
        if (ProcessManager* processes = Processes()) processes->CancelProcess(countDownDiceRecharge.get());
    }
    countdownRunning_ = false;
}

void ChristmasEventSpinPanel::OnDisable() {
    FinishMove();
}

// Ends a running move at once. The roll was settled and saved before the move began, so cutting
// the animation short loses no reward; what remains is to drop the old board, level the floors and
// show the saved state.
void ChristmasEventSpinPanel::FinishMove() {
    if (!moving_) return;
    if (moveRoutine_) StopCoroutine(*moveRoutine_);
    moveRoutine_.reset();
    shownBoard_.reset();
    for (const Ref<JumpFloorLuckySpin>& floor : jumpFloorLuckySpins)
        if (floor) floor->StopDip();
    // The lock must be lifted before ReloadInfos, because SetInfosFloor puts Santa on his saved
    // floor only while nothing is moving.
    SetMovingLock(false);
    SetShown(groupRewardInfos.Get(), false);
    ReloadInfos();
}

void ChristmasEventSpinPanel::SetInfosAndShow() {
    ReloadInfos();
    Show();
}

void ChristmasEventSpinPanel::SetInfosFloor() {
    EventChristmasManager* manager = Manager();
    ChristmasEventProfile* profile = EventProfile();
    if (!manager || !profile) return;
    // An empty board is filled on first use, but not while an old board is being shown for a move.
    if (!shownBoard_ && profile->currentLuckySpinItems.empty()) manager->RefreshLuckySpinItem();
    const std::vector<ItemLuckySpinChristmasProfile>& board =
        shownBoard_ ? *shownBoard_ : profile->currentLuckySpinItems;
    for (const Ref<JumpFloorLuckySpin>& floor : jumpFloorLuckySpins)
        if (floor) floor->SetInfos(board);
    // During a move the coroutine places Santa. Setting him from the profile here would send him
    // to the last floor before he has walked there.
    if (!moving_) PlaceSanta(profile->idPosSanta);
}

void ChristmasEventSpinPanel::ReloadInfos() {
    const ChristmasEventProfile* profile = EventProfile();
    const ChristmasEventLuckyRollData* data = RollData();
    if (!profile || !data) return;
    // Nothing restarts a running countdown, so a redraw does not lengthen the wait. With a maximum
    // of 5, a count of 4 starts one and a count of 5 does not.
    if (!countdownRunning_) {
        SetShown(timeRechargeNextDiceRollTxt.Get(), false);
        if (profile->diceRollRemain < data->maxDice) StartRechargeCountdown();
    }
    SetInfosFloor();
    const bool hasDice = profile->diceRollRemain > 0;
    SetShown(diceRollBtn.Get(), hasDice);
    SetShown(adsGetDiceRollBtn.Get(), !hasDice);
    // The advertisement button takes the roll button's place when the dice run out, but it can be
    // pressed only while advertisement rolls are left.
    if (Button* ads = adsGetDiceRollBtn.Get()) ads->SetInteractable(profile->watchAdsGetDiceRollRemain > 0);
    // Dice can also arrive from an advertisement during the wait; once the count is full there is
    // nothing left to wait for.
    if (profile->diceRollRemain >= data->maxDice && countdownRunning_) StopRechargeCountdown();
    SetShown(notiFreeDiceRollAble.Get(), hasDice);
    if (Text* t = diceRollRemainTxt.Get()) t->SetText(fmt::format("{}/{}", profile->diceRollRemain, data->maxDice));
    if (Text* t = watchAdsGetDiceRollRemainTxt.Get())
        t->SetText(fmt::format("{}/{}", profile->watchAdsGetDiceRollRemain, data->maxAdsGetDice));
}

void ChristmasEventSpinPanel::StartRechargeCountdown() {
    ChristmasEventProfile* profile = EventProfile();
    const ChristmasEventLuckyRollData* data = RollData();
    ProcessManager* processes = Processes();
    if (!profile || !data || !processes || countdownRunning_) return;
    // A saved rest of the wait is rounded up to whole seconds, so 12.3 becomes 13. Without one the
    // full wait is used, given in minutes: 10 becomes 600 seconds.
    const int wait = profile->timeNextDiceRollRecharge > 0
                         ? static_cast<int>(std::ceil(profile->timeNextDiceRollRecharge))
                         : data->diceRechargeTime * 60;
    // A finished countdown may still be inside its manager's pass: it is kept until the next one ends.
    retired_ = std::move(countDownDiceRecharge);
    countDownDiceRecharge = std::make_unique<UnscaleCountDownProcess>();
    countDownDiceRecharge->SetInfo(wait, 0);
    countDownDiceRecharge->TimeUpdateCallback.Add(this, [this](int current) { OnRechargeTick(current); });
    countDownDiceRecharge->TerminateCallback.Add(this, [this] { OnRechargeEnd(); });
    // Set before the first OnRechargeTick, which ignores calls while no countdown runs. That
    // direct call fills the label at once instead of waiting for the process to report.
    countdownRunning_ = true;
    SetShown(timeRechargeNextDiceRollTxt.Get(), true);
    OnRechargeTick(wait);
    processes->LaunchProcess(countDownDiceRecharge.get());
}

void ChristmasEventSpinPanel::StopRechargeCountdown() {
    if (countdownRunning_ && countDownDiceRecharge) {
        if (ProcessManager* processes = Processes()) processes->CancelProcess(countDownDiceRecharge.get());
    }
    countdownRunning_ = false;
    // Unlike in OnDestroy, no part of the wait is to be carried over, so the saved seconds are
    // cleared.
    if (ChristmasEventProfile* profile = EventProfile()) profile->lastProcessRemainValue = 0;
    SetShown(timeRechargeNextDiceRollTxt.Get(), false);
}

void ChristmasEventSpinPanel::OnRechargeTick(int secondsLeft) {
    if (secondsLeft < 0 || !countdownRunning_) return;
    // Stored with each tick, so the profile holds the current rest of the wait whenever the panel
    // goes away.
    if (ChristmasEventProfile* profile = EventProfile()) profile->lastProcessRemainValue = secondsLeft;
    if (Text* t = timeRechargeNextDiceRollTxt.Get())
        t->SetText(Localization::Get("Event_1DiceIn") + " " + RechargeText(secondsLeft));
}

void ChristmasEventSpinPanel::OnRechargeEnd() {
    if (!countdownRunning_) return;
    // Cleared before ReloadInfos, which can then start the next countdown if the dice are still
    // below the maximum. That start happens inside this process's own callback, which is why
    // retired_ keeps the old process alive.
    countdownRunning_ = false;
    if (EventChristmasManager* manager = Manager()) manager->OnDiceRecharged();
    ReloadInfos();
}

void ChristmasEventSpinPanel::PlaceSanta(int floor) {
    RectTransform* santa = santaTransform.Get();
    if (!santa) return;
    // A jump still running would go on writing the position and carry him off the floor he is set
    // on here.
    Tween::Kill(santa);
    santa->anchoredPosition = FloorPosition(floor);
}

// The facing is held only in the sign of the picture's horizontal scale, so there is no separate
// flag to keep in step.
bool ChristmasEventSpinPanel::IsSantaMirrored() const {
    const Image* sprite = santaRenderer.Get();
    return sprite && sprite->transform().localScale().x < 0.0f;
}

void ChristmasEventSpinPanel::SetSantaMirrored(bool mirrored) {
    Image* sprite = santaRenderer.Get();
    if (!sprite) return;
    Vector3 scale = sprite->transform().localScale();
    // Taking the absolute value first makes repeated calls harmless: 0.8 becomes -0.8 and stays
    // -0.8 when mirrored again.
    scale.x = mirrored ? -std::abs(scale.x) : std::abs(scale.x);
    sprite->transform().SetLocalScale(scale);
}

// Searches by idSlot, so the order of the list does not matter. Null when no floor has that slot.
JumpFloorLuckySpin* ChristmasEventSpinPanel::Floor(int floor) const {
    for (const Ref<JumpFloorLuckySpin>& f : jumpFloorLuckySpins)
        if (f && f->idSlot == floor) return f.Get();
    return nullptr;
}

void ChristmasEventSpinPanel::JumpSanta(int floor) {
    RectTransform* santa = santaTransform.Get();
    if (!santa) return;
    Tween::Kill(santa);
    // The picture faces left; a floor to the right turns him round. Straight up or down he keeps his facing.
    const float across = FloorPosition(floor).x - santa->anchoredPosition.x;
    // PlaceSanta leaves him exactly on a floor's position, so between two floors of the same side
    // column, such as 5 and 6, the difference is 0 and neither test applies.
    if (across > 0.0f) SetSantaMirrored(true);
    if (across < 0.0f) SetSantaMirrored(false);
    // A jump in an arc over the board, a parabola in time.
    const Vector2 to = FloorPosition(floor);
    // SANTA_SPEED is a duration in seconds here, the same one SantaMove waits before it calls
    // PlaceSanta. The target set below is what lets Tween::Kill find this jump by Santa's
    // transform.
    motion::Jump(
        [santa] {
            return Vector3{santa->anchoredPosition.x, santa->anchoredPosition.y, 0};
        },
        [santa](Vector3 v) {
            santa->anchoredPosition = {v.x, v.y};
        },
        {to.x, to.y, 0}, {0, JUMP_POWER * BOARD_UNIT, 0}, 1, SANTA_SPEED)
        .SetEase(Ease::Linear)
        .SetTarget(santa)
        .SetUpdate(true)
        .SetLink(LifeToken());
}

// Keeps the flag and the two buttons in step: while Santa moves the player can neither roll again
// nor use the close button.
void ChristmasEventSpinPanel::SetMovingLock(bool moving) {
    moving_ = moving;
    if (Button* roll = diceRollBtn.Get()) roll->SetInteractable(!moving);
    if (Button* close = closeBtn.Get()) close->SetInteractable(!moving);
}

void ChristmasEventSpinPanel::OnDiceRollClick() {
    EventChristmasManager* manager = Manager();
    ChristmasEventProfile* profile = EventProfile();
    if (moving_ || !manager || !profile) return;
    // The board must be filled before it is copied, or the old board kept for display would be
    // empty.
    if (profile->currentLuckySpinItems.empty()) manager->RefreshLuckySpinItem();
    // The roll is settled at once (the die spent, Santa's floor and the reward saved together); the board
    // the player sees stays until Santa passes the start on screen.
    std::vector<ItemLuckySpinChristmasProfile> before = profile->currentLuckySpinItems;
    std::optional<EventChristmasManager::RollResult> result = manager->Roll();
    // Without a result nothing has been locked or replaced yet, so the panel simply stays as it
    // is.
    if (!result) return;
    // Set together with the lock before ReloadInfos, so that redraw updates the dice count but
    // keeps the old board and leaves Santa standing where he is.
    shownBoard_ = std::move(before);
    SetMovingLock(true);
    TrackingManager::TrackEvent(EventChristmasManager::ROLL_EVENT);
    ReloadInfos();
    moveRoutine_ = StartCoroutine(SantaMove(*result));
}

// The result is taken by value, so the coroutine has its own copy that lasts through all the
// waits.
Coroutine ChristmasEventSpinPanel::SantaMove(EventChristmasManager::RollResult result) {
    if (Text* face = diceFaceTxt.Get()) face->SetText("?");
    co_await WaitForSecondsRealtime{DICE_ROLL_SECONDS};
    // The list holds one floor for each step, so its length is the number thrown: floors 15, 0, 1
    // and 2 show a 4.
    if (Text* face = diceFaceTxt.Get()) face->SetText(std::to_string(result.landed.size()));
    co_await WaitForSecondsRealtime{WAIT_BEFORE_MOVE_SECONDS};
    for (int floor : result.landed) {
        JumpSanta(floor);
        // Lets the jump finish before PlaceSanta sets the exact floor and the landing dip starts.
        co_await WaitForSecondsRealtime{SANTA_SPEED};
        PlaceSanta(floor);
        if (JumpFloorLuckySpin* landed = Floor(floor)) landed->Dip();
        // The new board appears the moment Santa lands on the start. With floors 15, 0, 1 and 2
        // that is after the second step, and the last two are walked on the new board.
        if (floor == 0 && result.newBoardDrawn) {
            shownBoard_.reset();
            SetInfosFloor();
        }
    }
    // Covers the moves that drew no new board; after a swap in the loop the copy is already gone
    // and this changes nothing.
    shownBoard_.reset();
    SetInfosFloor();
    if (result.grantedRowId) ShowReward(*result.grantedRowId);
    // Unlocked before ReloadInfos, so that Santa is set on the profile's floor and not only on the
    // last one played.
    SetMovingLock(false);
    ReloadInfos();
    // The label's time runs after the unlocking, so it does not hold up the next roll.
    if (result.grantedRowId) {
        co_await WaitForSecondsRealtime{REWARD_LABEL_SECONDS};
        SetShown(groupRewardInfos.Get(), false);
    }
}

// Display only, since the reward was already given by Roll. A shard's icon needs the pet or weapon
// stored in the profile for this row.
void ChristmasEventSpinPanel::ShowReward(int rowId) {
    const ChristmasEventLuckyRollData* data = RollData();
    const ChristmasEventProfile* profile = EventProfile();
    if (!data || !profile) return;
    const ItemLuckyRollEventChristmasSingleData& row = data->GetItemById(rowId);
    if (Text* t = rewardValueTxt.Get()) t->SetText("+" + std::to_string(row.quantity));
    if (Image* icon = rewardIcon.Get()) {
        if (const std::string* s = RewardIcon(row.itemType, profile->GetItemInLuckySpinSupId(rowId))) icon->sprite = *s;
    }
    SetShown(groupRewardInfos.Get(), true);
}

void ChristmasEventSpinPanel::OnWatchAdsGetDiceRollClick() {
    const ChristmasEventProfile* profile = EventProfile();
    if (!profile || profile->watchAdsGetDiceRollRemain <= 0) return;
    // The panel may be gone when the video ends. The dice are granted through the manager either
    // way, and only the redraw depends on the panel.
    Ref<ChristmasEventSpinPanel> self(this);
    AdRequests::ShowRewardedVideo(
        [self] {
            EventChristmasManager* manager = Manager();
            // A refused grant is neither tracked as a completed reward nor redrawn.
            if (!manager || !manager->GrantAdsDice()) return;
            AdRequests::TrackRewardComplete(EventChristmasManager::DICE_PLACEMENT);
            if (self) self->ReloadInfos();
        },
        [] {}, EventChristmasManager::DICE_PLACEMENT);
}

// ---- ChristmasEventShopItem ----

const Color ChristmasEventShopItem::PRICE_AFFORDABLE = Color::white();
const Color ChristmasEventShopItem::PRICE_TOO_HIGH = Color(1, 0, 0, 1);

void ChristmasEventShopItem::SetInfosAndShow(int idItem, bool isAlreadyBuy, int supId, std::function<void()> action,
                                             int idNoti) {
    // Despite its name, idNoti is the entry's place on the shop board. BuyShopItem and
    // UpdateLostSupIdShopItem take this index, while idItem selects the row in the shop table.
    index_ = idNoti;
    bought_ = isAlreadyBuy;
    thisAction = std::move(action);
    const EventChristmasShopData* data = ShopData();
    ChristmasEventProfile* profile = EventProfile();
    const ItemShopEventChristmasSingleData* row = data ? data->GetItemById(idItem) : nullptr;
    if (!row || !profile) {
        Log::Errorf("ChristmasEventShopItem: no shop row {}; the cell is hidden", idItem);
        gameObject()->SetActive(false);
        return;
    }
    // The drawn pet or weapon is written to the profile, so later redraws show the same one and
    // BuyThisItem can name it in the reward.
    if ((row->itemType == ItemType::PetShard || row->itemType == ItemType::WeaponShard) && supId < 0) {
        supId = EventChristmasManager::DrawShardOwner(row->itemType, row->Tier);
        profile->UpdateLostSupIdShopItem(index_, supId);
    }
    if (Image* icon = itemIcon.Get()) {
        if (const std::string* s = RewardIcon(row->itemType, supId)) icon->sprite = *s;
    }
    if (const SpriteCollection* sprites = GameManager::Data<SpriteCollection>(); sprites && itemMainBorder) {
        if (const std::string* s = sprites->GetItemShopChristmasEventMainBorder(static_cast<int>(row->Tier)))
            itemMainBorder->sprite = *s;
    }
    // The texts below are filled in any case; without a discount their groups are merely hidden.
    const bool discounted = row->discount > 0;
    SetShown(discountGroup.Get(), discounted);
    SetShown(groupDiscountNumber.Get(), discounted);
    if (Text* t = discountValueTxt.Get()) t->SetText(std::to_string(row->discount) + "%");
    if (Text* t = discountNumberTxt.Get()) t->SetText(std::to_string(row->price));
    // Kept in the cell because CheckBuyAble needs it again whenever the number of socks changes.
    finalPrice = row->FinalPrice();
    if (Text* t = priceTxt.Get()) {
        t->SetText(std::to_string(finalPrice));
        t->color = profile->ConsumeAbleSock(finalPrice) ? PRICE_AFFORDABLE : PRICE_TOO_HIGH;
    }
    if (Text* t = numberItemTxt.Get()) t->SetText(std::to_string(row->quantity));
    SetShown(alreadyBuyGroup.Get(), isAlreadyBuy);
    SetShown(buyBtn.Get(), !isAlreadyBuy);
    gameObject()->SetActive(true);
    // Comes last, as it reads the bought flag and the final price set above.
    CheckBuyAble();
}

void ChristmasEventShopItem::CheckBuyAble() {
    const ChristmasEventProfile* profile = EventProfile();
    SetShown(notiBuyAble.Get(), profile && !bought_ && profile->ConsumeAbleSock(finalPrice));
}

void ChristmasEventShopItem::BuyThisItem() {
    EventChristmasManager* manager = Manager();
    ChristmasEventProfile* profile = EventProfile();
    const EventChristmasShopData* data = ShopData();
    if (!manager || !profile || !data || bought_) return;
    // The manager decides and carries out the purchase. A lack of socks is explained to the
    // player, and the remaining refusals leave the cell unchanged without a message.
    switch (manager->BuyShopItem(index_)) {
        case EventChristmasManager::BuyResult::NotEnoughSock:
            ScreenHooks::ShowTooltipWord("Tooltip_NotEnoughSock");
            return;
        case EventChristmasManager::BuyResult::Bought:
            break;
        default:
            return;
    }
    // Read again from the profile by index, because the cell itself does not keep the row or the
    // pet or weapon.
    const ItemShopEventChristmasProfile& entry = profile->currentItemsOnBoard[static_cast<size_t>(index_)];
    if (const ItemShopEventChristmasSingleData* row = data->GetItemById(entry.id)) {
        const bool shard = row->itemType == ItemType::PetShard || row->itemType == ItemType::WeaponShard;
        if (ShowRewardedPanel* rewards = ShowRewardedPanel::Find())
            rewards->SetInfosAndShow(
                ItemData(shard ? entry.supId : 0, row->itemType, BigInteger(row->quantity), row->Tier), 0.0f);
    }
    // Marked at once, so another press is turned away by the check at the top.
    bought_ = true;
    SetShown(alreadyBuyGroup.Get(), true);
    SetShown(buyBtn.Get(), false);
    SetShown(notiBuyAble.Get(), false);
    if (thisAction) thisAction();
}

// ---- ChristmasEventShopPanel ----

std::string ChristmasEventShopPanel::RefreshText(int seconds) {
    // A negative value shows as 00:00:00 and 3725 as 01:02:05. Hours do not turn into days, so
    // 90000 shows as 25:00:00.
    seconds = std::max(0, seconds);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void ChristmasEventShopPanel::OnDestroy() {
    if (countdownRunning_ && countdownEventDurationProcess) {
        if (ProcessManager* processes = Processes()) processes->CancelProcess(countdownEventDurationProcess.get());
    }
    countdownRunning_ = false;
}

// Runs from the first ReloadInfos. The countdown is needed at that point only if the free
// refreshes were already used up; otherwise RefreshItemInShop starts it with the last one.
void ChristmasEventShopPanel::SetUpOnce() {
    if (setUp_) return;
    setUp_ = true;
    const ChristmasEventProfile* profile = EventProfile();
    if (profile && profile->freeRefreshShopTodayRemain <= 0) StartRefreshCountdown();
}

void ChristmasEventShopPanel::SetInfosAndShow() {
    ReloadInfos();
    Show();
}

void ChristmasEventShopPanel::ReloadInfos() {
    SetUpOnce();
    EventChristmasManager* manager = Manager();
    ChristmasEventProfile* profile = EventProfile();
    if (!manager || !profile) return;
    if (profile->currentItemsOnBoard.empty()) manager->RefreshShopItem();
    if (profile->currentItemsOnBoard.size() > listItems.size())
        Log::Warningf("ChristmasEventShopPanel: the board holds {} items and the shop {} cells; the rest are not shown",
                      profile->currentItemsOnBoard.size(), listItems.size());
    Ref<ChristmasEventShopPanel> self(this);
    for (size_t i = 0; i < listItems.size(); ++i) {
        ChristmasEventShopItem* cell = listItems[i].Get();
        if (!cell) continue;
        // Cells beyond the end of the board are hidden, since they may still show an entry from an
        // earlier, longer board.
        if (i >= profile->currentItemsOnBoard.size()) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        const ItemShopEventChristmasProfile& entry = profile->currentItemsOnBoard[i];
        cell->SetInfosAndShow(
            entry.id, entry.alreadyBuy, entry.supId,
            [self] {
                if (self) self->ReloadInfos();
            },
            static_cast<int>(i));
    }
    // The free button and the advertisement button exclude each other. The time to the next
    // refresh is shown only beside the advertisement button.
    const bool freeLeft = profile->freeRefreshShopTodayRemain > 0;
    SetShown(btnRefreshFree.Get(), freeLeft);
    SetShown(btnRefreshAds.Get(), !freeLeft);
    SetShown(txtDuration.Get(), !freeLeft);
    SetShown(notiFreeRefresh.Get(), freeLeft);
}

void ChristmasEventShopPanel::CheckBuyAble() {
    // Hidden cells are skipped; they have no entry whose price could be checked.
    for (const Ref<ChristmasEventShopItem>& cell : listItems)
        if (cell && cell->gameObject()->activeSelf()) cell->CheckBuyAble();
}

void ChristmasEventShopPanel::RefreshItemInShop() {
    EventChristmasManager* manager = Manager();
    ChristmasEventProfile* profile = EventProfile();
    if (!manager || !profile) return;
    if (profile->freeRefreshShopTodayRemain > 0) {
        profile->UseFreeRefresh();
        manager->RefreshShopItem();
        // Using the last free refresh starts the wait for the next one. This comes before the
        // redraw, which shows the countdown text from then on.
        if (profile->freeRefreshShopTodayRemain <= 0) StartRefreshCountdown();
        ReloadInfos();
        return;
    }
    // As with the dice, the new stock is drawn through the manager even if the panel has gone; the
    // reference guards only the redraw.
    Ref<ChristmasEventShopPanel> self(this);
    AdRequests::ShowRewardedVideo(
        [self] {
            EventChristmasManager* m = Manager();
            if (!m) return;
            m->RefreshShopItem();
            AdRequests::TrackRewardComplete(EventChristmasManager::SHOP_REFRESH_PLACEMENT);
            if (self) self->ReloadInfos();
        },
        [] {}, EventChristmasManager::SHOP_REFRESH_PLACEMENT);
}

void ChristmasEventShopPanel::StartRefreshCountdown() {
    EventChristmasManager* manager = Manager();
    ProcessManager* processes = Processes();
    if (!manager || !processes || countdownRunning_) return;
    // A start of 0 or less still takes one second.
    const int start = std::max(1, manager->SecondsToNextShopRefresh(QX_DateTime::Now()));
    // As in the spin panel, the earlier process is held until the next start and not destroyed
    // here.
    retired_ = std::move(countdownEventDurationProcess);
    countdownEventDurationProcess = std::make_unique<UnscaleCountDownProcess>();
    countdownEventDurationProcess->SetInfo(start, 0);
    countdownEventDurationProcess->TimeUpdateCallback.Add(this, [this](int current) {
        if (current < 0) return;
        if (Text* t = txtDuration.Get()) t->SetText(Localization::Get("Text_RefreshIn") + " " + RefreshText(current));
    });
    countdownEventDurationProcess->TerminateCallback.Add(this, [this] {
        if (!countdownRunning_) return;
        // Cleared before the redraw, so that a later use of the last free refresh can start a new
        // countdown.
        countdownRunning_ = false;
        if (EventChristmasManager* m = Manager()) m->AutoRefreshShopItem(QX_DateTime::Now());
        ReloadInfos();
    });
    countdownRunning_ = true;
    // Fills the label straight away, as the process has not reported a time yet.
    if (Text* t = txtDuration.Get()) t->SetText(Localization::Get("Text_RefreshIn") + " " + RefreshText(start));
    processes->LaunchProcess(countdownEventDurationProcess.get());
}

// ---- ChristmasEventMainPanel ----

std::string ChristmasEventMainPanel::TimeRemainingText(double seconds) {
    // Fractions and minutes are cut off, not rounded: 100000 seconds give 1d 3h, and 3599 give 0d
    // 0h. A negative time counts as 0.
    const int64_t total = std::max<int64_t>(0, static_cast<int64_t>(seconds));
    return fmt::format("{} {}d {}h", Localization::Get("Text_EndIn"), total / 86400, total / 3600 % 24);
}

void ChristmasEventMainPanel::Start() {
    BaseUI::Start();
    // The flag keeps the listener from being added twice and tells OnDestroy whether there is one
    // to remove.
    if (!listening_) {
        EventManager::Instance().AddListener(this, &ChristmasEventMainPanel::OnSockChange);
        listening_ = true;
    }
    SetShown(grayBar.Get(), false);
}

void ChristmasEventMainPanel::OnDestroy() {
    // The event manager must not go on calling a panel that no longer exists.
    if (listening_) EventManager::Instance().RemoveListener(this, &ChristmasEventMainPanel::OnSockChange);
    listening_ = false;
}

void ChristmasEventMainPanel::OnSockChange(SockChangeEvent&) {
    ReloadSockCurrency();
    // A change in socks also changes what can be afforded, so the shop's marks are brought up to
    // date without a full redraw.
    if (ChristmasEventShopPanel* shop = shopPanel.Get()) shop->CheckBuyAble();
}

void ChristmasEventMainPanel::ReloadSockCurrency() {
    const ChristmasEventProfile* profile = EventProfile();
    if (Text* t = sockCurrencyTxt.Get()) t->SetText(std::to_string(profile ? profile->sock : 0));
}

// Each opening starts on the spin tab, whichever tab was open last. The remaining time is written
// once here.
void ChristmasEventMainPanel::OpenEventPanel() {
    OpenSpinPanel();
    const ChristmasEventProfile* profile = EventProfile();
    if (Text* t = eventTimeRemainingTxt.Get())
        t->SetText(TimeRemainingText(profile ? profile->thisEventTimeRemaining : 0));
    ReloadSockCurrency();
    Show();
}

void ChristmasEventMainPanel::SelectTab(bool spin) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    const auto tabSprite = [&](bool selected) -> const std::string* {
        if (!sprites) return nullptr;
        // Sprite 0 is for the selected tab and sprite 1 for the other. If the list is too short
        // the tab keeps its sprite and only the colour tells them apart.
        const size_t i = selected ? 0 : 1;
        return i < sprites->tabBtnStatus.size() ? &sprites->tabBtnStatus[i] : nullptr;
    };
    const Color selected(0.85f, 0.25f, 0.3f, 1);
    const Color unselected(0.4f, 0.4f, 0.45f, 1);
    if (Image* img = btnTabSpinImg.Get()) {
        if (const std::string* s = tabSprite(spin)) img->sprite = *s;
        img->color = spin ? selected : unselected;
    }
    if (Image* img = btnTabShopImg.Get()) {
        if (const std::string* s = tabSprite(!spin)) img->sprite = *s;
        img->color = spin ? unselected : selected;
    }
    SetShown(grayBar.Get(), !spin);
}

void ChristmasEventMainPanel::OpenSpinPanel() {
    SelectTab(true);
    if (ChristmasEventSpinPanel* spin = spinPanel.Get()) spin->SetInfosAndShow();
    if (ChristmasEventShopPanel* shop = shopPanel.Get()) shop->Hide();
}

void ChristmasEventMainPanel::OpenShopPanel() {
    SelectTab(false);
    if (ChristmasEventShopPanel* shop = shopPanel.Get()) shop->SetInfosAndShow();
    if (ChristmasEventSpinPanel* spin = spinPanel.Get()) spin->Hide();
}

void ChristmasEventMainPanel::CloseThisPanel() {
    if (ChristmasEventShopPanel* shop = shopPanel.Get()) shop->Hide();
    if (ChristmasEventSpinPanel* spin = spinPanel.Get()) {
        // Settles a running move before hiding, so the next opening finds neither the old board
        // nor locked buttons.
        spin->FinishMove();
        spin->Hide();
    }
    Hide();
}

// While the event covers the screen the game behind it is not drawn. Whatever is switched off here
// has to be switched on again in OnOutAnimationStart.
void ChristmasEventMainPanel::OnInAnimationStart() {
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(false);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(false);
}

// Runs as the closing animation begins, not when it ends, so the game is already visible behind
// the leaving panel.
void ChristmasEventMainPanel::OnOutAnimationStart() {
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(true);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(true);
}

}  // namespace rh
