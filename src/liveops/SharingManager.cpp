#include "liveops/SharingManager.h"

#include "engine/platform/ExternalLinks.h"

namespace rh {

bool SharingManager::TryContactUs(const std::string& recipient, const std::string& subject, const std::string& body) {
    return ExternalLinks::ComposeMail(recipient, subject, body);
}

}  // namespace rh
