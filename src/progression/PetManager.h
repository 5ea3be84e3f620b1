#pragma once
// The player's pets: shards, levels, equip slots.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class PetManager {
public:
    void Init() {}
    void LoadInfosIntoPanel() {}
};

}  // namespace rh
