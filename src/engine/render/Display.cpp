// SDL window or software off-screen target. A window draws the game into a target texture of
// the letterboxed size that is then shown centred between bars, so the last frame stays readable
// after it was presented.
#include "engine/render/Display.h"

#include "engine/input/SdlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Owns the window or off-screen surface, the renderer made on it and the painter that draws the
// game, all in one shared state. Open builds them in that order and Close undoes them in reverse.
// For a window, MakeRenderer chooses the driver and MakeFrame makes the texture that Render draws
// into, copies between the bars and presents; headless, the painter draws straight to the surface.
// PollEvents feeds input and the window's own keys. ReadPixels and SaveScreenshot read back the
// last picture.
constexpr int DefaultWidth = 540;
constexpr int DefaultHeight = 960;
constexpr const char* SoftwareRenderer = "software"; // SDL's name for it

// A non-null renderer is what counts as open, and a null window with a renderer means headless.
// width and height are the picture without bars, outputWidth and outputHeight include them, and
// game places the one within the other. The windowed size is in points, which can differ from
// pixels on high-DPI screens.
struct DisplayState {
    SDL_Window* window = nullptr;
    SDL_Surface* offscreen = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr; // window only
    std::unique_ptr<Renderer> painter;
    int width = DefaultWidth; // the game's picture
    int height = DefaultHeight;
    int outputWidth = DefaultWidth; // the whole window (or headless target), in pixels
    int outputHeight = DefaultHeight;
    WindowArea game{0, 0, DefaultWidth, DefaultHeight};
    float minAspect = 0.0f;
    float maxAspect = 0.0f;
    bool fullscreen = false;
    int windowedWidth = DefaultWidth; // points
    int windowedHeight = DefaultHeight;
    std::string rendererName;
    bool accelerated = false;
};

DisplayState& D() {
    static DisplayState state;
    return state;
}

// The camera gets the size of the picture, not of the window, so its drawn area is relative to the
// frame texture.
void SetSize(int width, int height) {
    D().width = width;
    D().height = height;
    Camera::SetScreenSize(width, height);
}

// The output size recorded here is what Render compares against to notice a resize.
void PlaceGame(int outputWidth, int outputHeight) {
    auto& d = D();
    d.outputWidth = outputWidth;
    d.outputHeight = outputHeight;
    d.game = Letterbox::Fit(outputWidth, outputHeight, d.minAspect, d.maxAspect);
}

// (Re)makes the window's frame texture at the letterboxed part of the renderer's output.
bool MakeFrame() {
    auto& d = D();
    int ow = 0;
    int oh = 0;
    // Failing here leaves the old texture and all sizes as they were.
    if (SDL_GetRendererOutputSize(d.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        return false;
    }
    PlaceGame(ow, oh);
    const int w = d.game.width;
    const int h = d.game.height;
    if (d.frame != nullptr) {
        SDL_DestroyTexture(d.frame);
    }
    d.frame =
        SDL_CreateTexture(d.renderer, TextureCache::PixelFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
    if (d.frame == nullptr) {
        return false;
    }
    // The copy to the window must replace the pixels whatever alpha the game left in the texture.
    SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_NONE);
    // The content of a new target texture is undefined, so it is cleared to black for anyone who
    // reads it before the first Render.
    SDL_SetRenderTarget(d.renderer, d.frame);
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_SetRenderTarget(d.renderer, nullptr);
    // Width, height and camera change only once a texture of that size exists.
    SetSize(w, h);
    return true;
}

// SDL's software renderer by its index: an SDL_RENDER_DRIVER hint in the environment does not
// turn it into another.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // The position of the software driver depends on how SDL was built, so it is looked up by
    // name.
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 &&
            std::strcmp(info.name, SoftwareRenderer) == 0) {
            return SDL_CreateRenderer(window, i,
                                      SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    }
    // Sets SDL's error text because the caller reports failure through SDL_GetError.
    SDL_SetError("SDL was built without its software renderer");
    return nullptr;
}

