#pragma once
// Shard grants and collection changes of pets and weapons.
#include "framework/events/GameEvent.h"

namespace rh {

// Shards of one pet. The service lowers shardCount by the one shard that unlocks a locked pet.
class PetGetSharedEvent : public GameEvent {
public:
    PetGetSharedEvent() = default;
    PetGetSharedEvent(int id, int count) : idPet(id), shardCount(count) {}
    int idPet = 0;
    int shardCount = 0;
};

// The owned-pet bonus or the equipped pets' damage per second changed.
class PetUpdateInfosEvent : public GameEvent {};

// Shards of one weapon; as for pets, the unlocking shard is taken off shardCount.
class WeaponGetSharedEvent : public GameEvent {
public:
    WeaponGetSharedEvent() = default;
    WeaponGetSharedEvent(int id, int count) : idWeapon(id), shardCount(count) {}
    int idWeapon = 0;
    int shardCount = 0;
};

// The owned or equipped weapon bonus changed.
class WeaponUpdateInfosEvent : public GameEvent {};

}  // namespace rh
