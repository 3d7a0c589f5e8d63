// Vibration, reachability and locale queries.
#include "engine/platform/Device.h"

#include <SDL.h>

#include <clocale>
#include <ifaddrs.h>
#include <locale>
#include <net/if.h>
#include <optional>

namespace engine {

namespace {

struct DeviceState {
    uint64_t vibrations = 0;
    bool forcedOffline = false;
    std::optional<std::string> grouping;
};

DeviceState& Dv() {
    static DeviceState state;
    return state;
}

// The user's locale (LANG / LC_NUMERIC), read once without changing the program's own locale.
std::string UserGroupingSeparator() {
    try {
        std::locale user("");
        const auto& np = std::use_facet<std::numpunct<char>>(user);
        if (np.grouping().empty()) {
            return "";
        }
        return std::string(1, np.thousands_sep());
    } catch (const std::runtime_error&) {
        return "";
    }
}

} // namespace

void Device::Vibrate() {
    ++Dv().vibrations;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
        return;
    }
    if (SDL_NumHaptics() > 0) {
        if (SDL_Haptic* haptic = SDL_HapticOpen(0)) {
            if (SDL_HapticRumbleInit(haptic) == 0) {
                SDL_HapticRumblePlay(haptic, 0.75f, 200);
            }
            SDL_HapticClose(haptic);
        }
    }
}

uint64_t Device::vibrationCount() {
    return Dv().vibrations;
}

bool Device::IsNetworkReachable() {
    if (Dv().forcedOffline) {
        return false;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if ((a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_LOOPBACK) == 0 &&
            a->ifa_addr != nullptr) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up;
}

void Device::SetForcedOffline(bool offline) {
    Dv().forcedOffline = offline;
}

std::string Device::GroupingSeparator() {
    if (!Dv().grouping) {
        Dv().grouping = UserGroupingSeparator();
    }
    return *Dv().grouping;
}

void Device::OverrideGroupingSeparator(const std::string& separator) {
    Dv().grouping = separator;
}

void Device::Reset() {
    Dv() = DeviceState{};
    _vSyncCount = 1;
}

} // namespace engine
