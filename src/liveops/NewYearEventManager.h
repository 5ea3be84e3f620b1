#pragma once
// The New Year event: a time window read once at start-up that switches on other features (the New Year
// package offer, the event's raid pass, the train-head tab's earlier unlock). It has no screen of its own.
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "shell/IProfile.h"

namespace rh {

class NewYearEventProfile : public IProfile {
public:
    static constexpr const char* NYEV_TODAY_SHOW_OFFER = "NYEV_TODAY_SHOW_OFFER";

    int thisEventDurationRemaining = 0;
    double thisEventTimeRemaining = 0;  // seconds; set only while the event runs
    bool todayShowOffer = false;

    bool isShowEvent() const { return thisEventDurationRemaining > 0; }
    // The offer flag holds for one run: it is written but never read back.
    void Load() override { todayShowOffer = false; }
    void Save() override;
};

class NewYearEventManager {
public:
    NewYearEventProfile* profile = nullptr;

    static NewYearEventManager* ExistingInstance();
    void Init();
    void Bind(NewYearEventProfile* eventProfile) { profile = eventProfile; }
    // A last session before today's midnight clears the offer flag.
    void ReloadTime(const std::optional<DateTime>& lastSessionEnd, const DateTime& now);
    void ReloadTimeEvent(const std::string& endText, const DateTime& now);
    bool IsShowEvent() const { return profile && profile->isShowEvent(); }
};

}  // namespace rh
