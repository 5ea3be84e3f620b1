#pragma once
// What the device reports of itself; the platform layer may replace the defaults at start-up.
#include <string>

namespace rh {

struct DeviceInfo {
    std::string model = "Desktop";
    std::string type = "Desktop";
    std::string operatingSystem = "Linux";
    std::string uniqueIdentifier = "local-device";
    std::string appVersion = "0.1.0";

    static DeviceInfo& Current() {
        static DeviceInfo info;
        return info;
    }
};

}  // namespace rh
