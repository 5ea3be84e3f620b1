/*
 * Turns the system time into local calendar time and holds the single clock that all callers
 * share, a SystemClock until another is set.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace rh {

DateTime SystemClock::LocalNow() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm stops at whole seconds, so the milliseconds come from the time point: 1700000000123
    // gives 123.
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec, ms);
}

namespace {
std::shared_ptr<IDeviceClock>& Current() {
    static std::shared_ptr<IDeviceClock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

IDeviceClock& Clock::Device() { return *Current(); }

void Clock::SetDevice(std::shared_ptr<IDeviceClock> clock) {
    // Null restores a SystemClock, so Device() always has something to dereference.
    Current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}  // namespace rh
