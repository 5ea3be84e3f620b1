/*
 * Forwards requests to the callbacks held in the class's static std::function members, so callers
 * need no link to the screens. Each method tests its hook first, because calling an empty
 * std::function throws std::bad_function_call. A hook holds one callback for the whole program, so
 * a later assignment replaces the earlier one.
 */
#include "progression/EquipmentScreenHooks.h"

#include "engine/core/Log.h"

namespace rh {

void EquipmentScreenHooks::ShowNewTrainUnlock(int trainHeadId, bool isReward) {
    if (showNewTrainUnlock) {
        showNewTrainUnlock(trainHeadId, isReward);
    } else {
        Log::Infof("New train head pop-up requested: {} (reward {})", trainHeadId, isReward);
    }
}

void EquipmentScreenHooks::ShowTrainHeadOffer(int trainHeadId) {
    if (showTrainHeadOffer) {
        showTrainHeadOffer(trainHeadId);
    } else {
        Log::Infof("Train head offer requested: {}", trainHeadId);
    }
}

void EquipmentScreenHooks::ShowMonthlyLoginFirstWeek() {
    if (showMonthlyLoginFirstWeek) {
        showMonthlyLoginFirstWeek();
    } else {
        Log::Info("Monthly login screen requested");
    }
}

void EquipmentScreenHooks::SetTrainHead(int trainHeadId, bool forceUnlock) {
    if (setTrainHead) {
        setTrainHead(trainHeadId, forceUnlock);
    } else {
        Log::Infof("Train head shown on the train: {} (force {})", trainHeadId, forceUnlock);
    }
}

// An empty hook is skipped without a log line, unlike the show requests. PetScreen::ReloadHook
// returns this same std::function by reference, so assigning through it changes what runs here.
void EquipmentScreenHooks::ReloadPetPanel() {
    if (reloadPetPanel) reloadPetPanel();
}

void EquipmentScreenHooks::ReloadWeaponPanel() {
    if (reloadWeaponPanel) reloadWeaponPanel();
}

void EquipmentScreenHooks::ShowSummonShop(SummonKind kind) {
    if (showSummonShop) {
        showSummonShop(kind);
    } else {
        // Whatever is not Pet is logged as weapons, so a third kind would need its own text here.
        Log::Infof("Summon shop requested: {}", kind == SummonKind::Pet ? "pets" : "weapons");
    }
}

bool EquipmentScreenHooks::MonthlyLoginEventOnProgress() {
    return monthlyLoginEventOnProgress ? monthlyLoginEventOnProgress() : false;
}

bool EquipmentScreenHooks::NewYearEventShowing() {
    return newYearEventShowing ? newYearEventShowing() : false;
}

void EquipmentScreenHooks::ShowPetPackageOffer() {
    if (showPetPackageOffer) {
        showPetPackageOffer();
    } else {
        Log::Info("Legendary pet package offer requested");
    }
}

void EquipmentScreenHooks::ShowWeaponPackageOffer() {
    if (showWeaponPackageOffer) {
        showWeaponPackageOffer();
    } else {
        Log::Info("Legendary weapon package offer requested");
    }
}

// Assigning nullptr also destroys the stored callable and its captures. A newly added hook must be
// cleared here too, or its callback stays installed after a reset.
void EquipmentScreenHooks::Reset() {
    showNewTrainUnlock = nullptr;
    showTrainHeadOffer = nullptr;
    showMonthlyLoginFirstWeek = nullptr;
    setTrainHead = nullptr;
    reloadPetPanel = nullptr;
    reloadWeaponPanel = nullptr;
    showSummonShop = nullptr;
    showPetPackageOffer = nullptr;
    showWeaponPackageOffer = nullptr;
    monthlyLoginEventOnProgress = nullptr;
    newYearEventShowing = nullptr;
}

}  // namespace rh
