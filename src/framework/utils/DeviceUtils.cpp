/*
 * Classifies the screen as tablet or phone from its shape and physical size, reading the current
 * Screen values on every call and storing nothing.
 */
#include "framework/utils/DeviceUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"

namespace rh {

namespace {
constexpr float TABLET_MAX_ASPECT = 1.6f;
constexpr float TABLET_MIN_DIAGONAL_INCHES = 6.5f;
}  // namespace

float DeviceUtils::DeviceDiagonalSizeInInches() {
    const float width = static_cast<float>(Screen::Width()) / Screen::Dpi();
    const float height = static_cast<float>(Screen::Height()) / Screen::Dpi();
    return std::sqrt(width * width + height * height);
}

DeviceType DeviceUtils::GetDeviceType() {
    // Sorting the sides keeps the aspect the same in portrait and landscape.
    const float longSide = static_cast<float>(std::max(Screen::Width(), Screen::Height()));
    const float shortSide = static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    const float aspect = longSide / shortSide;
    // Both tests must pass: 2048 x 1536 at 264 dpi gives 1.33 and about 9.7 inches, so Tablet.
    if (aspect < TABLET_MAX_ASPECT && DeviceDiagonalSizeInInches() > TABLET_MIN_DIAGONAL_INCHES) {
        return DeviceType::Tablet;
    }
    return DeviceType::Phone;
}

}  // namespace rh