// What the OpenGL driver calls itself ("llvmpipe ..." is Mesa drawing on the CPU); empty for
// other renderers. The renderer's context is current right after it was made.
std::string GlDriverName(const SDL_RendererInfo& info) {
    // Comparing only six characters accepts the OpenGL ES drivers too, whose names start the same
    // way.
    if (std::strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    constexpr unsigned GlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so the program need not link against OpenGL; a missing function gives
    // an empty name.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// An accelerated renderer for the window, or null with why. SDL's own pick (driver -1) says only
// "Couldn't find matching render driver" when every one fails, so its accelerated drivers are
// tried in its order here, each failure kept; an SDL_RENDER_DRIVER hint is left to SDL, and what
// it picks is checked, since the hint wins over the flags asked for.
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window, std::string& why) {
    // Target textures are required because the game is drawn into one. Vsync is asked for but not
    // needed, so a driver without it still qualifies.
    constexpr Uint32 Needed = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    constexpr Uint32 Flags = Needed | SDL_RENDERER_PRESENTVSYNC;
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint != nullptr && *hint != 0) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, Flags);
        SDL_RendererInfo info{};
        if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
            why = std::string("SDL_RENDER_DRIVER=") + hint + ": " + SDL_GetError();
        } else if ((info.flags & Needed) != Needed) {
            // A hint of "software", for example, yields a working renderer without the accelerated
            // flag, which must not pass for an accelerated one.
            why = std::string("SDL_RENDER_DRIVER=") + hint + " picks the " + info.name +
                  " renderer, which is not accelerated";
        } else {
            return renderer;
        }
        // A window can hold only one renderer, so the rejected one has to go before the software
        // fallback can be made.
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        return nullptr;
    }
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || (info.flags & Needed) != Needed) {
            continue;
        }
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, i, Flags)) {
            return renderer;
        }
        // SDL's error is read straight after the failure, before the next attempt can replace it.
        // Two failures read like "opengl: reason; opengles2: reason".
        why += std::string(why.empty() ? "" : "; ") + info.name + ": " + SDL_GetError();
    }
    if (why.empty()) {
        why = "SDL has no accelerated render driver";
    }
    return nullptr;
}

// The window's renderer as chosen, named on stderr; false (error set) when there is none, or
// no accelerated one while one is required.
bool MakeRenderer(DisplayOptions::RendererChoice choice, std::string* error) {
    using Choice = DisplayOptions::RendererChoice;
    auto& d = D();
    if (choice != Choice::Software) {
        std::string why;
        d.renderer = CreateAcceleratedRenderer(d.window, why);
        // Only the Accelerated choice treats this as final; otherwise the null renderer leads into
        // the software branch below.
        if (d.renderer == nullptr && choice == Choice::Accelerated) {
            *error = "no accelerated renderer: " + why;
            return false;
        }
        if (d.renderer == nullptr) {
            std::fprintf(stderr,
                         "display: no accelerated renderer (%s); falling back to the software "
                         "renderer\n",
                         why.c_str());
        }
    }
    if (d.renderer == nullptr) {
        d.renderer = CreateSoftwareRenderer(d.window);
        if (d.renderer == nullptr) {
            *error = SDL_GetError();
            return false;
        }
    }
    SDL_RendererInfo info{};
    // Returning false leaves the renderer in the shared state, and Open then releases it through
    // Close.
    if (SDL_GetRendererInfo(d.renderer, &info) != 0) {
        *error = SDL_GetError();
        return false;
    }
    d.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    d.rendererName = info.name;
    const std::string driver = GlDriverName(info);
    // Gives a line such as "display: opengl renderer (accelerated, vsync, llvmpipe ...)", where
    // the driver name shows when a renderer flagged as accelerated really draws on the CPU.
    std::fprintf(stderr, "display: %s renderer (%s%s%s%s)\n", info.name,
                 d.accelerated ? "accelerated" : "not accelerated",
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : "",
                 driver.empty() ? "" : ", ", driver.c_str());
    return true;
}

} // namespace

