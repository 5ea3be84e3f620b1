/*
 * Gives each advertisement format a readable name; a value outside the enumerators, such as one
 * cast from an integer, gives "Unknown".
 */
#include "services/AdsConfig.h"

namespace rh {

const char* ToString(AdsType type) {
    switch (type) {
        case AdsType::Banner:
            return "Banner";
        case AdsType::Interstitial:
            return "Interstitial";
        case AdsType::Rewarded:
            return "Rewarded";
        case AdsType::AppOpen:
            return "AppOpen";
        case AdsType::MRec:
            return "MRec";
    }
    return "Unknown";
}

}  // namespace rh
