// The shaft as the autoplay bot sees it: world boxes of the ledges, platforms, spikes, bats,
// coins and bats' bullets laid out in the rooms, read from their colliders each frame.
#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider2D;
class Transform;
} // namespace engine

class ShaftView {
public:
    enum class Kind : int32_t { Floor, Spikes, Bat, Coin, BatBullet };

    // Axis-aligned world box; rotation is ignored (the shaft's pieces are not turned).
    struct Box {
        Kind kind = Kind::Floor;
        float minX = 0.0f;
        float maxX = 0.0f;
        float minY = 0.0f;
        float maxY = 0.0f;
        bool Overlaps(const Box& other) const {
            return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
        }
    };

    ShaftView();
    // Reads every active piece of the rooms and every bullet in flight.
    void Refresh();
    const std::vector<Box>& boxes() const { return _boxes; }

    // The collider's world box; false for shapes it cannot bound (polygons).
    static bool Bounds(const engine::Collider2D& collider, Box& out);

private:
    void AddColliders(engine::Transform* root);

    std::vector<Box> _boxes;
    std::vector<engine::Collider2D*> _colliders;
};
