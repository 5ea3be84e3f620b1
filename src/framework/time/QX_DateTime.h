#pragma once
// The game clock: the device's local date and time, corrected by the offset the clock service reports for
// changes made to the device time. Saved dates, offline times and daily resets read this clock; only a few
// short-lived timings read the plain device time (Clock::DeviceNow()).
#include "engine/core/DateTime.h"

namespace rh {

class QX_DateTime {
public:
    static DateTime Now();
};

}  // namespace rh
