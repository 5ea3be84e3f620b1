#pragma once
// The train heads: unlocking, upgrading and choosing the one in use.
// Created and set up by the service manager.
namespace rh {

class TrainHeadManager {
public:
    void Init() {}
};

}  // namespace rh
