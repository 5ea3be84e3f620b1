#pragma once
// Sharing, rating and invitations.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
#include <string>

namespace rh {

class SharingManager {
public:
    // Opens the device's mail composer with the feedback mail; false when it cannot.
    bool TryContactUs(const std::string& recipient, const std::string& subject, const std::string& body);
};

}  // namespace rh
