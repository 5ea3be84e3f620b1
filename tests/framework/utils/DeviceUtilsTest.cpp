/*
 * Puts screen sizes and densities into the shared Screen state and checks what DeviceUtils
 * concludes from them: phone or tablet, and the diagonal in inches. DeviceUtils takes no
 * arguments, so a test has to set Screen first and ask afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "framework/utils/DeviceUtils.h"

namespace rh {
namespace {

class DeviceUtilsTest : public ::testing::Test {
protected:
    // Screen's values outlive a test, so they return to the defaults on both sides of it.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

// A tablet needs a long side below 1.6 times the short one and also a large enough diagonal. The
// two 600x800 rows have a diagonal of 1000 pixels, so one step of dpi moves them across the size
// limit.
TEST_F(DeviceUtilsTest, TabletsAreSquarishAndLarge) {
    struct Case {
        int width, height;
        float dpi;
        DeviceType type;
    } cases[] = {
        {1080, 1920, 420, DeviceType::Phone},                                        // the default phone
        {1536, 2048, 264, DeviceType::Tablet},                                       // 9.7 inches at 4:3
        {2048, 1536, 264, DeviceType::Tablet},                                       // the same in landscape
        {1000, 1600, 100, DeviceType::Phone},                                        // exactly 1.6 is not below 1.6
        {1000, 1599, 100, DeviceType::Tablet}, {600, 800, 153, DeviceType::Tablet},  // 6.54 inches
        {600, 800, 154, DeviceType::Phone},                                          // 6.49 inches
        {1600, 2560, 200, DeviceType::Phone},                                        // large but 16:10
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        EXPECT_EQ(DeviceUtils::GetDeviceType(), c.type) << c.width << "x" << c.height << " at " << c.dpi;
    }
    // A 3-4-5 triangle: 500 pixels of diagonal at 100 dpi make 5 inches.
    Screen::SetSize(300, 400);
    Screen::SetDpi(100);
    EXPECT_FLOAT_EQ(DeviceUtils::DeviceDiagonalSizeInInches(), 5.0f);
}

// The last good values here are the defaults that SetUp restored. Each refused call logs a
// warning, which gives the count of two.
TEST_F(DeviceUtilsTest, UnknownScreenValuesKeepTheLastGoodOnes) {
    LogCapture log;
    Screen::SetDpi(0);
    Screen::SetSize(0, 1920);
    EXPECT_EQ(Screen::Dpi(), Screen::DEFAULT_DPI);
    EXPECT_EQ(Screen::Width(), Screen::DEFAULT_WIDTH);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2);
    EXPECT_EQ(DeviceUtils::GetDeviceType(), DeviceType::Phone);
}

}  // namespace
}  // namespace rh
