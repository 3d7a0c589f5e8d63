// Layout walk order, after the rules in LayoutRebuilder.h.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

bool Skipped(const Transform& t) {
    const GameObject* go = t.gameObject();
    return !go->activeSelf() || go->destroyQueued();
}

} // namespace

void LayoutRebuilder::Rebuild(Transform& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Fit(root, axis);
        Arrange(root, axis);
    }
}

void LayoutRebuilder::Fit(Transform& t, int axis) {
    if (Skipped(t)) {
        return;
    }
    for (Transform* child : t.children()) {
        Fit(*child, axis);
    }
    if (auto* fitter = t.GetComponent<ContentSizeFitter>();
        fitter != nullptr && fitter->enabled()) {
        fitter->SetLayout(axis);
    }
}

void LayoutRebuilder::Arrange(Transform& t, int axis) {
    if (Skipped(t)) {
        return;
    }
    if (auto* group = t.GetComponent<LayoutGroup>(); group != nullptr && group->enabled()) {
        group->SetLayout(axis);
    }
    for (Transform* child : t.children()) {
        Arrange(*child, axis);
    }
}

} // namespace engine
