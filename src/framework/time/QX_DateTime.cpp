/*
 * Adds the clock's reported correction, in seconds, to the device's local time.
 */
#include "framework/time/QX_DateTime.h"

#include "engine/core/Clock.h"

namespace rh {

DateTime QX_DateTime::Now() {
    const IDeviceClock& clock = Clock::Device();
    return clock.LocalNow().AddSeconds(clock.CorrectionSeconds());
}

}  // namespace rh
