// Facts about the device and its services: vibration (SDL haptics when present), network
// reachability (any non-loopback interface up; --offline forces none), the number locale.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Device {
public:
    // One short vibration; a no-op without a haptic device. Counted for tests and reports.
    static void Vibrate();
    static uint64_t vibrationCount();

    // True unless no non-loopback network interface is up (or the run is forced offline).
    static bool IsNetworkReachable();
    static void SetForcedOffline(bool offline);

    // Digit-grouping separator of the device's number locale; empty when the locale has none.
    static std::string GroupingSeparator();
    // Tests: pretend the locale groups digits with this separator ("" = no grouping).
    static void OverrideGroupingSeparator(const std::string& separator);

    // Vertical-sync divisor asked for by the game (0 = off); the window applies it when it can.
    static int vSyncCount() { return _vSyncCount; }
    static void set_vSyncCount(int count) { _vSyncCount = count; }

    static void Reset();

private:
    static inline int _vSyncCount = 1;
};

} // namespace engine
