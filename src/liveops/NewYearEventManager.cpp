/*
 * Works out once, in Init, how long the New Year event still runs, and answers from that figure
 * afterwards. Init binds the profile first, because both reload steps write to it, and then
 * installs the hook through which the equipment screen asks whether the event shows.
 */
#include "liveops/NewYearEventManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/EventChristmasManager.h"
#include "progression/EquipmentScreenHooks.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"

namespace rh {

void NewYearEventProfile::Save() { PlayerStores::Progress().SetInt(NYEV_TODAY_SHOW_OFFER, todayShowOffer ? 1 : 0); }

NewYearEventManager* NewYearEventManager::ExistingInstance() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->NewYearEventManager.get() : nullptr;
}

void NewYearEventManager::Init() {
    Bind(GameManager::Profile<NewYearEventProfile>());
    if (!profile) {
        Log::Error("NewYearEventManager: no event profile; the event stays off");
        return;
    }
    const DateTime now = QX_DateTime::Now();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    ReloadTime(player ? player->lastSessionEndTime : std::nullopt, now);
    const GameConfig* config = GameManager::Data<GameConfig>();
    ReloadTimeEvent(config ? config->timeEndLunarNewYearEvent : std::string(), now);
    // The train-head tab opens earlier while the event shows.
    EquipmentScreenHooks::newYearEventShowing = [] {
        const NewYearEventManager* m = ExistingInstance();
        return m && m->IsShowEvent();
    };
}

void NewYearEventManager::ReloadTime(const std::optional<DateTime>& lastSessionEnd, const DateTime& now) {
    // Only a session that ended before today's midnight clears the flag; one that ended exactly at
    // midnight, or an unknown end, leaves it alone.
    if (profile && lastSessionEnd && *lastSessionEnd < now.Date()) profile->todayShowOffer = false;
}

void NewYearEventManager::ReloadTimeEvent(const std::string& endText, const DateTime& now) {
    if (!profile) return;
    profile->thisEventDurationRemaining = EventChristmasManager::DurationRemaining(endText, now);
    // isShowEvent reads the duration set one line above, so the two lines must keep this order.
    profile->thisEventTimeRemaining = profile->isShowEvent() ? profile->thisEventDurationRemaining : 0;
}

}  // namespace rh
