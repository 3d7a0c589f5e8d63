// The registry of live world renderers and their draw order.
#include "engine/render/WorldRenderer.h"

namespace engine {

namespace {

// Never destroyed: objects may still be torn down by other statics at program exit.
std::vector<WorldRenderer*>& Registry() {
    static auto* all = new std::vector<WorldRenderer*>();
    return *all;
}
uint64_t nextSerial = 0;

} // namespace

WorldRenderer::WorldRenderer() {
    Enlist();
}

WorldRenderer::WorldRenderer(const WorldRenderer& other)
    : Component(other), _sortingOrder(other._sortingOrder) {
    Enlist();
}

void WorldRenderer::Enlist() {
    _serial = nextSerial++;
    _slot = Registry().size();
    Registry().push_back(this);
}

WorldRenderer::~WorldRenderer() {
    auto& all = Registry();
    all[_slot] = all.back();
    all[_slot]->_slot = _slot;
    all.pop_back();
}

bool WorldRenderer::isVisible() const {
    return !destroyQueued() && isActiveAndEnabled() && !gameObject()->destroyQueued();
}

bool WorldRenderer::DrawsBefore(const WorldRenderer* a, const WorldRenderer* b) {
    if (a->_sortingOrder != b->_sortingOrder) {
        return a->_sortingOrder < b->_sortingOrder;
    }
    return a->_serial < b->_serial;
}

const std::vector<WorldRenderer*>& WorldRenderer::All() {
    return Registry();
}

} // namespace engine
