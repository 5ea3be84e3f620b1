#pragma once
// The player's weapons: shards, levels, equip slots.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class WeaponManager {
public:
    void Init() {}
};

}  // namespace rh
