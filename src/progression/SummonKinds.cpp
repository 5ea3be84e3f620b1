/*
 * Lets the summon screens treat pets and weapons alike by turning a kind into its table, profile,
 * manager, catalogue row and analytics names. Summon builds on these lookups: it reads the level
 * from the profile, draws through the kind's manager and passes the ids to the two panels.
 * TrackSummon is a separate call, made by the caller after the summon. No state is kept here;
 * everything is fetched anew from the game manager and the service manager.
 */
#include "progression/SummonKinds.h"

#include <string>

#include "engine/core/Log.h"
#include "progression/NewItemUnlockedPanel.h"
#include "progression/ShopSummonProfile.h"
#include "progression/SummonData.h"
#include "progression/SummonResultPanel.h"
#include "services/AttributionController.h"
#include "services/TrackingManager.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/ServiceManager.h"
#include "shell/WeaponData.h"

namespace rh::summon_kind {

// A kind added to the enum falls into the default branch of this and the other switches and gets
// null until it has its own case.
const SummonTableData* Table(SummonItemType kind) {
    switch (kind) {
        case SummonItemType::PetShard:
            return GameManager::Data<SummonPetData>();
        case SummonItemType::WeaponShard:
            return GameManager::Data<SummonWeaponData>();
        default:
            return nullptr;
    }
}

SummonProfileBase* Profile(SummonItemType kind) {
    switch (kind) {
        case SummonItemType::PetShard:
            return GameManager::Profile<ShopSummonProfile>();
        case SummonItemType::WeaponShard:
            return GameManager::Profile<ShopSummonWeaponProfile>();
        default:
            return nullptr;
    }
}

// The pointer is borrowed: the service manager keeps ownership. It can be null even for pets and
// weapons, when there is no service manager or its item manager is not set.
IItemManager* Manager(SummonItemType kind) {
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (!services) return nullptr;
    switch (kind) {
        case SummonItemType::PetShard:
            return services->PetManager.get();
        case SummonItemType::WeaponShard:
            return services->WeaponManager.get();
        default:
            return nullptr;
    }
}

const ISummonableItemData* Row(SummonItemType kind, int id) {
    switch (kind) {
        // The braces are needed because the case declares a local variable, which a jump to a
        // later label may not skip.
        case SummonItemType::PetShard: {
            const PetData* pets = GameManager::Data<PetData>();
            return pets ? pets->GetPetDataById(id) : nullptr;
        }
        case SummonItemType::WeaponShard: {
            const WeaponData* weapons = GameManager::Data<WeaponData>();
            return weapons ? weapons->GetWeaponDataById(id) : nullptr;
        }
        default:
            return nullptr;
    }
}

ItemTier Rarity(SummonItemType kind, int id) {
    if (const ISummonableItemData* row = Row(kind, id)) return row->I_Rarity();
    // Chips have no catalogue case in Row, so they come here every time and are Common without a
    // warning. A pet or weapon id without a row is logged.
    if (kind != SummonItemType::ChipShard) Log::Warningf("Summon result: no row for {} {}", EnumName(kind), id);
    return ItemTier::Common;
}

ItemType CellType(SummonItemType kind) {
    switch (kind) {
        case SummonItemType::PetShard:
            return ItemType::PetShard;
        case SummonItemType::WeaponShard:
            return ItemType::WeaponShard;
        default:
            return ItemType::ChipSummon;
    }
}

// This and the three functions below give the pet name for every kind but WeaponShard, chips and
// None included, so callers have to rule those kinds out first, as SummonResultPanel::Fill does
// before it asks for the tutorial name.
const char* EventName(SummonItemType kind) {
    return kind == SummonItemType::WeaponShard ? "summon_weapon" : "summon_pet";
}
const char* NumberParameter(SummonItemType kind) {
    return kind == SummonItemType::WeaponShard ? "summon_weapon_number" : "summon_pet_number";
}
const char* AdPosition(SummonItemType kind) {
    return kind == SummonItemType::WeaponShard ? "summon_weapon_ads" : "summon_pet_ads";
}
const char* TutorialName(SummonItemType kind) {
    return kind == SummonItemType::WeaponShard ? "SummonWeapon" : "SummonPet";
}

// Both panels are optional. The advertisement counts are not updated here; OnWatchClicked does
// that after this returns.
std::vector<int> Summon(SummonItemType kind, int count, SummonResultPanel* result, NewItemUnlockedPanel* newItem) {
    ServiceManager* services = ServiceManager::ExistingInstance();
    SummonProfileBase* profile = Profile(kind);
    if (!services || !profile || (kind != SummonItemType::PetShard && kind != SummonItemType::WeaponShard)) {
        Log::Errorf("Summon of {}: the game has no item manager or summon profile for it", EnumName(kind));
        return {};
    }
    // This has to precede the draw: the pop-up notes what is still locked, and taken afterwards
    // that note could no longer tell a first unlock from an item owned before.
    if (newItem) newItem->PrepareDataBeforeSummon(Manager(kind));
    std::vector<int> ids;
    if (kind == SummonItemType::PetShard) {
        ids = services->PetManager ? services->PetManager->GetResultSummon(profile->SummonLevel(), count)
                                   : std::vector<int>{};
    } else {
        ids = services->WeaponManager ? services->WeaponManager->GetResultSummon(profile->SummonLevel(), count)
                                      : std::vector<int>{};
    }
    // The panel is shown even for an empty list, as when the kind's item manager is missing.
    if (result) result->SetInfosAndShow(ids, kind);
    if (newItem) {
        if (kind == SummonItemType::PetShard) {
            newItem->SetInfoOfPetAndTryShow(ids);
        } else {
            newItem->SetInfoOfWeaponAndTryShow(ids);
        }
    }
    return ids;
}

void TrackSummon(SummonItemType kind, const char* buyMethod, int count) {
    // Compared as a std::string because == on two char pointers would compare addresses; buyMethod
    // must therefore not be null. Advertisement summons are reported without their count, other
    // methods with it.
    if (std::string(buyMethod) == "buy_ads") {
        TrackingManager::TrackEvent(EventName(kind), "buy_method", buyMethod);
    } else {
        TrackingManager::TrackEvent(EventName(kind), "buy_method", buyMethod, NumberParameter(kind),
                                    std::to_string(count));
    }
    if (AttributionController* attribution = AttributionController::ExistingInstance()) {
        // The attribution event is the same for both kinds and carries neither the kind nor the
        // count.
        attribution->TrackEvent(AttributionEventParams::BUY_SUMMON);
    }
}

}  // namespace rh::summon_kind
