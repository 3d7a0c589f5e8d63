// Vibration, reachability, locale and identity queries.
#include "engine/platform/Device.h"

#include "engine/render/Display.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <clocale>
#include <fstream>
#include <ifaddrs.h>
#include <locale>
#include <net/if.h>
#include <optional>

namespace engine {

namespace {

// Answers questions about the host from system files, C library and SDL calls, and the small state
// behind Dv(). That state holds the vibration count, the forced-offline switch and the cached
// grouping separator; IsNetworkReachable and GroupingSeparator look there before asking the
// system. A look-up that fails ends in an empty string, a fallback or false. Reset restores the
// defaults, after which GroupingSeparator reads the locale afresh.
struct DeviceState {
    uint64_t vibrations = 0;
    bool forcedOffline = false;
    // Unset means the locale has not been asked yet; an empty string is a real answer, no
    // grouping.
    std::optional<std::string> grouping;
};

DeviceState& Dv() {
    static DeviceState state;
    return state;
}

// The user's locale (LANG / LC_NUMERIC), read once without changing the program's own locale.
std::string UserGroupingSeparator() {
    try {
        // The empty name selects the locale of the environment and throws runtime_error when that
        // one is not installed, hence the catch.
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

// The first line of a small system file, without trailing white space; empty when unreadable.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
        line.pop_back();
    }
    return line;
}

} // namespace

float Device::dpi() {
    // A width of 720 gives 720 / 360 * 160 = 320; without a width yet, the 160 baseline stands in.
    const int width = Display::width();
    return width > 0 ? static_cast<float>(width) / 360.0f * 160.0f : 160.0f;
}

std::string Device::deviceModel() {
    std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    return model.empty() ? std::string(SDL_GetPlatform()) : model;
}

std::string Device::deviceUniqueIdentifier() {
    const std::string id = FirstLine("/etc/machine-id");
    if (id.empty()) {
        return "";
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(id.data(), id.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        return "";
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so byte 0x3f becomes "3f"; the 32 digest bytes make 64 characters.
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 0x0F];
    }
    return text;
}

std::string Device::LocalIPv4Address() {
    std::array<char, 256> host{};
    // One byte is held back from the zeroed buffer, so a name cut to fit still ends in a null.
    if (gethostname(host.data(), host.size() - 1) != 0) {
        return "";
    }
    addrinfo hints{};
    // Restricting the answer to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.data(), nullptr, &hints, &list) != 0) {
        return "";
    }
    std::string last;
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        std::array<char, INET_ADDRSTRLEN> text{};
        const auto* address = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()) != nullptr) {
            last = text.data();
        }
    }
    freeaddrinfo(list);
    return last;
}

void Device::Vibrate() {
    // Counted before the haptic checks, so a run without a device still reports its requests.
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
        // The flag alone decides, with no traffic sent; an entry without an address does not
        // count. The break still leads to freeifaddrs.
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
    // Kept in the class rather than in DeviceState, so it needs its own reset.
    _vSyncCount = 1;
}

} // namespace engine
