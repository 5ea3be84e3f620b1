/*
 * Fills one booster row from a data snapshot and then keeps it current from countdown events.
 * SetInfos writes the whole row; while listening, OnUpdateCountDown rewrites just the time and, at
 * the end, the buttons. Both take a different branch when the profile has the automatic booster,
 * where the progress text and slider show the remaining time instead of advertisements. Button
 * clicks go to the booster manager first and then ask the owning panel to refresh its rows.
 */
#include "battle/BoosterItem.h"

#include <string>

#include <fmt/format.h>

#include "battle/BoosterManager.h"
#include "battle/BoosterPanel.h"
#include "battle/BoostersBaseData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "shell/GameManager.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

// Looked up on each use and null when there is no service manager, so callers check the result.
BoosterManager* Boosters() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->BoosterManager.get() : nullptr;
}

bool HasAutoBooster() {
    const BoosterManager* boosters = Boosters();
    return boosters && boosters->profile() && boosters->profile()->CheckHasAutoBooster();
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

// Switches the node's whole game object on or off; an unassigned reference is skipped, so a row
// may lack some of its parts.
template <class T>
void SetShown(const Ref<T>& node, bool shown) {
    if (T* n = node.Get()) n->gameObject()->SetActive(shown);
}

}  // namespace

void BoosterItem::Awake() {
    // The listeners hold a Ref and test it before use, so a click that arrives after the row is
    // gone does nothing.
    Ref<BoosterItem> self(this);
    if (Button* b = activateBtn.Get())
        b->onClick.AddListener([self] {
            if (self) self->ActivateThisBooster();
        });
    if (Button* b = noAsdActivateBtn.Get())
        b->onClick.AddListener([self] {
            if (self) self->ActiveThisBoosterNoAds();
        });
}

void BoosterItem::OnDestroy() {
    StopListening();
}

int BoosterItem::PackageAutoDuration() const {
    const BoostersBaseData* table = GameManager::Data<BoostersBaseData>();
    const BoosterBaseData* data = table && type != BoosterType::None ? table->GetBoosterData(type) : nullptr;
    return data ? data->packageAutoDuration : 0;
}

void BoosterItem::SetInfos(const BoosterItemData& data) {
    boosterItemData = data;
    if (Text* t = boosterTitle.Get())
        t->SetWordId(data.type == BoosterType::BonusGold ? "Booster_BonusGold" : "Booster_BonusATK");
    SetText(boosterValue, fmt::format("+{}%", data.value));
    SetText(boosterLevel, std::to_string(data.level));
    // Title, value and level are common to both modes and are set above; everything below belongs
    // to the advertisement mode and must not overwrite the automatic one.
    if (HasAutoBooster()) {
        SetInfoAutoBooster(data);
        return;
    }
    const int progress = data.ProgressTowardsLevel();
    // The factor 0.5 goes with two advertisements a level: one watched gives 0.5. It has to change
    // together with ADS_PER_LEVEL.
    if (Slider* s = upgradeProgressSlider.Get()) s->SetValue(static_cast<float>(progress) * 0.5f, false);
    SetText(boosterUpgradeProgress, fmt::format("{}/{}", progress, BoosterProfile::ADS_PER_LEVEL));
    SetText(boosterDurationOffer, ChangeFormatTime(data.durationOffer));
    SetText(boosterDurationOfferNoAds, ChangeFormatTime(data.durationOffer));
    SetText(boosterDurationTotal, ChangeFormatTime(data.durationTotal));
    SetShown(boosterDurationTotal, true);
    const bool running = data.durationTotal > 0;
    SetShown(activateBtn, !running);
    SetShown(alreadyActivateBtn, running);
    SetShown(noAsdActivateBtn,
             data.type == BoosterType::BonusAttack && ScreenHooks::RunningTutorial() == BoosterPanel::TUTORIAL_NAME);
}

// Reuses the progress text and slider for the time left, so the separate total is hidden. With 900
// seconds left of a 3600 second package the slider stands at 0.25; a package of 0 gives an empty
// slider instead of a division by zero.
void BoosterItem::SetInfoAutoBooster(const BoosterItemData& data) {
    SetShown(activateBtn, false);
    SetShown(alreadyActivateBtn, true);
    SetShown(boosterDurationTotal, false);
    SetText(boosterUpgradeProgress, ChangeFormatTime(data.durationTotal));
    const int package = PackageAutoDuration();
    if (Slider* s = upgradeProgressSlider.Get())
        s->SetValue(package > 0 ? data.durationTotal / static_cast<float>(package) : 0.0f, false);
}

void BoosterItem::StartListening() {
    // The flag keeps a second call from registering the row twice, and lets OnDestroy call
    // StopListening whether or not the row was listening.
    if (listening_) return;
    listening_ = true;
    EventManager::Instance().AddListener(this, &BoosterItem::OnUpdateCountDown);
}

void BoosterItem::StopListening() {
    if (!listening_) return;
    listening_ = false;
    EventManager::Instance().RemoveListener(this, &BoosterItem::OnUpdateCountDown);
}

void BoosterItem::OnUpdateCountDown(UpdateCountDownProcess& e) {
    // The event is shared by all boosters, so a row drops ticks meant for another type.
    if (e.BoosterType != type) return;
    boosterItemData.durationTotal = static_cast<float>(e.cdValue);
    // Only the text and slider move here; in automatic mode the buttons stay as SetInfoAutoBooster
    // left them, even at 0, because a renewal follows.
    if (HasAutoBooster()) {
        SetText(boosterUpgradeProgress, ChangeFormatTime(static_cast<float>(e.cdValue)));
        const int package = PackageAutoDuration();
        if (Slider* s = upgradeProgressSlider.Get())
            s->SetValue(package > 0 ? static_cast<float>(e.cdValue) / static_cast<float>(package) : 0.0f, false);
        return;
    }
    SetText(boosterDurationTotal, ChangeFormatTime(static_cast<float>(e.cdValue)));
    // The tick carrying 0 returns the row to idle without waiting for a full SetInfos.
    if (e.cdValue <= 0) {
        SetShown(activateBtn, true);
        SetShown(alreadyActivateBtn, false);
    }
}

void BoosterItem::ActivateThisBooster() {
    BoosterManager* boosters = Boosters();
    if (!boosters) {
        Log::Error("BoosterItem: no booster manager; nothing to activate");
        return;
    }
    // The callback keeps the panel rather than the row, and checks it, because the pop-up may be
    // closed by the time the advertisement ends.
    Ref<BoosterPanel> owner = panel;
    boosters->ActivateBoosterByAds(type, [owner] {
        if (BoosterPanel* p = owner.Get()) p->RefreshRows();
    });
}

void BoosterItem::ActiveThisBoosterNoAds() {
    BoosterManager* boosters = Boosters();
    if (!boosters) {
        Log::Error("BoosterItem: no booster manager; nothing to activate");
        return;
    }
    // Activation comes first so that the refreshed rows read the new remaining time.
    boosters->ActivateBooster(type);
    BoosterPanel* owner = panel.Get();
    if (owner) owner->RefreshRows();
    BoosterPanel::RaiseTutorialTrigger(BoosterPanel::TRIGGER_BUY_BOOSTER);
    // Hidden after the refresh, since SetInfos shows this button for the attack booster as long as
    // the tutorial is running.
    SetShown(noAsdActivateBtn, false);
    if (owner) owner->HoldGameAfterTutorialActivation();
}

}  // namespace rh