// error must point to a string, since each failure writes to it. Once a window or renderer may
// exist, failures go through Close, so that a false result leaves nothing half open.
bool Display::Open(const DisplayOptions& options, std::string* error) {
    if (isOpen()) {
        Close();
    }
    auto& d = D();
    if (options.width <= 0 || options.height <= 0) {
        *error = "the display size must be positive";
        return false;
    }
    // Set before PlaceGame and MakeFrame run, because both fit the picture with these limits.
    d.minAspect = options.minAspect;
    d.maxAspect = options.maxAspect;
    d.windowedWidth = options.width;
    d.windowedHeight = options.height;
    if (options.headless) {
        // No subsystem is started, so headless use needs no video driver.
        if (SDL_Init(0) != 0) {
            *error = SDL_GetError();
            return false;
        }
        PlaceGame(options.width, options.height);
        // The surface has only the size of the picture; the bars of a headless target appear
        // solely in SaveScreenshot.
        d.offscreen = SDL_CreateRGBSurfaceWithFormat(0, d.game.width, d.game.height, 32,
                                                     TextureCache::PixelFormat());
        // A missing surface gives a null renderer, which the common check further down turns into
        // an error.
        d.renderer = d.offscreen != nullptr ? SDL_CreateSoftwareRenderer(d.offscreen) : nullptr;
        d.rendererName = SoftwareRenderer;
        SetSize(d.game.width, d.game.height);
    } else {
        // Game controllers too, so that their hot-plugging is seen.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            *error = SDL_GetError();
            return false;
        }
        // Gamepads are welcome, not needed: without the subsystem the game plays without them.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        // With high DPI allowed, the output can have more pixels than the window has points, so
        // later code asks the renderer for its size.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            d.fullscreen = true;
        }
        d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        // If the window could not be made, this step and the next are skipped and the null
        // renderer is reported below with SDL's error.
        if (d.window != nullptr && !MakeRenderer(options.renderer, error)) {
            Close();
            return false;
        }
        if (d.window != nullptr && !MakeFrame()) {
            *error = SDL_GetError();
            Close();
            return false;
        }
    }
    if (d.renderer == nullptr) {
        *error = SDL_GetError();
        Close();
        return false;
    }
    // Made last because it works on the renderer; the surface passed along is null for a window.
    d.painter = std::make_unique<Renderer>(d.renderer, d.offscreen);
    return true;
}

// Works on a partly opened display, since whatever is null is skipped. The order follows
// dependence: textures go before their renderer, and the renderer before the surface or window it
// draws on.
void Display::Close() {
    auto& d = D();
    d.painter.reset(); // its textures belong to the renderer
    if (d.frame != nullptr) {
        SDL_DestroyTexture(d.frame);
    }
    if (d.renderer != nullptr) {
        SDL_DestroyRenderer(d.renderer);
    }
    if (d.offscreen != nullptr) {
        SDL_FreeSurface(d.offscreen);
    }
    if (d.window != nullptr) {
        SDL_DestroyWindow(d.window);
    }
    // Forgets the freed pointers, so that a second Close does not free them again, and returns
    // sizes and flags to their defaults.
    d = DisplayState{};
    SetSize(DefaultWidth, DefaultHeight);
    // The gamepads must be closed while SDL is still running.
    SdlInput::CloseGamepads();
    SDL_Quit();
}

void Display::SetIcon(const SpriteData& sprite) {
    auto& d = D();
    if (d.window == nullptr || sprite.width <= 0 || sprite.height <= 0) {
        return;
    }
    constexpr int IconPixels = 64;
    // Whole-number scaling keeps the pixels square. A 16x24 sprite gets 64 / 24 = 2, hence a side
    // of 48 with 8 empty columns left and right. A sprite larger than 64 keeps its size.
    const int scale = std::max(1, IconPixels / std::max(sprite.width, sprite.height));
    const int side = std::max(sprite.width, sprite.height) * scale;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA8888);
    if (icon == nullptr) {
        return;
    }
    // Centred on a transparent square: window managers stretch icons to squares.
    SDL_FillRect(icon, nullptr, 0);
    const int left = (side - sprite.width * scale) / 2;
    const int top = (side - sprite.height * scale) / 2;
    auto* pixels = static_cast<uint32_t*>(icon->pixels);
    // SDL gives the row length in bytes and may pad rows, so it is converted to pixels instead of
    // assuming side.
    const int pitch = icon->pitch / static_cast<int>(sizeof(uint32_t));
    for (int y = 0; y < sprite.height * scale; ++y) {
        for (int x = 0; x < sprite.width * scale; ++x) {
            // Dividing by scale repeats each source pixel in both directions: at scale 2, columns
            // 0 and 1 both read source column 0.
            pixels[(top + y) * pitch + left + x] =
                sprite.pixels[static_cast<size_t>(y / scale) * static_cast<size_t>(sprite.width) +
                              static_cast<size_t>(x / scale)];
        }
    }
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_SetWindowIcon(d.window, icon);
    SDL_FreeSurface(icon);
}

