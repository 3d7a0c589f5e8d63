// The screen: an SDL window, or an off-screen software target of the given size when headless.
// Render() draws a frame (Renderer) and presents it; the last frame can be read back or saved.
// The game's picture keeps its aspect within bounds: a window of another shape shows it whole
// and centred, with black bars (Letterbox). F11 and Alt+Enter switch a window to fullscreen.
#pragma once

#include "engine/render/Letterbox.h"
#include "engine/render/Sprite.h"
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
    // A window's renderer; headless drawing is always in software.
    enum class RendererChoice {
        AcceleratedIfPossible, // the GPU's, else SDL's software renderer (with a warning)
        Accelerated,           // the GPU's, or the display does not open
        Software,              // SDL's software renderer, whatever the GPU
    };
    RendererChoice renderer = RendererChoice::AcceleratedIfPossible;
    // Bounds of the picture's width / height (0: unbounded); the rest of the window is bars.
    float minAspect = 0.0f;
    float maxAspect = 0.0f;
    bool fullscreen = false; // a window that starts covering the screen
};

class Display {
public:
    // A window is resizable; its frames follow the renderer's output size. A window names its
    // renderer on stderr, and why it fell back to software when it did.
    static bool Open(const DisplayOptions& options, std::string* error);
    static void Close();
    // Pumps window and gamepad events (headless: gamepad events only, once a test started SDL's
    // game controller subsystem); false once the user asked to close the window.
    static bool PollEvents();
    static void Render();
    // The window's icon, scaled up in whole pixels (pixel art stays sharp). Nothing headless.
    static void SetIcon(const SpriteData& sprite);
    static void SetFullscreen(bool fullscreen);
    static bool isFullscreen();
    // The window's size in points as it was last shown windowed (what a next start restores);
    // the opened size when headless.
    static int windowedWidth();
    static int windowedHeight();
    // Where the picture sits in the window (or the headless target), in pixels.
    static WindowArea gameRect();
    // Draw calls of the last rendered frame; all zero while nothing is open.
    static DrawCounts lastDrawCounts();
    // The game's picture of the last rendered frame (no bars), row-major from the top,
    // 0xRRGGBBAA; false if nothing is open.
    static bool ReadPixels(std::vector<uint32_t>& out);
    // Writes what the window shows of the last frame, bars included, as a PNG; false (with a
    // console message) on failure.
    static bool SaveScreenshot(const std::string& path);
    // Size in pixels of the game's picture; 540x960 while no display is open.
    static int width();
    static int height();
    static bool isOpen();
    // SDL's name of the renderer in use ("opengl", "software", ...); empty while nothing is open.
    static std::string rendererName();
    static bool isAccelerated();
};

} // namespace engine
