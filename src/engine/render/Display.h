// The screen: an SDL window, or an off-screen software target of the given size when headless.
// Render() draws a frame (Renderer) and presents it; the last frame can be read back or saved.
#pragma once

#include "engine/render/WorldView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DisplayOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string title = "Deepshot";
    // A window's renderer: the GPU's when there is one, else (or when false) SDL's software
    // renderer. Headless drawing is always in software.
    bool accelerated = true;
};

class Display {
public:
    // A window is resizable; its frames follow the renderer's output size.
    static bool Open(const DisplayOptions& options, std::string* error);
    static void Close();
    // Pumps window events; false once the user asked to close the window.
    static bool PollEvents();
    static void Render();
    // Draw calls of the last rendered frame; all zero while nothing is open.
    static DrawCounts lastDrawCounts();
    // The last rendered frame, row-major from the top, 0xRRGGBBAA; false if nothing is open.
    static bool ReadPixels(std::vector<uint32_t>& out);
    // Writes the last rendered frame as a PNG; false (with a console message) on failure.
    static bool SaveScreenshot(const std::string& path);
    // Size in pixels of what is drawn; 540x960 while no display is open.
    static int width();
    static int height();
    static bool isOpen();
};

} // namespace engine
