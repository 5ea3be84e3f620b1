#pragma once
// Sharing, rating and invitations.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class SharingManager {
public:

};

}  // namespace rh
