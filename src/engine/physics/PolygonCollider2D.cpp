// Polygon placement (convex outlines whole, others split into triangles by ear clipping) and
// registration of PolygonCollider2D.
#include "engine/physics/PolygonCollider2D.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

constexpr size_t MaxConvexPoints = 8; // Box2D's limit for one polygon

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a. With o (0,0), a (1,0), b (0,1) it gives 1 * 1 - 0 * 0 = 1; swapping a and b gives -1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for a counter-clockwise outline. j starts at the last point and then
// trails i, so the closing edge counts too. The default unit square adds 0.5 for each edge, twice
// = 2, area 1.
float SignedArea(const std::vector<Vector2>& p) {
    float twice = 0.0f;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        twice += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return twice * 0.5f;
}

// Compares the turning direction at each corner, so either winding passes. Flat corners have sign
// 0 and neither set nor break the direction.
bool IsConvex(const std::vector<Vector2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        int s = c > 0.0f ? 1 : (c < 0.0f ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) {
            return false;
        }
        sign = s != 0 ? s : sign;
    }
    return true;
}

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, which keeps an ear from
// being cut through a corner that touches it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

} // namespace

void PolygonCollider2D::set_points(std::vector<Vector2> value) {
    _points = std::move(value);
    // The stored points alone change nothing in the world; the mark gets the shapes rebuilt from
    // them.
    MarkShapeChanged();
}

void PolygonCollider2D::EmitShapes(const ShapePlacement& placement, ShapeSink& sink) const {
    if (_points.size() < 3) {
        return;
    }
    // Reused between rebuilds so that a shape following a tweened scale allocates nothing.
    static std::vector<Vector2> local;
    // Indices into local: cutting an ear erases an index here while the points stay where they
    // are.
    static std::vector<size_t> ring;
    local.assign(_points.begin(), _points.end());
    // The offset is in local space, so it goes on before the placement is applied.
    for (Vector2& p : local) {
        p += _offset;
    }
    float area = SignedArea(local);
    // Points on one line enclose nothing, so no shape is emitted.
    if (area == 0.0f) {
        return;
    }
    auto emitTriangle = [&](size_t a, size_t b, size_t c) {
        Vector2 tri[3] = {placement.Apply(local[a]), placement.Apply(local[b]),
                          placement.Apply(local[c])};
        sink.Polygon(tri, 3);
    };
    // The size test comes first and also bounds the writes into placed below.
    if (local.size() <= MaxConvexPoints && IsConvex(local)) {
        Vector2 placed[MaxConvexPoints];
        for (size_t i = 0; i < local.size(); ++i) {
            placed[i] = placement.Apply(local[i]);
        }
        sink.Polygon(placed, static_cast<int>(local.size()));
        return;
    }
    // Ear clipping over a counter-clockwise ring of indices.
    ring.clear();
    for (size_t i = 0; i < local.size(); ++i) {
        ring.push_back(i);
    }
    // The ear test below takes a positive cross product as a convex corner, which holds only for
    // counter-clockwise order.
    if (area < 0.0f) {
        std::reverse(ring.begin(), ring.end());
    }
    while (ring.size() > 3) {
        size_t n = ring.size();
        size_t ear = n; // none found yet
        for (size_t i = 0; i < n && ear == n; ++i) {
            size_t a = ring[(i + n - 1) % n];
            size_t b = ring[i];
            size_t c = ring[(i + 1) % n];
            if (Cross(local[a], local[b], local[c]) <= 0.0f) {
                continue; // reflex or flat corner
            }
            bool empty = true;
            // Only corners still in the ring can block an ear; those already cut off no longer
            // belong to the remaining outline.
            for (size_t k : ring) {
                if (k != a && k != b && k != c &&
                    InTriangle(local[k], local[a], local[b], local[c])) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                ear = i;
            }
        }
        if (ear == n) {
            ear = 0; // self-crossing outline: cut anyway rather than loop forever
        }
        // Each pass emits one triangle and removes its tip, so n points give n - 2 triangles: 5
        // points take two passes plus the final triangle, 3 in all.
        emitTriangle(ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    emitTriangle(ring[0], ring[1], ring[2]);
}

template <>
void ComponentRegistration<PolygonCollider2D>::Describe(TypeBuilder<PolygonCollider2D>& b) {
    b.Field("isTrigger", &PolygonCollider2D::_isTrigger)
        .Field("offset", &PolygonCollider2D::_offset)
        .Field("points", &PolygonCollider2D::_points);
}
DEEPSHOT_REGISTER(PolygonCollider2D);

} // namespace engine
