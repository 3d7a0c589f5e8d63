// The screen: an SDL window, or an off-screen target of the same size when headless.
// Render() draws the world camera's view, then the UI canvases, and presents it.
#pragma once

#include <string>

namespace engine {

struct DisplayOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string title = "Deepshot";
};

class Display {
public:
    static bool Open(const DisplayOptions& options, std::string* error);
    static void Close();
    // Pumps window events; false once the user asked to close the window.
    static bool PollEvents();
    static void Render();
    // Writes what the screen shows as a PNG; false (with a console message) on failure.
    static bool SaveScreenshot(const std::string& path);
    static int width();
    static int height();
    static bool isOpen();
};

} // namespace engine