void Display::SetFullscreen(bool fullscreen) {
    auto& d = D();
    if (d.window == nullptr || fullscreen == d.fullscreen) {
        return;
    }
    if (fullscreen) {
        // Saved before the switch, because once fullscreen the window reports the size of the
        // desktop.
        SDL_GetWindowSize(d.window, &d.windowedWidth, &d.windowedHeight);
    }
    if (SDL_SetWindowFullscreen(d.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        // The flag changes only when SDL succeeds, so a failed switch can be tried again.
        d.fullscreen = fullscreen;
    }
}

bool Display::isFullscreen() {
    return D().fullscreen;
}

int Display::windowedWidth() {
    auto& d = D();
    // While windowed the live size is fetched; in fullscreen the size saved before the switch is
    // returned.
    if (d.window != nullptr && !d.fullscreen) {
        SDL_GetWindowSize(d.window, &d.windowedWidth, &d.windowedHeight);
    }
    return d.windowedWidth;
}

int Display::windowedHeight() {
    // Called for its side effect of refreshing both stored sizes.
    windowedWidth();
    return D().windowedHeight;
}

WindowArea Display::gameRect() {
    return D().game;
}

bool Display::PollEvents() {
    if (D().window == nullptr) {
        // Headless, only a game controller subsystem someone started (a test's virtual pad)
        // has events to give.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
            // The same size is passed for window and output, as there are no points to convert to
            // pixels.
            const Vector2 size{static_cast<float>(D().width), static_cast<float>(D().height)};
            SDL_Event e;
            while (SDL_PollEvent(&e) != 0) {
                SdlInput::HandleEvent(e, size, size);
            }
        }
        return true;
    }
    // Mouse positions come in window points; the input module wants drawn pixels.
    int ww = 0;
    int wh = 0;
    int ow = 0;
    int oh = 0;
    SDL_GetWindowSize(D().window, &ww, &wh);
    // If the output size cannot be read, one point is taken as one pixel.
    if (SDL_GetRendererOutputSize(D().renderer, &ow, &oh) != 0) {
        ow = ww;
        oh = wh;
    }
    Vector2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
    Vector2 outputSize{static_cast<float>(ow), static_cast<float>(oh)};
    // The picture's place as it will be drawn at this output size.
    const WindowArea game = Letterbox::Fit(ow, oh, D().minAspect, D().maxAspect);
    Vector2 origin{static_cast<float>(game.x), static_cast<float>(game.y)};
    SDL_Event e;
    bool keepGoing = true;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            // The loop goes on, so events queued behind the quit are still handled before false is
            // returned.
            keepGoing = false;
        }
        // The window's own keys: not the game's.
        if (e.type == SDL_KEYDOWN &&
            (e.key.keysym.sym == SDLK_F11 ||
             ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
              (e.key.keysym.mod & KMOD_ALT) != 0))) {
            // Repeats of a held key are swallowed without toggling, otherwise the window would
            // flip back and forth. Enter without Alt still reaches the game.
            if (e.key.repeat == 0) {
                SetFullscreen(!D().fullscreen);
            }
            continue;
        }
        SdlInput::HandleEvent(e, windowSize, outputSize, origin);
    }
    return keepGoing;
}

