// SDL window or software off-screen target.
#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace engine {

namespace {

struct DisplayState {
    SDL_Window* window = nullptr;
    SDL_Surface* offscreen = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0;
    int height = 0;
};

DisplayState& D() {
    static DisplayState state;
    return state;
}

} // namespace

bool Display::Open(const DisplayOptions& options, std::string* error) {
    auto& d = D();
    d.width = options.width;
    d.height = options.height;
    if (options.headless) {
        if (SDL_Init(0) != 0) {
            *error = SDL_GetError();
            return false;
        }
        d.offscreen =
            SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_RGBA32);
        d.renderer = d.offscreen != nullptr ? SDL_CreateSoftwareRenderer(d.offscreen) : nullptr;
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            *error = SDL_GetError();
            return false;
        }
        d.window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             d.width, d.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        d.renderer = d.window != nullptr
                         ? SDL_CreateRenderer(d.window, -1, SDL_RENDERER_PRESENTVSYNC)
                         : nullptr;
    }
    if (d.renderer == nullptr) {
        *error = SDL_GetError();
        Close();
        return false;
    }
    return true;
}

void Display::Close() {
    auto& d = D();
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
    SDL_Quit();
}

bool Display::PollEvents() {
    if (D().window == nullptr) {
        return true;
    }
    SDL_Event e;
    bool keepGoing = true;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            keepGoing = false;
        }
    }
    return keepGoing;
}

void Display::Render() {
    auto& d = D();
    if (d.renderer == nullptr) {
        return;
    }
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_RenderPresent(d.renderer);
}

bool Display::SaveScreenshot(const std::string& path) {
    auto& d = D();
    if (d.renderer == nullptr) {
        return false;
    }
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot != nullptr &&
              SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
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
