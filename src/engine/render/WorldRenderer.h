// Base of everything the world camera draws (sprites, particle effects): a sorting order and a
// registry of the live instances, so the frame renderer never searches the scene for them.
#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class WorldView;

class WorldRenderer : public Component {
public:
    WorldRenderer();
    WorldRenderer(const WorldRenderer& other);
    ~WorldRenderer() override;

    // Higher orders draw later (on top); equal orders draw in creation order, so of two
    // renderers with the same order the one made later covers the other.
    int sortingOrder() const { return _sortingOrder; }
    void set_sortingOrder(int order) { _sortingOrder = order; }
    // Active in the hierarchy, enabled and not queued for destruction.
    bool isVisible() const;
    // True when a draws under b.
    static bool DrawsBefore(const WorldRenderer* a, const WorldRenderer* b);
    // Every live renderer, in no particular order.
    static const std::vector<WorldRenderer*>& All();

    // Draws into this frame's view; called in sorting order, only while visible.
    virtual void Draw(WorldView& view) const = 0;

protected:
    int _sortingOrder = 0;

private:
    void Enlist();

    uint64_t _serial = 0;
    size_t _slot = 0; // index in the registry, kept current for constant-time removal
};

} // namespace engine