void Display::Render() {
    auto& d = D();
    if (d.renderer == nullptr) {
        return;
    }
    if (d.window != nullptr) {
        // Asking each frame catches resizes and high-DPI changes whoever pumps the events.
        int w = 0;
        int h = 0;
        // The rebuild is tried only when the size is known and has changed. It also updates width
        // and height, which the drawing below uses.
        if (SDL_GetRendererOutputSize(d.renderer, &w, &h) == 0 &&
            (w != d.outputWidth || h != d.outputHeight) && !MakeFrame()) {
            std::fprintf(stderr, "display: %s\n", SDL_GetError());
            return;
        }
        SDL_SetRenderTarget(d.renderer, d.frame);
    }
    d.painter->DrawFrame(d.width, d.height);
    if (d.window != nullptr) {
        // Back to the window itself, which is cleared in full each time because its content is
        // undefined after a present; this is what paints the bars.
        SDL_SetRenderTarget(d.renderer, nullptr);
        SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
        SDL_RenderClear(d.renderer);
        // The same size as the texture, so the copy does not scale.
        const SDL_Rect to{d.game.x, d.game.y, d.game.width, d.game.height};
        SDL_RenderCopy(d.renderer, d.frame, nullptr, &to);
        SDL_RenderPresent(d.renderer);
    } else {
        // SDL may batch its draw calls; the flush makes sure the surface holds them before anyone
        // reads it.
        SDL_RenderFlush(d.renderer);
    }
}

bool Display::ReadPixels(std::vector<uint32_t>& out) {
    auto& d = D();
    if (d.renderer == nullptr) {
        return false;
    }
    // Tightly packed rows of width pixels, matching the pitch given below. The vector is resized
    // even if the read then fails.
    out.resize(static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
    if (d.frame != nullptr) {
        SDL_SetRenderTarget(d.renderer, d.frame);
    }
    bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(),
                                   d.width * static_cast<int>(sizeof(uint32_t))) == 0;
    // The target is put back whether or not the read worked.
    if (d.frame != nullptr) {
        SDL_SetRenderTarget(d.renderer, nullptr);
    }
    return ok;
}

bool Display::SaveScreenshot(const std::string& path) {
    auto& d = D();
    std::vector<uint32_t> picture;
    if (!ReadPixels(picture)) {
        // With no display open SDL has no error of its own to show, so the text is given here.
        std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(),
                     d.renderer == nullptr ? "no display is open" : SDL_GetError());
        return false;
    }
    // The window as shown: opaque black bars around the picture.
    std::vector<uint32_t> pixels(
        static_cast<size_t>(d.outputWidth) * static_cast<size_t>(d.outputHeight), 0x000000FFu);
    for (int y = 0; y < d.height; ++y) {
        // Row y of the picture goes to its place in the wider output. For a 540x720 picture at x
        // 370 in a 1280x720 output, row 2 starts at 2 * 1280 + 370 = 2930.
        std::copy_n(picture.begin() + static_cast<ptrdiff_t>(y) * d.width, d.width,
                    pixels.begin() + static_cast<ptrdiff_t>(d.game.y + y) * d.outputWidth +
                        d.game.x);
    }
    // The surface borrows the memory of pixels instead of copying it, so the vector must outlive
    // it.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), d.outputWidth, d.outputHeight, 32,
        d.outputWidth * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_RGBA8888);
    bool ok = shot != nullptr && IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), SDL_GetError());
    }
    // Accepts null, so a surface that could not be made needs no branch.
    SDL_FreeSurface(shot);
    return ok;
}

DrawCounts Display::lastDrawCounts() {
    // Without an open display there is no painter, and default counts are returned.
    return D().painter != nullptr ? D().painter->counts() : DrawCounts{};
}

int Display::width() {
    return D().width;
}
int Display::height() {
    return D().height;
}
bool Display::isOpen() {
    // The renderer is tested, not the window, because a headless display has no window.
    return D().renderer != nullptr;
}
std::string Display::rendererName() {
    return D().renderer != nullptr ? D().rendererName : std::string();
}
bool Display::isAccelerated() {
    return D().renderer != nullptr && D().accelerated;
}

} // namespace engine
