/*
 * Drives the summon page's two pop-ups. The advertisement pop-up is filled by SetInfos, which
 * stores the item count and a reload callback; OnWatchClicked later uses both once the video has
 * been watched. The rates pop-up keeps a browsed level of its own, starting at the player's summon
 * level, and each step copies that level's rates from the table and rewrites the cells. Browsing
 * leaves the saved profile unchanged.
 */
#include "progression/SummonInfoPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/ClickBinding.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonKinds.h"
#include "services/TrackingExtension.h"
#include "shell/AdRequests.h"

namespace rh {

namespace {
void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void InfosSummonAdsPanelBase::Awake() {
    BaseUI::Awake();
    BindClick(watchBtn.Get(), static_cast<InfosSummonAdsPanelBase*>(this), &InfosSummonAdsPanelBase::OnWatchClicked);
    BindClick(closeBtn.Get(), static_cast<InfosSummonAdsPanelBase*>(this),
              &InfosSummonAdsPanelBase::CloseSummonAdsInfos);
}

// Fills the texts and shows the pop-up. With the table's default values the cap is 5 + 10 = 15: a
// count of 5 reads "x5", "(Up to 15)" and next "x6", while 15 reads "x15" with the suffix for the
// maximum. Without a table the count serves as its own cap, so it reads as the maximum.
void InfosSummonAdsPanelBase::SetInfos(int tempTimeSummonAdsToday, int tempNumberSummonAds,
                                       std::function<void()> reload) {
    timeSummonAdsToday = tempTimeSummonAdsToday;
    numberSummonAds = tempNumberSummonAds;
    reloadAction = std::move(reload);
    const SummonTableData* table = summon_kind::Table(Kind());
    const int cap = table ? table->AdsSummonNumberMax() : numberSummonAds;
    const int n = numberSummonAds;
    SetText(adSumInfosPreviousSummonNumberTxt, "x" + std::to_string(n));
    SetText(adSumMaxSummonNumberTxt, "(Up to " + std::to_string(cap) + ")");
    SetText(adSumInfosNextSummonNumberTxt,
            n >= cap ? "x" + std::to_string(n) + MaxSuffix() : "x" + std::to_string(n + 1));
    const bool showNext = n < NEXT_NUMBER_SHOWN_BELOW;
    if (Text* t = adSumInfosNextSummonNumberTxt.Get()) t->gameObject()->SetActive(showNext);
    if (GameObject* title = adSumInfosNextSummonNumberTitle.Get()) title->SetActive(showNext);
    Show();
}

void InfosSummonAdsPanelBase::OnWatchClicked() {
    const SummonItemType kind = Kind();
    SummonProfileBase* profile = summon_kind::Profile(kind);
    // The button only opens this pop-up while summons are left; a second tap after the last one must not
    // summon past the daily limit.
    if (!profile || !profile->HasSummonAdsTime()) {
        Log::Warningf("{} advertisement summon: none left today", EnumName(kind));
        Hide();
        return;
    }
    Ref<InfosSummonAdsPanelBase> self(this);
    // Copied at the tap, so the summon gives the number shown then, even if SetInfos changes the
    // field while the video plays.
    const int count = numberSummonAds;
    AdRequests::ShowRewardedVideo(
        [self, kind, count] {
            // The video may outlast the panel, so the callback holds a Ref and tests it, and looks
            // the profile up again instead of keeping the pointer from the tap.
            SummonProfileBase* watched = summon_kind::Profile(kind);
            if (!self || !watched) return;
            summon_kind::Summon(kind, count, self->resultPanel.Get(), self->newItemUnlockedPanel.Get());
            watched->AddSummonAdsTime();
            watched->ConsumeSummonAdsTimeRemainToday();
            // This runs after both counts have changed, so the caller's refresh sees the new
            // values, and before Hide, because OnOutAnimationStart clears the callback.
            if (self->reloadAction) self->reloadAction();
            self->Hide();
            summon_kind::TrackSummon(kind, "buy_ads", count);
            TrackingExtension::TrackRewardComplete(summon_kind::AdPosition(kind));
        },
        [] {}, std::string());
}

void InfosLevelSummonInShopPanel::Awake() {
    BaseUI::Awake();
    BindClick(nextBtn.Get(), this, &InfosLevelSummonInShopPanel::ShowSummonNextLevelInfos);
    BindClick(previousBtn.Get(), this, &InfosLevelSummonInShopPanel::ShowSummonPreviousLevelInfos);
    BindClick(closeBtn.Get(), this, &InfosLevelSummonInShopPanel::CloseThisPanel);
}

// The kind is stored first because the browsing methods look up their table by it. Without a
// profile, browsing starts at level 1.
void InfosLevelSummonInShopPanel::SetInfos(SummonItemType type) {
    currentRateSummonItemType = type;
    const SummonProfileBase* profile = summon_kind::Profile(type);
    tempLevelInLevelSummonInfos = profile ? profile->SummonLevel() : 1;
    SetText(levelOfRarityRateTxt, "Level " + std::to_string(tempLevelInLevelSummonInfos));
    ShowSummonCurrentLevelInfos();
    Show();
}

void InfosLevelSummonInShopPanel::ShowSummonNextLevelInfos() {
    const SummonTableData* table = summon_kind::Table(currentRateSummonItemType);
    // The highest level is the number of entries: with ten, level 10 is the last that can be
    // reached by stepping forward.
    if (!table || tempLevelInLevelSummonInfos >= table->GetMaxLevel()) return;
    ++tempLevelInLevelSummonInfos;
    ShowSummonCurrentLevelInfos();
}

void InfosLevelSummonInShopPanel::ShowSummonPreviousLevelInfos() {
    // Level 1 reads key 0, the lowest key in the table, so stepping back ends there.
    if (tempLevelInLevelSummonInfos <= 1) return;
    --tempLevelInLevelSummonInfos;
    ShowSummonCurrentLevelInfos();
}

void InfosLevelSummonInShopPanel::ShowSummonCurrentLevelInfos() {
    const SummonTableData* table = summon_kind::Table(currentRateSummonItemType);
    tempListRarityRate = table ? table->RatesAt(tempLevelInLevelSummonInfos) : std::vector<ItemTierRate>{};
    ApplyNewInfos();
}

// Cell i shows the i-th rate of the level, matched by position and not by rarity, so the cells
// must be in the order of the sheet's rows. Cells beyond the list read "0%". The weight is printed
// as it stands, so it is a true percentage only where a level's weights add up to 100, such as 60,
// 30 and 10.
void InfosLevelSummonInShopPanel::ApplyNewInfos() {
    for (size_t i = 0; i < listGroupRarityRateSummon.size(); ++i) {
        GroupRarityRateSummonInShop* cell = listGroupRarityRateSummon[i].Get();
        if (!cell) continue;
        SetText(cell->summonRateText,
                i < tempListRarityRate.size() ? std::to_string(tempListRarityRate[i].rate) + "%" : std::string("0%"));
    }
    SetText(levelOfRarityRateTxt, "Level " + std::to_string(tempLevelInLevelSummonInfos));
}

}  // namespace rh
