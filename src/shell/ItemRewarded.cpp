/*
 * Builds a reward cell, draws one ItemData in it and grants or multiplies that item. SetInfosItem
 * stores the entry in thisItemInfos, and granting, particles and the multiplied texts read it from
 * there, so it has to run before them. The appear animation and the count-up live in separate
 * handles; each is stopped before a new run and all of them in OnDestroy. Tween callbacks hold
 * Refs and test them before each access, since a tween may still fire when its target is gone.
 */
#include "shell/ItemRewarded.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/EnumNames.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/ChristmasEventProfile.h"
#include "shell/GameManager.h"
#include "shell/PanelNodes.h"
#include "shell/PlayerProfile.h"
#include "shell/RewardParticles.h"
#include "shell/SpriteCollection.h"

namespace rh {

namespace {

const Color VALUE_COLOR = Color::white();
// The count-up tints the amount to this green and, when its steps are over, back to VALUE_COLOR.
const Color BONUS_COLOR{0, 1, 0, 1};
constexpr float BONUS_TEXT_SCALE = 1.4f;
constexpr float BONUS_TINT_SECONDS = 0.1f;

// A missing image or sprite leaves the picture as it is, so a reused cell keeps its earlier
// picture when the collection has none for the new entry.
void SetSprite(Image* image, const std::string* sprite) {
    if (image && sprite) image->sprite = *sprite;
}

}  // namespace

// groupIconShip and chipImgs stay unset in a cell made here, which is why SetInfosItem tests the
// chip group before using it.
ItemRewarded* ItemRewarded::Create(std::string name, RectTransform* parent, Vector2 size) {
    RectTransform* root = PanelNodes::Node(std::move(name), parent, {0.5f, 0.5f}, size);
    auto* cell = root->gameObject()->AddComponent<ItemRewarded>();
    const Vector2 c{0.5f, 0.5f};
    cell->borderItem = PanelNodes::Picture("Border", root, c, size, {}, Color(0.35f, 0.35f, 0.45f, 1));
    cell->iconItem = PanelNodes::Picture("Icon", root, c, size * 0.7f, {0, 12}, Color::white());
    cell->itemValueText = PanelNodes::Label("Value", root, {0.5f, 0}, {size.x, size.y * 0.3f}, {0, 4}, size.y * 0.22f);
    cell->flashFx = PanelNodes::Picture("Flash", root, c, size, {}, Color::white());
    // The pictures take no pointer input, so they do not cover a button that lies behind the cell.
    for (Image* image : {cell->borderItem.Get(), cell->iconItem.Get(), cell->flashFx.Get()})
        image->raycastTarget = false;
    // The appear tween starts from the current scale, so zero here is what makes the first show
    // grow from nothing.
    root->transform().SetLocalScale({0, 0, 0});
    return cell;
}

std::string ItemRewarded::ValueText(const BigInteger& value) {
    // The comparison is strict: 9999 is written in full and 10000 is the first amount that goes to
    // the short form.
    return value > BigInteger(9999) ? NumberConverter::ToStringN0(value, NumberLengthType::Short) : value.ToString();
}

void ItemRewarded::SetValueText(const std::string& text) {
    if (Text* t = itemValueText.Get()) t->SetText(text);
}

// May be called again on the same cell. The scale and the flash animate from their current values,
// so a cell that was already shown needs BackToPrepareToShow first, or it has nothing left to
// animate.
void ItemRewarded::SetInfosItem(const ItemData& itemInfos, float delayShow) {
    thisItemInfos = itemInfos;
    // An earlier sequence would go on writing the same scale and flash alpha as the new one.
    thisItemSequence.Kill();
    Ref<ItemRewarded> self(this);
    Ref<Image> flash = flashFx;
    thisItemSequence = Tween::NewSequence();
    // The steps run one after another, so the flash begins to fade only once the cell has its full
    // size. With a delay of 0.2 s, the scale ends at 0.55 s and the flash at 0.7 s.
    thisItemSequence.AppendInterval(delayShow)
        .Append(Tween::To([self] { return self ? self->transform().localScale() : Vector3{}; },
                          [self](Vector3 s) {
                              if (self) self->transform().SetLocalScale(s);
                          },
                          Vector3{1, 1, 1}, APPEAR_SCALE_SECONDS)
                    .SetEase(Ease::OutBack))
        .Append(Tween::To([flash] { return flash ? flash->color.a : 0.0f; },
                          [flash](float a) {
                              if (flash) flash->color.a = a;
                          },
                          0.0f, FLASH_FADE_SECONDS));
    thisItemSequence.SetUpdate(true).SetLink(LifeToken());

    // The content is filled in at once; delayShow holds back the animation alone.
    const ItemData& e = thisItemInfos;
    std::string text = ValueText(e.value);
    // A chip piece swaps the plain icon for the chip group; each of the two is switched both ways,
    // so a reused cell changes over correctly.
    if (GameObject* chip = groupIconShip.Get()) chip->SetActive(e.type == ItemType::ChipSummon);
    if (Image* icon = iconItem.Get()) icon->gameObject()->SetActive(e.type != ItemType::ChipSummon);

    // Without a manager or a sprite collection the cell still writes its text and leaves its
    // pictures alone.
    const GameManager* gm = GameManager::ExistingInstance();
    const SpriteCollection* sprites = gm ? gm->GetData<SpriteCollection>() : nullptr;
    if (sprites) {
        SetSprite(borderItem.Get(), e.type == ItemType::ChipSummon ? sprites->GetChipPieceBorder(e.tier)
                                                                   : sprites->GetItemBorderSprite(e.tier));
    }
    Image* icon = iconItem.Get();
    // Takes the type as an argument because some kinds borrow another kind's icon, as
    // ZombieDNABonus does with ZombieDNA.
    const auto byType = [&](ItemType type) {
        if (sprites) SetSprite(icon, sprites->GetItemRewardIconSprite(type));
    };
    // Shards and train heads find their icon by id, a core item by tier and most other kinds by
    // type. Bonus kinds also wrap the amount: a ChipBonus of 25 reads "+25%".
    switch (e.type) {
        case ItemType::PetShard:
            if (sprites) SetSprite(icon, sprites->GetPetIconSprite(e.Id));
            break;
        case ItemType::WeaponShard:
            if (sprites) SetSprite(icon, sprites->GetWeaponIconSprite(e.Id));
            break;
        case ItemType::TrainHead:
            if (sprites) SetSprite(icon, sprites->GetTrainHeadIcon(e.Id));
            break;
        case ItemType::NoAds:
            byType(e.type);
            // Replaces the border chosen above, so this kind looks Legendary whatever tier the
            // entry carries.
            if (sprites) SetSprite(borderItem.Get(), sprites->GetItemBorderSprite(ItemTier::Legendary));
            break;
        case ItemType::ZombieDNABonus:
            byType(ItemType::ZombieDNA);
            text = "+" + text + "%";
            break;
        case ItemType::CaptureEnergyMax:
            byType(ItemType::CaptureEnergy);
            text = "Max +" + text;
            break;
        case ItemType::TrafficEscapeEnergyMax:
            byType(e.type);
            text = "Max +" + text;
            break;
        case ItemType::ChipBonus:
        case ItemType::ExtraFuel:
        case ItemType::IdleRewardBonus:
            byType(e.type);
            text = "+" + text + "%";
            break;
        case ItemType::CoreBonusLevel:
            byType(e.type);
            text = "Level +" + text;
            break;
        case ItemType::ChipSummon:
            // The piece's own layout comes with the chip sockets.
            Log::Warningf("ItemRewarded: chip piece {} is shown without its layout", e.Id);
            break;
        case ItemType::CoreItem:
            // A train core: its rarity's icon, and its level.
            if (sprites) SetSprite(icon, sprites->GetIconTrainCoreSprite(static_cast<int>(e.tier), true));
            // The value is a level here, so it is written in full and not through ValueText.
            text = "Lv." + e.value.ToString();
            break;
        case ItemType::CoreExp:
            byType(e.type);
            break;
        case ItemType::Empty:
        case ItemType::MembershipSubscription:
        case ItemType::QuickSweepMission:
            break;
        default:
            byType(e.type);
            break;
    }
    SetValueText(text);
    // An amount of 0 or 1 is hidden, as a single item needs no number. A core item's number is its
    // level, so "Lv.1" stays visible.
    if (Text* t = itemValueText.Get())
        t->gameObject()->SetActive(e.value > BigInteger(1) || e.type == ItemType::CoreItem);
}

// TakeRewardPendingReload sends an accepted kind without a case of its own to its default branch,
// which adds train tickets. A kind added here therefore needs a case there.
bool ItemRewarded::CanTakeReward(ItemType type) {
    return type == ItemType::Gold || type == ItemType::Diamond || type == ItemType::TrainTicket ||
           type == ItemType::EventCoin;
}

// Nothing records that the item was granted, so a second call grants it again. On false nothing
// has been added.
bool ItemRewarded::TakeRewardPendingReload() {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !CanTakeReward(thisItemInfos.type)) {
        Log::Errorf("ItemRewarded: a {} reward cannot be granted by its cell", EnumToString(thisItemInfos.type));
        return false;
    }
    switch (thisItemInfos.type) {
        case ItemType::Gold:
            player->AddGoldWithoutReload(thisItemInfos.value);
            break;
        case ItemType::Diamond:
            player->AddDiamondWithoutReload(thisItemInfos.value);
            break;
        case ItemType::EventCoin: {
            // Event coins are the Christmas event's socks.
            ChristmasEventProfile* christmas = GameManager::Profile<ChristmasEventProfile>();
            if (!christmas) {
                Log::Error("ItemRewarded: no Christmas profile to take the socks");
                return false;
            }
            // The sock count is an int: an amount of 3,000,000,000 is cut to 2,147,483,647 and a
            // negative one becomes 0.
            christmas->AddSock(static_cast<int>(std::clamp<int64_t>(thisItemInfos.value.ToInt64(), 0, INT32_MAX)));
            break;
        }
        // Only TrainTicket gets here, because CanTakeReward has turned away the kinds without a
        // case.
        default:
            player->AddTrainTicket(thisItemInfos.value);
            break;
    }
    return true;
}

