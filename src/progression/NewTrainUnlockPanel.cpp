/*
 * Fills the pop-up for one train head at a time and works through a queue of further ones. The
 * hook installed in Start leads to EnqueueSetInfoAndShow, which shows the head at once if the
 * pop-up is hidden and queues it otherwise. CloseThisPanel hides the pop-up and passes the oldest
 * queued head to SetInfosAndShow, which returns to CloseThisPanel when the head is unknown, so
 * such an id is skipped and the queue moves on.
 */
#include "progression/NewTrainUnlockPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "framework/utils/EnumNames.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadProfile.h"
#include "shell/GameManager.h"
#include "shell/SpriteCollection.h"

namespace rh {

namespace {

// Gives the colour as # and six hex digits for the rich text tag; alpha is left out. Clamping
// keeps each channel at two digits, as 1.2 would otherwise become 306 and print three. Rounding
// turns 0.5 into 128, printed as 80.
std::string ColourHex(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// Calls SetActive only on a real change, and accepts a reference that is not set.
void Shown(const Ref<GameObject>& go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

void NewTrainUnlockPanel::Awake() {
    BaseUI::Awake();
    queueShowing.clear();
}

void NewTrainUnlockPanel::Start() {
    BaseUI::Start();
    Ref<NewTrainUnlockPanel> self(this);
    // Heads granted by the rules wait their turn rather than replacing the one on screen.
    EquipmentScreenHooks::showNewTrainUnlock = [self](int id, bool isReward) {
        if (self) self->EnqueueSetInfoAndShow(id, isReward);
    };
}

void NewTrainUnlockPanel::OnDestroy() {
    EquipmentScreenHooks::showNewTrainUnlock = nullptr;
}

void NewTrainUnlockPanel::SetInfosAndShow(int id, bool isReward) {
    const TrainHeadProfile* profile = GameManager::Profile<TrainHeadProfile>();
    const TrainHeadInfo* info = profile ? profile->FindTrainHeadInfo(id) : nullptr;
    if (!info || !info->data) {
        Log::Warningf("New train head pop-up: no train head {}", id);
        // This calls SetInfosAndShow again if a head is queued. Each round takes one entry off the
        // queue, so a run of unknown ids comes to an end.
        CloseThisPanel();
        return;
    }
    const TrainHeadSingleData& data = *info->data;
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    const Color tier = sprites ? sprites->GetItemTierColor(data.Rarity) : Color::white();
    Shown(imageOriginalTitle, !isReward);
    Shown(imageFirstTimeIAPTitle, isReward);
    if (trainHeadName) {
        trainHeadName->SetText(Localization::Get(data.Name));
        trainHeadName->color = tier;
    }
    if (trainHeadIcon && sprites) {
        const std::string* icon = sprites->GetTrainHeadIcon(id);
        trainHeadIcon->sprite = icon ? *icon : std::string();
    }
    if (rarityBg) rarityBg->color = tier;
    if (rarityTitle) rarityTitle->SetText(std::string(EnumName(data.Rarity)));
    Shown(uiVFXShinyRarity, data.Rarity == ItemTier::Legendary);
    for (size_t i = 0; i < starRarityList.size(); ++i) {
        // A rarity with the value 1 lights stars 0 and 1, so the lowest value, 0, still shows one
        // star.
        Shown(starRarityList[i], static_cast<int>(data.Rarity) >= static_cast<int>(i));
    }
    if (ownedEffectDetail) {
        // A base value of 10 with an increase of 2 reads as the bonus name and +10%, followed by
        // (+2% Per Level).
        ownedEffectDetail->SetText(
            fmt::format("<color=#12FF00>{0} +{1}%</color>", EnumName(data.BaseBonusType), data.BaseBonusValue) +
            fmt::format(" (<color=#12FF00>+{0}%</color> Per Level)", data.BaseBonusIncreaseByLevelUp));
    }
    const TrainHeadSkillType skill = data.skillData.Skill;
    // A head without a skill hides the whole group, so the skill widgets below need no clearing
    // and may keep an earlier head's content out of sight.
    Shown(groupSkillTrainHead, skill != TrainHeadSkillType::None);
    if (skill != TrainHeadSkillType::None) {
        if (skillTrainHeadIcon && sprites) {
            const std::string* icon = sprites->GetTrainHeadSkillIcon(skill);
            skillTrainHeadIcon->sprite = icon ? *icon : std::string();
        }
        if (skillTrainHeadTitle) {
            skillTrainHeadTitle->SetText(fmt::format("<color={0}>{1}</color>", ColourHex(tier), EnumName(skill)));
        }
        if (skillTrainHeadDes) skillTrainHeadDes->SetText(info->skillInfo.GetDescription());
    }
    Show();
}

void NewTrainUnlockPanel::EnqueueSetInfoAndShow(int id, bool isReward) {
    if (!IsVisible()) {
        SetInfosAndShow(id, isReward);
        return;
    }
    queueShowing.emplace_back(id, isReward);
}

void NewTrainUnlockPanel::CloseThisPanel() {
    // The pop-up may already be hidden here, when a first show failed on an unknown head.
    if (IsVisible()) Hide();
    if (queueShowing.empty()) return;
    // Copies the entry before pop_front destroys it; a reference into the queue would dangle in
    // the call below.
    const auto [id, isReward] = queueShowing.front();
    queueShowing.pop_front();
    SetInfosAndShow(id, isReward);
}

}  // namespace rh
