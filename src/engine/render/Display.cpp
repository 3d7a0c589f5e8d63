// SDL window or software off-screen target. A window draws into a target texture that is then
// shown, so the last frame stays readable after it was presented.
#include "engine/render/Display.h"

#include "engine/input/SdlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>

namespace engine {

namespace {

constexpr int DefaultWidth = 540;
constexpr int DefaultHeight = 960;

struct DisplayState {
    SDL_Window* window = nullptr;
    SDL_Surface* offscreen = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr; // window only
    std::unique_ptr<Renderer> painter;
    int width = DefaultWidth;
    int height = DefaultHeight;
};

DisplayState& D() {
    static DisplayState state;
    return state;
}

void SetSize(int width, int height) {
    D().width = width;
    D().height = height;
    Camera::SetScreenSize(width, height);
}

// (Re)makes the window's frame texture at the renderer's output size.
bool MakeFrame() {
    auto& d = D();
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(d.renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
    }
    if (d.frame != nullptr) {
        SDL_DestroyTexture(d.frame);
    }
    d.frame =
        SDL_CreateTexture(d.renderer, TextureCache::PixelFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
    if (d.frame == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(d.frame, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(d.renderer, d.frame);
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_SetRenderTarget(d.renderer, nullptr);
    SetSize(w, h);
    return true;
}

} // namespace

bool Display::Open(const DisplayOptions& options, std::string* error) {
    if (isOpen()) {
        Close();
    }
    auto& d = D();
    if (options.width <= 0 || options.height <= 0) {
        *error = "the display size must be positive";
        return false;
    }
    if (options.headless) {
        if (SDL_Init(0) != 0) {
            *error = SDL_GetError();
            return false;
        }
        d.offscreen = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                     TextureCache::PixelFormat());
        d.renderer = d.offscreen != nullptr ? SDL_CreateSoftwareRenderer(d.offscreen) : nullptr;
        SetSize(options.width, options.height);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            *error = SDL_GetError();
            return false;
        }
        d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (d.window != nullptr && options.accelerated) {
            d.renderer = SDL_CreateRenderer(d.window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                SDL_RENDERER_TARGETTEXTURE);
        }
        if (d.window != nullptr && d.renderer == nullptr) {
            d.renderer = SDL_CreateRenderer(d.window, -1,
                                            SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (d.renderer != nullptr && !MakeFrame()) {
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
    d.painter = std::make_unique<Renderer>(d.renderer, d.offscreen);
    return true;
}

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
    d = DisplayState{};
    SetSize(DefaultWidth, DefaultHeight);
    SDL_Quit();
}

bool Display::PollEvents() {
    if (D().window == nullptr) {
        return true;
    }
    // Mouse positions come in window points; the input module wants drawn pixels.
    int ww = 0;
    int wh = 0;
    int ow = 0;
    int oh = 0;
    SDL_GetWindowSize(D().window, &ww, &wh);
    if (SDL_GetRendererOutputSize(D().renderer, &ow, &oh) != 0) {
        ow = ww;
        oh = wh;
    }
    Vector2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
    Vector2 outputSize{static_cast<float>(ow), static_cast<float>(oh)};
    SDL_Event e;
    bool keepGoing = true;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            keepGoing = false;
        }
        SdlInput::HandleEvent(e, windowSize, outputSize);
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
        if (SDL_GetRendererOutputSize(d.renderer, &w, &h) == 0 && (w != d.width || h != d.height) &&
            !MakeFrame()) {
            std::fprintf(stderr, "display: %s\n", SDL_GetError());
            return;
        }
        SDL_SetRenderTarget(d.renderer, d.frame);
    }
    d.painter->DrawFrame(d.width, d.height);
    if (d.window != nullptr) {
        SDL_SetRenderTarget(d.renderer, nullptr);
        SDL_RenderCopy(d.renderer, d.frame, nullptr, nullptr);
        SDL_RenderPresent(d.renderer);
    } else {
        SDL_RenderFlush(d.renderer);
    }
}

bool Display::ReadPixels(std::vector<uint32_t>& out) {
    auto& d = D();
    if (d.renderer == nullptr) {
        return false;
    }
    out.resize(static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
    if (d.frame != nullptr) {
        SDL_SetRenderTarget(d.renderer, d.frame);
    }
    bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(),
                                   d.width * static_cast<int>(sizeof(uint32_t))) == 0;
    if (d.frame != nullptr) {
        SDL_SetRenderTarget(d.renderer, nullptr);
    }
    return ok;
}

bool Display::SaveScreenshot(const std::string& path) {
    auto& d = D();
    std::vector<uint32_t> pixels;
    if (!ReadPixels(pixels)) {
        std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(),
                     d.renderer == nullptr ? "no display is open" : SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), d.width, d.height, 32, d.width * static_cast<int>(sizeof(uint32_t)),
        SDL_PIXELFORMAT_RGBA8888);
    bool ok = shot != nullptr && IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
}

DrawCounts Display::lastDrawCounts() {
    return D().painter != nullptr ? D().painter->counts() : DrawCounts{};
}

int Display::width() {
    return D().width;
}
int Display::height() {
    return D().height;
}
bool Display::isOpen() {
    return D().renderer != nullptr;
}

} // namespace engine
