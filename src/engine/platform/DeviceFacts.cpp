// Device facts from SDL, uname, /proc/cpuinfo, the DMI product name and glibc's heap counters.
#include "engine/platform/DeviceFacts.h"

#include "engine/render/Display.h"

#include <SDL.h>

#include <fstream>

#include <malloc.h>
#include <sys/utsname.h>

namespace engine {

namespace {

// Takes a snapshot of the machine for the readout. Slow() reads the operating system, processor
// and model once and keeps them; Read copies those and asks SDL again for memory, driver and
// screen at each call. The two heap counters go straight to the allocator and share nothing with
// Read.
std::string FirstLineValue(const char* path, const std::string& key) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (key.empty()) {
            return line;
        }
        if (line.rfind(key, 0) == 0) {
            size_t colon = line.find(':');
            // Without a colon, npos + 1 wraps to 0, a valid start, and the result is dropped
            // below. "model name : X 9" yields "X 9".
            size_t start = line.find_first_not_of(" \t", colon + 1);
            return colon == std::string::npos || start == std::string::npos ? std::string()
                                                                            : line.substr(start);
        }
    }
    return {};
}

struct SlowFacts {
    std::string operatingSystem;
    std::string processorType;
    std::string deviceModel;
};

const SlowFacts& Slow() {
    // The static's initialiser runs once, even with concurrent first callers; a fact that came
    // back empty stays empty for the run.
    static const SlowFacts facts = [] {
        SlowFacts f;
        utsname name{};
        f.operatingSystem = uname(&name) == 0 ? std::string(name.sysname) + " " + name.release
                                              : std::string(SDL_GetPlatform());
        f.processorType = FirstLineValue("/proc/cpuinfo", "model name");
        f.deviceModel = FirstLineValue("/sys/devices/virtual/dmi/id/product_name", "");
        return f;
    }();
    return facts;
}

} // namespace

DeviceFacts DeviceFacts::Read() {
    DeviceFacts f;
    const SlowFacts& slow = Slow();
    f.operatingSystem = slow.operatingSystem;
    f.platformName = SDL_GetPlatform();
    f.processorType = slow.processorType;
    f.processorCount = SDL_GetCPUCount();
    f.systemMemoryMB = SDL_GetSystemRAM();
    // Null until SDL's video subsystem has started.
    const char* driver = SDL_GetCurrentVideoDriver();
    f.graphicsDeviceName = driver != nullptr ? driver : "software";
    SDL_version version;
    SDL_GetVersion(&version);
    f.graphicsApiName = "SDL software";
    f.graphicsApiVersion = std::to_string(version.major) + "." + std::to_string(version.minor) +
                           "." + std::to_string(version.patch);
    SDL_DisplayMode mode{};
    // If this fails, the refresh rate and dpi keep their 0 for unknown, and the window's size
    // serves as the screen's.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        f.screenWidth = mode.w;
        f.screenHeight = mode.h;
        f.refreshRate = mode.refresh_rate;
        float ddpi = 0.0f;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) {
            f.dpi = ddpi;
        }
    } else {
        f.screenWidth = Display::width();
        f.screenHeight = Display::height();
    }
    f.windowWidth = Display::width();
    f.windowHeight = Display::height();
    f.deviceModel = slow.deviceModel;
    return f;
}

uint64_t DeviceFacts::ReservedMemoryBytes() {
    // The struct keyword is required because a function of the same name hides the type.
    struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped separately and missing from arena, so hblkhd is added; 10 MB of
    // arena and 4 MB mapped make 14 MB.
    return static_cast<uint64_t>(info.arena) + static_cast<uint64_t>(info.hblkhd);
}

uint64_t DeviceFacts::AllocatedMemoryBytes() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
}

} // namespace engine
