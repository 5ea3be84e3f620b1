/*
 * Draws one reward row: SetInfo keeps a copy of the reward, then sets its picture and amount text,
 * skipping a widget that is not set. QuantityText turns the kind and number into words, and a
 * language change runs SetInfo again on the kept copy. The membership row overrides SetInfo with
 * its own amount rules, and because the call is virtual the inherited language handler redraws it
 * by those rules.
 */
#include "liveops/shop/PackageRewardItem.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "framework/events/EventManager.h"
#include "shell/LanguagePanel.h"

namespace rh {

namespace {

// The word of a reward kind whose amount needs words to be understood; none for a plain amount.
const char* WordOf(ItemType type) {
    switch (type) {
        case ItemType::NoAds:
            return "PackageItem_NoAds";
        case ItemType::ZombieDNABonus:
            return "PackageItem_ZCDNABonus";
        case ItemType::CaptureEnergyMax:
            return "PackageItem_ZCEnergyMax";
        case ItemType::TrafficEscapeEnergyMax:
            return "PackageItem_TEEnergyMax";
        case ItemType::ChipBonus:
            return "PackageItem_TEChipBonus";
        case ItemType::CoreBonusLevel:
            return "PackageItem_CoreLevelBonus";
        case ItemType::ExtraFuel:
            return "PackageItem_ExtraFuel";
        case ItemType::IdleRewardBonus:
            return "PackageItem_IdleRewardBonus";
        case ItemType::AutoBooster:
            return "PackageItem_AutoBooster";
        case ItemType::AutoBoosterLevelUp:
            return "PackageItem_AutoBoosterLevelUp";
        default:
            return nullptr;
    }
}

// Every "{0}" of a format becomes the number.
std::string Fill(std::string format, int number) {
    const std::string mark = "{0}";
    const std::string value = std::to_string(number);
    // The search resumes behind the number just written, so inserted text is not scanned again.
    // With 20, "+{0}% ({0})" becomes "+20% (20)"; a format without the mark comes back unchanged.
    for (size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + value.size()))
        format.replace(at, mark.size(), value);
    return format;
}

}  // namespace

std::string PackageRewardItem::QuantityText(const RewardItemData& reward) {
    // A train head is tested first because it shows a rarity word and its quantity is not used at
    // all.
    if (reward.RewardType == ItemType::TrainHead) return Localization::Get("Rarity_Legend");
    if (const char* word = WordOf(reward.RewardType)) return Fill(Localization::Get(word), reward.RewardQuantity);
    return std::to_string(reward.RewardQuantity);
}

void PackageRewardItem::Awake() {
    EventManager::Instance().AddListener(this, &PackageRewardItem::OnLanguageChanged);
}

void PackageRewardItem::OnDestroy() {
    // Must name the same object and method as in Awake, or the event manager would keep calling a
    // destroyed row.
    EventManager::Instance().RemoveListener(this, &PackageRewardItem::OnLanguageChanged);
}

void PackageRewardItem::OnLanguageChanged(LanguageChangeEvent&) {
    // A row not yet filled has nothing to translate. Here SetInfo receives the row's own data, so
    // its copy is a self-assignment.
    if (hasData) SetInfo(data);
}

void PackageRewardItem::SetInfo(const RewardItemData& reward) {
    data = reward;
    hasData = true;
    if (Image* i = icon.Get()) i->sprite = reward.Icon;
    if (Text* t = rewardQuantityTxt.Get()) {
        // White is set explicitly because a row can be filled again: one that held a train head
        // would otherwise keep that colour.
        t->color = reward.RewardType == ItemType::TrainHead ? TRAIN_HEAD_COLOR : Color::white();
        t->SetText(QuantityText(reward));
    }
}

void MembershipPackageRewardItem::SetInfo(const RewardItemData& reward) {
    data = reward;
    hasData = true;
    if (Image* i = icon.Get()) i->sprite = reward.Icon;
    Text* t = rewardQuantityTxt.Get();
    if (!t) return;
    // Gold counts hours, so 8 reads "8h". Other kinds get an empty text, which also clears what an
    // earlier reward left.
    if (reward.RewardType == ItemType::Gold) {
        t->SetText(std::to_string(reward.RewardQuantity) + "h");
    } else if (reward.RewardType == ItemType::Diamond) {
        t->SetText(std::to_string(reward.RewardQuantity));
    } else {
        t->SetText("");
    }
}

void MembershipPackageRewardItem::SetRewardTitle(const std::string& title) {
    if (Text* t = textRewardTitle.Get()) t->SetText(title);
}

void MembershipPackageRewardItem::SetRewardDesc(const std::string& description) {
    if (Text* t = textRewardDesc.Get()) t->SetText(description);
}

void MembershipPackageRewardItem::SetNotifyClaimableRewardVisibility(bool visible) {
    if (GameObject* dot = notifyClaimableReward.Get()) dot->SetActive(visible);
}

void MembershipPackageRewardItem::SetInfo(const std::string& title, const std::string& description, bool claimable) {
    SetRewardTitle(title);
    SetRewardDesc(description);
    SetNotifyClaimableRewardVisibility(claimable);
}

}  // namespace rh
