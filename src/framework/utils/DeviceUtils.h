#pragma once
// Device class from the screen: phones and tablets get different pop-up layouts.
namespace rh {

enum class DeviceType { Phone = 0, Tablet = 1 };

class DeviceUtils {
public:
    // The screen diagonal in inches, from its size in pixels and its density.
    static float DeviceDiagonalSizeInInches();
    // Tablet when the long side over the short side is below 1.6 and the diagonal exceeds 6.5 inches.
    static DeviceType GetDeviceType();
};

}  // namespace rh
