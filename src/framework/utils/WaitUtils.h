/*
 * Holds ready-made wait objects that timed coroutines share instead of building their own. Each is
 * an inline static constant, so the whole program has one object per duration, and changing a
 * value here changes the timing of every sequence that awaits it.
 */
#pragma once
// Shared waits for timed sequences, in seconds of scaled game time. `co_await WaitUtils::Wait0p5Sec;`
#include "engine/core/Coroutine.h"

namespace rh {

// In the names, "p" stands for the decimal point: Wait0p25Secs is 0.25 seconds. The endings Sec
// and Secs mean the same. The entries are not strictly sorted, so look for an existing duration
// before adding one.
struct WaitUtils {
    static inline const NextFrame WaitForFrame{};
    static inline const WaitForSeconds Wait0Sec{0.0f};
    static inline const WaitForSeconds Wait0p001Sec{0.001f};
    static inline const WaitForSeconds Wait0p005Sec{0.005f};
    static inline const WaitForSeconds Wait0p01Sec{0.01f};
    static inline const WaitForSeconds Wait0p02Sec{0.02f};
    static inline const WaitForSeconds Wait0p015Sec{0.015f};
    static inline const WaitForSeconds Wait0p03Sec{0.03f};
    static inline const WaitForSeconds Wait0p05Sec{0.05f};
    static inline const WaitForSeconds Wait0p1Sec{0.1f};
    static inline const WaitForSeconds Wait0p12Sec{0.12f};
    static inline const WaitForSeconds Wait0p15Sec{0.15f};
    static inline const WaitForSeconds Wait0p2Sec{0.2f};
    static inline const WaitForSeconds Wait0p25Secs{0.25f};
    static inline const WaitForSeconds Wait0p3Sec{0.3f};
    static inline const WaitForSeconds Wait0p35Sec{0.35f};
    static inline const WaitForSeconds Wait0p4Sec{0.4f};
    static inline const WaitForSeconds Wait0p5Sec{0.5f};
    static inline const WaitForSeconds Wait0p55Sec{0.55f};
    static inline const WaitForSeconds Wait0p6Sec{0.6f};
    // Two thirds of a second: the value is 0.667, finer than the name says, so it is not
    // interchangeable with a literal 0.66.
    static inline const WaitForSeconds Wait0p66Sec{0.667f};
    static inline const WaitForSeconds Wait0p7Sec{0.7f};
    static inline const WaitForSeconds Wait0p8Sec{0.8f};
    static inline const WaitForSeconds Wait0p9Sec{0.9f};
    static inline const WaitForSeconds Wait1Sec{1.0f};
    static inline const WaitForSeconds Wait1p1Sec{1.1f};
    static inline const WaitForSeconds Wait1p2Sec{1.2f};
    // Waits 1.333 seconds, one and a third, and not 1.3 as the name alone suggests.
    static inline const WaitForSeconds Wait1p3Sec{1.333f};
    static inline const WaitForSeconds Wait1p4Sec{1.4f};
    static inline const WaitForSeconds Wait1p5Sec{1.5f};
    static inline const WaitForSeconds Wait1p533Sec{1.533f};
    static inline const WaitForSeconds Wait1p6Sec{1.6f};
    static inline const WaitForSeconds Wait1p7Sec{1.7f};
    static inline const WaitForSeconds Wait1p8Sec{1.8f};
    static inline const WaitForSeconds Wait1p9Sec{1.9f};
    static inline const WaitForSeconds Wait2Secs{2.0f};
    static inline const WaitForSeconds Wait3Secs{3.0f};
    static inline const WaitForSeconds Wait3p5Secs{3.5f};
    static inline const WaitForSeconds Wait4Secs{4.0f};
    static inline const WaitForSeconds Wait4p1Sec{4.1f};
    static inline const WaitForSeconds Wait4p65Secs{4.65f};
    static inline const WaitForSeconds Wait5Secs{5.0f};
    static inline const WaitForSeconds Wait8Secs{8.0f};
    // The one wait named by its use and not by its length, so its 0.08 seconds can be tuned
    // without renaming it.
    static inline const WaitForSeconds Text{0.08f};
};

}  // namespace rh
