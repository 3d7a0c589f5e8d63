// A sprite in the world: drawn at its transform (position, z turn, lossy scale) around the
// sprite's pivot, tinted by its colour, mirrored by its flips, once or tiled over an area.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

#include <cstdint>

namespace engine {

class SpriteRenderer : public WorldRenderer {
    DEEPSHOT_REFLECT(SpriteRenderer);

public:
    // Simple: the sprite once, pixels / pixelsPerUnit units big. Tiled: the sprite repeated
    // over size, from the area's top-left corner; the tiles at the right and bottom edges are
    // cut. Both are then scaled by the transform.
    enum class DrawMode : int32_t { Simple, Tiled };

    // May be null: nothing is drawn.
    const Sprite& sprite() const { return _sprite; }
    void set_sprite(Sprite s) { _sprite = std::move(s); }
    Color color() const { return _color; }
    void set_color(Color c) { _color = c; }
    // Mirror around the pivot, like a negative scale.
    bool flipX() const { return _flipX; }
    void set_flipX(bool v) { _flipX = v; }
    bool flipY() const { return _flipY; }
    void set_flipY(bool v) { _flipY = v; }
    DrawMode drawMode() const { return _drawMode; }
    void set_drawMode(DrawMode m) { _drawMode = m; }
    // Tiled area in local units (before the transform's scale); unused when Simple.
    Vector2 size() const { return _size; }
    void set_size(Vector2 s) { _size = s; }

    void Draw(WorldView& view) const override;

private:
    Sprite _sprite;
    Color _color = Color::white();
    bool _flipX = false;
    bool _flipY = false;
    DrawMode _drawMode = DrawMode::Simple;
    Vector2 _size{1.0f, 1.0f};
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::SpriteRenderer::DrawMode,
                    {engine::SpriteRenderer::DrawMode::Simple, "Simple"},
                    {engine::SpriteRenderer::DrawMode::Tiled, "Tiled"});
