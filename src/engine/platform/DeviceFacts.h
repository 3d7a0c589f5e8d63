// What the debug readout tells about the machine: operating system, processor, memory, graphics
// and screen. The slow facts (files under /proc and /sys) are read once; memory and screen are
// read at each call, which the readout makes once a second.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct DeviceFacts {
    std::string operatingSystem; // e.g. "Linux 6.1.0-18-amd64"
    std::string platformName;    // SDL's platform name, e.g. "Linux"
    std::string processorType;   // model name, or empty when unknown
    int processorCount = 0;
    int systemMemoryMB = 0; // 0 when unknown
    std::string graphicsDeviceName;
    std::string graphicsApiName;
    std::string graphicsApiVersion;
    int shaderLevel = 0;      // tens and units, 45 = 4.5; 0 when there is none
    int graphicsMemoryMB = 0; // 0 when unknown
    int screenWidth = 0, screenHeight = 0, refreshRate = 0;
    int windowWidth = 0, windowHeight = 0;
    float dpi = 0.0f; // 0 when unknown
    std::string deviceModel;

    static DeviceFacts Read();
    // The heap the program holds from the system and the part of it in use, in bytes.
    static uint64_t ReservedMemoryBytes();
    static uint64_t AllocatedMemoryBytes();
};

} // namespace engine
