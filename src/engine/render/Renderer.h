// Draws one frame into an SDL renderer: the main camera's background colour, then the world
// (sprites arrive with the world camera), then the canvases in order with their images.
#pragma once

#include "engine/render/TextureCache.h"

#include <vector>

struct SDL_Renderer;

namespace engine {

class Canvas;
class Image;
class Transform;

class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer) : _renderer(renderer), _textures(renderer) {}

    // Draws into the renderer's current target, which is width x height pixels.
    void DrawFrame(int width, int height);

private:
    void DrawCanvases();
    // Pre-order walk: a parent draws before (under) its children, siblings in order.
    void DrawTree(const Transform& t);
    void DrawImage(const Image& image);

    SDL_Renderer* _renderer;
    TextureCache _textures;
    std::vector<Canvas*> _canvases; // reused every frame
    int _width = 0;
    int _height = 0;
};

} // namespace engine
