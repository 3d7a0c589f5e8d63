// Sprite placement (pivot, flips, scale, turn), tiling and registration of SpriteRenderer.
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteField.h"
#include "engine/render/WorldView.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Past this many tiles an area is taken for a data mistake and not drawn.
constexpr int MaxTiles = 16384;
// Slack when counting tiles, so an area of exactly n tiles makes no sliver tile.
constexpr float TileSlack = 1e-4f;

// True when the half turns about y along the hierarchy do not cancel out.
bool HalfTurnedAboutY(const Transform& t) {
    bool turned = false;
    for (const Transform* p = &t; p != nullptr; p = p->parent()) {
        float y = std::fmod(std::fabs(p->localEulerAngles().y), 360.0f);
        if (std::fabs(y - 180.0f) < 0.5f) {
            turned = !turned;
        }
    }
    return turned;
}

} // namespace

void SpriteRenderer::Draw(WorldView& view) const {
    if (_sprite == nullptr || _color.a <= 0.0f) {
        return;
    }
    const SpriteData& s = *_sprite;
    if (s.width <= 0 || s.height <= 0 || s.pixelsPerUnit <= 0.0f) {
        return;
    }
    const Transform* t = transform();
    Vector3 position = t->position();
    Vector3 scale = t->lossyScale();
    // Signed scale: a flip mirrors around the pivot exactly as a negative scale does, and so
    // does a half turn about the vertical axis (a ledge turned round to face the other way).
    float sx = _flipX != HalfTurnedAboutY(*t) ? -scale.x : scale.x;
    float sy = _flipY ? -scale.y : scale.y;
    if (sx == 0.0f || sy == 0.0f) {
        return;
    }
    Vector2 tile{static_cast<float>(s.width) / s.pixelsPerUnit,
                 static_cast<float>(s.height) / s.pixelsPerUnit};
    Vector2 area = _drawMode == DrawMode::Tiled ? _size : tile;
    if (area.x <= 0.0f || area.y <= 0.0f) {
        return;
    }
    // Local units from the pivot, before scale and turn.
    float left = -s.pivot.x * area.x;
    float bottom = -s.pivot.y * area.y;
    float reachX = std::max(std::fabs(left), std::fabs(left + area.x)) * std::fabs(sx);
    float reachY = std::max(std::fabs(bottom), std::fabs(bottom + area.y)) * std::fabs(sy);
    Vector2 origin{position.x, position.y};
    if (!view.Sees(origin, std::hypot(reachX, reachY))) {
        return;
    }
    float angle = t->eulerAngles().z;
    float cosA = std::cos(angle * Mathf::Deg2Rad);
    float sinA = std::sin(angle * Mathf::Deg2Rad);
    auto quad = [&](float x0, float y0, float w, float h, const PixelRect* source) {
        float cx = (x0 + 0.5f * w) * sx;
        float cy = (y0 + 0.5f * h) * sy;
        Vector2 centre{origin.x + cx * cosA - cy * sinA, origin.y + cx * sinA + cy * cosA};
        view.DrawSprite(_sprite, source, centre, {w * std::fabs(sx), h * std::fabs(sy)}, angle,
                        sx < 0.0f, sy < 0.0f, _color);
    };
    if (_drawMode == DrawMode::Simple) {
        quad(left, bottom, area.x, area.y, nullptr);
        return;
    }
    int columns = static_cast<int>(std::ceil(area.x / tile.x - TileSlack));
    int rows = static_cast<int>(std::ceil(area.y / tile.y - TileSlack));
    if (columns < 1 || rows < 1 || columns > MaxTiles / rows) {
        return;
    }
    for (int r = 0; r < rows; ++r) {
        float top = bottom + area.y - static_cast<float>(r) * tile.y;
        float h = std::min(tile.y, top - bottom);
        for (int c = 0; c < columns; ++c) {
            float x0 = left + static_cast<float>(c) * tile.x;
            float w = std::min(tile.x, left + area.x - x0);
            // A cut tile shows the top-left part of the sprite.
            PixelRect source{0, 0, s.width, s.height};
            if (w < tile.x) {
                source.width =
                    std::clamp(static_cast<int>(std::lround(w * s.pixelsPerUnit)), 1, s.width);
            }
            if (h < tile.y) {
                source.height =
                    std::clamp(static_cast<int>(std::lround(h * s.pixelsPerUnit)), 1, s.height);
            }
            quad(x0, top - h, w, h, &source);
        }
    }
}

template <> void ComponentRegistration<SpriteRenderer>::Describe(TypeBuilder<SpriteRenderer>& b) {
    b.Field("sprite", &SpriteRenderer::_sprite)
        .Field("color", &SpriteRenderer::_color)
        .Field("flipX", &SpriteRenderer::_flipX)
        .Field("flipY", &SpriteRenderer::_flipY)
        .Field("sortingOrder", &SpriteRenderer::_sortingOrder)
        .Field("drawMode", &SpriteRenderer::_drawMode)
        .Field("size", &SpriteRenderer::_size);
}
DEEPSHOT_REGISTER(SpriteRenderer);

} // namespace engine
