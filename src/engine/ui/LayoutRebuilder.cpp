// Layout walk order and the queue of layout roots, after the rules in LayoutRebuilder.h.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Past this many distinct changes in a frame (a scene being built) every canvas is laid out.
constexpr size_t MaxPending = 256;

struct Pending {
    const RectTransform* raw = nullptr; // identity only; ref says whether it still lives
    Ref<RectTransform> ref;
    bool tree = false;
};

struct RebuildState {
    std::vector<Pending> pending;
    std::vector<Transform*> roots;
    std::vector<Canvas*> canvases;
    bool overflow = false;
    bool rebuilding = false;
    uint64_t rebuilds = 0;

    RebuildState() {
        pending.reserve(MaxPending);
        roots.reserve(MaxPending);
        canvases.reserve(8);
    }
};

RebuildState& S() {
    static RebuildState state;
    return state;
}

bool Skipped(const Transform& t) {
    const GameObject* go = t.gameObject();
    return !go->activeSelf() || go->destroyQueued();
}

bool HasGroup(const Transform& t) {
    const LayoutGroup* group = t.GetComponent<LayoutGroup>();
    return group != nullptr && group->enabled();
}

bool IsController(const Transform& t) {
    const ContentSizeFitter* fitter = t.GetComponent<ContentSizeFitter>();
    return HasGroup(t) || (fitter != nullptr && fitter->enabled());
}

// Whether a canvas lays t out: t and everything above it active, under an enabled root canvas.
bool LaidOut(const Transform& t) {
    const Canvas* outermost = nullptr;
    for (const Transform* p = &t; p != nullptr; p = p->parent()) {
        if (Skipped(*p)) {
            return false;
        }
        if (const Canvas* canvas = p->GetComponent<Canvas>()) {
            outermost = canvas;
        }
    }
    return outermost != nullptr && outermost->enabled() && outermost->rectTransform() != nullptr;
}

// The outermost of the chain of enabled groups above t, else t; nullptr when t is no more
// than an element that no layout reads.
Transform* LayoutRoot(Transform& t, bool tree) {
    Transform* root = &t;
    for (Transform* p = t.parent(); p != nullptr && HasGroup(*p); p = p->parent()) {
        root = p;
    }
    return root != &t || tree || IsController(t) ? root : nullptr;
}

// The root that a queued change asks for, now that the frame's changes are made. A rect that
// went inactive or away still counts for the group it leaves.
Transform* Resolve(const Pending& p) {
    RectTransform* rect = p.ref.get();
    if (rect == nullptr) {
        return nullptr;
    }
    if (LaidOut(*rect)) {
        return LayoutRoot(*rect, p.tree);
    }
    Transform* parent = rect->parent();
    if (parent != nullptr && HasGroup(*parent) && LaidOut(*parent)) {
        return LayoutRoot(*parent, false);
    }
    return nullptr;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t != nullptr; t = t->parent()) {
        ++depth;
    }
    return depth;
}

bool Below(const Transform* t, const Transform* ancestor) {
    for (t = t->parent(); t != nullptr; t = t->parent()) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void LayoutRebuilder::Rebuild(Transform& root) {
    auto& s = S();
    const bool was = s.rebuilding;
    // What the pass itself sets is part of this layout, not a change to queue.
    s.rebuilding = true;
    for (int axis = 0; axis < 2; ++axis) {
        Fit(root, axis);
        Arrange(root, axis);
    }
    s.rebuilding = was;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    Queue(rect, false);
}

void LayoutRebuilder::MarkTreeForRebuild(RectTransform& rect) {
    Queue(rect, true);
}

void LayoutRebuilder::RebuildDirty() {
    auto& s = S();
    if (s.rebuilding || (s.pending.empty() && !s.overflow)) {
        return;
    }
    s.roots.clear();
    if (s.overflow) {
        Canvas::CollectRootCanvases(s.canvases);
        for (Canvas* canvas : s.canvases) {
            if (canvas->rectTransform() != nullptr) {
                s.roots.push_back(canvas->transform());
            }
        }
    } else {
        for (const Pending& p : s.pending) {
            Transform* root = Resolve(p);
            if (root != nullptr &&
                std::find(s.roots.begin(), s.roots.end(), root) == s.roots.end()) {
                s.roots.push_back(root);
            }
        }
    }
    s.pending.clear();
    s.overflow = false;
    // Outer roots first: a root below one already laid out was laid out with it.
    std::sort(s.roots.begin(), s.roots.end(),
              [](const Transform* a, const Transform* b) { return Depth(a) < Depth(b); });
    for (size_t i = 0; i < s.roots.size(); ++i) {
        Transform* root = s.roots[i];
        bool covered = std::any_of(s.roots.begin(), s.roots.begin() + static_cast<long>(i),
                                   [root](const Transform* outer) { return Below(root, outer); });
        if (!covered) {
            Rebuild(*root);
            ++s.rebuilds;
        }
    }
    s.roots.clear();
}

void LayoutRebuilder::Listen() {
    RectTransform::layoutChanged = &LayoutRebuilder::RectChanged;
}

uint64_t LayoutRebuilder::rebuildCount() {
    return S().rebuilds;
}

void LayoutRebuilder::RectChanged(RectTransform& rect, Transform::LayoutChange change) {
    switch (change) {
    case Transform::LayoutChange::Rect:
        Queue(rect, true);
        break;
    case Transform::LayoutChange::Position:
        // A place matters only where a group sets it.
        if (const Transform* parent = rect.parent(); parent != nullptr && HasGroup(*parent)) {
            Queue(rect, false);
        }
        break;
    case Transform::LayoutChange::Children:
        if (HasGroup(rect)) {
            Queue(rect, false);
        }
        break;
    }
}

void LayoutRebuilder::Queue(RectTransform& rect, bool tree) {
    auto& s = S();
    if (s.rebuilding || s.overflow) {
        return;
    }
    for (Pending& p : s.pending) {
        if (p.raw == &rect) {
            if (p.ref.get() != &rect) {
                p.ref = &rect; // a new rect where a destroyed one was
                p.tree = false;
            }
            p.tree = p.tree || tree;
            return;
        }
    }
    if (s.pending.size() == MaxPending) {
        s.overflow = true;
        return;
    }
    s.pending.push_back({&rect, Ref<RectTransform>(&rect), tree});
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
