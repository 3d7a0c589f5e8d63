// Facts about the device and its services: vibration (SDL haptics when present), network
// reachability (any non-loopback interface up; --offline forces none), the number locale, the
// screen's density, the model, a unique identifier and the local IPv4 address.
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

    // Dots per inch of the screen. A desktop window is taken as a phone screen 360 dp wide
    // (1080 pixels make 480), so what is sized in dp keeps a phone's proportions.
    static float dpi();
    // The model as the platform names it (the desktop's DMI product name, else the OS name).
    static std::string deviceModel();
    // Stable for this machine and not its raw identity: the SHA-256 of the machine id, in hex;
    // empty when there is none.
    static std::string deviceUniqueIdentifier();
    // The text form of the last IPv4 address the host's own name resolves to; empty when none.
    // Resolving may ask the name service, so call it once, at start.
    static std::string LocalIPv4Address();

    // Vertical-sync divisor asked for by the game (0 = off); the window applies it when it can.
    static int vSyncCount() { return _vSyncCount; }
    static void set_vSyncCount(int count) { _vSyncCount = count; }

    static void Reset();

private:
    static inline int _vSyncCount = 1;
};

} // namespace engine
