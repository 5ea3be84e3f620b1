#pragma once
// The shop: packages, purchases and the no-advertising switch.
// Created and set up by the service manager.
namespace rh {

class ShopManager {
public:
    void Init() {}
};

}  // namespace rh
