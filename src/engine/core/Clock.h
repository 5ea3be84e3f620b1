#pragma once
// The device clock. The game asks it for the local wall-clock time; a clock service may report a
// correction for changes the player made to the device time. Tests replace it with a ManualClock.
#include <memory>

#include "engine/core/DateTime.h"

namespace rh {

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    // The device's local date and time, as the device shows it.
    virtual DateTime LocalNow() const = 0;
    // Seconds to add to LocalNow() to undo changes made to the device time (0 when none are known).
    virtual double CorrectionSeconds() const { return 0.0; }
};

// Reads the system clock in the local time zone.
class SystemClock : public IDeviceClock {
public:
    DateTime LocalNow() const override;
};

// A clock that moves only when told to: for tests and the headless runner.
class ManualClock : public IDeviceClock {
public:
    explicit ManualClock(DateTime start = DateTime::FromCivil(2026, 1, 1, 9, 0, 0))
        : ms_(static_cast<double>(start.Milliseconds())) {}
    DateTime LocalNow() const override { return DateTime::FromMilliseconds(static_cast<int64_t>(ms_ + 0.5)); }
    double CorrectionSeconds() const override { return correction_; }
    void Set(DateTime now) { ms_ = static_cast<double>(now.Milliseconds()); }
    // Fractions of a millisecond add up, so many small steps keep exact time.
    void Advance(double seconds) { ms_ += seconds * 1000.0; }
    void SetCorrection(double seconds) { correction_ = seconds; }

private:
    double ms_;
    double correction_ = 0.0;
};

class Clock {
public:
    // The clock in use; a SystemClock until replaced.
    static IDeviceClock& Device();
    static void SetDevice(std::shared_ptr<IDeviceClock> clock);
    // Plain device time (no correction).
    static DateTime DeviceNow() { return Device().LocalNow(); }
};

}  // namespace rh
