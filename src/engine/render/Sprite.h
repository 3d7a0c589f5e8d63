// A sprite: RGBA pixels with a pixels-per-unit scale and a pivot, shared read-only.
#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SpriteData {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // row-major from the top row, 0xRRGGBBAA
    float pixelsPerUnit = 16.0f;
    Vector2 pivot{0.5f, 0.5f}; // 0..1 from the bottom-left corner
    // Bumped by an owner that refills the pixels in place (labels), so copies made of them
    // (textures) know to follow.
    uint64_t revision = 0;
};

using Sprite = std::shared_ptr<const SpriteData>;

} // namespace engine