void ItemRewarded::ShowTakeThisReward() {
    if (thisItemInfos.type != ItemType::Gold && thisItemInfos.type != ItemType::Diamond) return;
    // A cell without an icon sends the particles from its own rectangle.
    RectTransform* from = iconItem ? iconItem->rectTransform() : GetComponent<RectTransform>();
    RewardParticles::CastToWallet(thisItemInfos.type, from, PARTICLES_PER_TAKE);
}

void ItemRewarded::GetBonusReward(int bonusValue) {
    // Only the part beyond the plain amount: 100 gold at a bonusValue of 3 adds 200 here, and the
    // first 100 has to be granted separately.
    const BigInteger extra = thisItemInfos.value * BigInteger(std::abs(bonusValue - 1));
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) {
        switch (thisItemInfos.type) {
            case ItemType::TrainTicket:
                player->AddTrainTicket(extra);
                break;
            case ItemType::Diamond:
                player->AddDiamondWithoutReload(extra);
                break;
            case ItemType::Gold:
                player->AddGoldWithoutReload(extra);
                break;
            default:
                break;
        }
    }
    ShowAnimationBonusReward(bonusValue);
}

// Changes the text alone and grants nothing; GetBonusReward does the granting before it calls
// this.
void ItemRewarded::ShowAnimationBonusReward(int bonusValue) {
    Text* text = itemValueText.Get();
    if (!text) return;
    const BigInteger value = thisItemInfos.value;
    const BigInteger target = value * BigInteger(bonusValue);
    // A run still in progress is ended first, so that two runs do not write to the same text.
    textScaleTween_.Complete();
    textColorTween_.Complete();
    countUp_.Kill(true);

    Ref<Text> t(text);
    // This builder and tintTo capture just the Ref, by value, because the closing callback copies
    // them and calls them after this function has returned.
    auto scaleTo = [t](float s, float seconds) {
        return Tween::To(
            [t] {
                return t ? t->transform().localScale() : Vector3{1, 1, 1};
            },
            [t](Vector3 v) {
                if (t) t->transform().SetLocalScale(v);
            },
            Vector3{s, s, 1}, seconds);
    };
    auto tintTo = [t](Color c, float seconds) {
        return Tween::To([t] { return t ? t->color : Color::white(); },
                         [t](Color v) {
                             if (t) t->color = v;
                         },
                         c, seconds);
    };
    textScaleTween_ = scaleTo(BONUS_TEXT_SCALE, BONUS_TINT_SECONDS).SetLink(LifeToken());
    textColorTween_ = tintTo(BONUS_COLOR, BONUS_TINT_SECONDS).SetLink(LifeToken());

    // At least one step, since the count divides both the amount and the time below.
    const int steps = std::max(1, timeCastNumber);
    const BigInteger interval = (target - value) / BigInteger(steps);
    countUp_ = Tween::NewSequence();
    for (int i = 0; i < steps; ++i) {
        const BigInteger shown = value + interval * BigInteger(i);
        countUp_.AppendCallback([t, shown] {
            if (t) t->SetText(NumberConverter::ToStringN0(shown, NumberLengthType::Short));
        });
        // The steps share COUNT_UP_SECONDS, so 20 of them last 0.0275 s each and another count
        // does not change the total time.
        countUp_.AppendInterval(COUNT_UP_SECONDS / static_cast<float>(steps));
    }
    Ref<ItemRewarded> self(this);
    // Brings scale and colour back after the last step. The new tweens go into the same handles,
    // so a later run or OnDestroy can still stop them.
    countUp_.AppendCallback([self, scaleTo, tintTo] {
        if (!self) return;
        self->textScaleTween_ = scaleTo(1.0f, BONUS_TINT_SECONDS).SetLink(self->LifeToken());
        self->textColorTween_ = tintTo(VALUE_COLOR, BONUS_TINT_SECONDS).SetLink(self->LifeToken());
    });
    countUp_.SetLink(LifeToken());
}

void ItemRewarded::ShowNormalBonusReward(int bonusValue) {
    // The stored value is not changed, so calling this again with another multiplier starts from
    // the plain amount and does not compound.
    SetValueText(NumberConverter::ToStringN0(thisItemInfos.value * BigInteger(bonusValue), NumberLengthType::Short));
}

void ItemRewarded::BackToPrepareToShow() {
    // Dropped before the two writes below, which its next update would otherwise overwrite.
    thisItemSequence.Kill(false);
    transform().SetLocalScale({0, 0, 0});
    if (Image* flash = flashFx.Get()) flash->color.a = 1.0f;
}

void ItemRewarded::OnDestroy() {
    thisItemSequence.Kill();
    countUp_.Kill();
    textScaleTween_.Kill();
    textColorTween_.Kill();
}

}  // namespace rh
