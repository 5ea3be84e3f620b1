#pragma once
// What the summon screens do the same way for pets and weapons, by kind: the kind's table, profile, item
// manager and catalogue rows, its analytics names, and the summon itself (draw, result panel, first-unlock
// pop-up).
#include <string>
#include <vector>

#include "progression/SummonItemType.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

class IItemManager;
class ISummonableItemData;
class NewItemUnlockedPanel;
class SummonProfileBase;
class SummonResultPanel;
class SummonTableData;

namespace summon_kind {

// Null (no message) for a kind without one (chips, None) or before the game has them.
const SummonTableData* Table(SummonItemType kind);
SummonProfileBase* Profile(SummonItemType kind);
IItemManager* Manager(SummonItemType kind);
const ISummonableItemData* Row(SummonItemType kind, int id);
// The rarity of a pet, weapon or chip piece; Common (logged) when it cannot be found.
ItemTier Rarity(SummonItemType kind, int id);
// PetShard, WeaponShard or ChipSummon.
ItemType CellType(SummonItemType kind);

// "summon_pet" / "summon_weapon", their count parameter, the rewarded-advertisement position and the
// tutorial the kind's first summon belongs to.
const char* EventName(SummonItemType kind);
const char* NumberParameter(SummonItemType kind);
const char* AdPosition(SummonItemType kind);
const char* TutorialName(SummonItemType kind);

// A shop summon of `count` items at the kind's summon level: notes what is still locked, draws, shows the
// ids in the result panel and queues what was unlocked for the first time. The ids in draw order.
std::vector<int> Summon(SummonItemType kind, int count, SummonResultPanel* result, NewItemUnlockedPanel* newItem);
// "summon_pet" (or weapon) with the buy method, and the attribution summon event.
void TrackSummon(SummonItemType kind, const char* buyMethod, int count);

}  // namespace summon_kind
}  // namespace rh
