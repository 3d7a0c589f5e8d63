// Root layout, draw order and registration of Canvas.
#include "engine/ui/Canvas.h"

#include "engine/core/Loop.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace engine {

namespace {

// Every live canvas, in creation order; the display keeps a handful.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> all = [] {
        std::vector<Canvas*> v;
        v.reserve(16);
        return v;
    }();
    return all;
}

// What a walk from the roots in hierarchy order would find: every object on the path active,
// and this the first live canvas of the first object on it that has one.
bool IsDrawnRoot(const Canvas* canvas) {
    const GameObject* go = canvas->gameObject();
    if (canvas->destroyQueued() || !canvas->enabled() || go->GetComponent<Canvas>() != canvas) {
        return false;
    }
    if (!go->activeSelf() || go->destroyQueued()) {
        return false;
    }
    for (const GameObject* o = go->parentObject(); o != nullptr; o = o->parentObject()) {
        if (!o->activeSelf() || o->destroyQueued() || o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t != nullptr; t = t->parent()) {
        ++depth;
    }
    return depth;
}

// Hierarchy (pre-)order of two objects, neither above the other.
bool HierarchyBefore(const Transform* a, const Transform* b) {
    int da = Depth(a);
    int db = Depth(b);
    for (; da > db; --da) {
        a = a->parent();
    }
    for (; db > da; --db) {
        b = b->parent();
    }
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->GetSiblingIndex() < b->GetSiblingIndex();
}

} // namespace

Canvas::Canvas() {
    LiveCanvases().push_back(this);
    LayoutRebuilder::Listen();
}

Canvas::Canvas(const Canvas& other)
    : Component(other), _sortingOrder(other._sortingOrder), _scaleFactor(other._scaleFactor),
      _worldCamera(other._worldCamera) {
    LiveCanvases().push_back(this);
    LayoutRebuilder::Listen();
}

Canvas::~Canvas() {
    std::erase(LiveCanvases(), this);
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->rectTransform();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject()->parentObject(); o != nullptr; o = o->parentObject()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !isRootCanvas()) {
        return;
    }
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float scaleFactor = scaler != nullptr && scaler->enabled()
                                  ? scaler->ScaleFactorFor(screenWidth, screenHeight)
                                  : 1.0f;
    if (scaleFactor != _scaleFactor) {
        _scaleFactor = scaleFactor;
        LayoutRebuilder::MarkTreeForRebuild(*rt); // texts are measured in screen pixels
    }
    float w = static_cast<float>(screenWidth);
    float h = static_cast<float>(screenHeight);
    Vector2 size{w / _scaleFactor, h / _scaleFactor};
    rt->set_rootSize(size);
    rt->set_anchorMin({0.0f, 0.0f});
    rt->set_anchorMax({1.0f, 1.0f});
    // Zero under a plain parent; under a rect parent it cancels that parent's size.
    rt->set_sizeDelta(size - rt->parentSize());
    rt->set_localEulerAngles({});
    Vector3 parentScale = rt->parent() != nullptr ? rt->parent()->lossyScale() : Vector3{1, 1, 1};
    auto share = [this](float p) { return p != 0.0f ? _scaleFactor / p : _scaleFactor; };
    rt->set_localScale({share(parentScale.x), share(parentScale.y), 1.0f});
    Vector2 pivot = rt->pivot();
    rt->set_position({pivot.x * w, pivot.y * h, 0.0f});
    LayoutRebuilder::RebuildDirty();
}

void Canvas::ForceUpdateCanvases() {
    static std::vector<Canvas*> canvases; // reused: callers may run this every frame
    CollectRootCanvases(canvases);
    for (Canvas* canvas : canvases) {
        canvas->UpdateLayout(Display::width(), Display::height());
    }
}

void Canvas::CollectRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : LiveCanvases()) {
        if (IsDrawnRoot(canvas)) {
            out.push_back(canvas);
        }
    }
    // Stable insertion sorts, hierarchy order then sorting order: std::stable_sort takes a heap
    // buffer, and this runs every frame over a handful of canvases.
    auto sortBy = [&out](auto before) {
        for (auto it = out.begin(); it != out.end(); ++it) {
            std::rotate(std::upper_bound(out.begin(), it, *it, before), it, it + 1);
        }
    };
    sortBy([](const Canvas* a, const Canvas* b) {
        return HierarchyBefore(a->transform(), b->transform());
    });
    sortBy([](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
}

Vector3 Canvas::ScreenToWorldPoint(Vector3 screen) {
    return {screen.x, static_cast<float>(Display::height()) - screen.y, screen.z};
}

Vector3 Canvas::WorldToScreenPoint(Vector3 world) {
    return {world.x, static_cast<float>(Display::height()) - world.y, world.z};
}

void Canvas::Awake() {
    if (RectTransform* rt = rectTransform()) {
        LayoutRebuilder::MarkTreeForRebuild(*rt);
    }
    UpdateLayout(Display::width(), Display::height());
}

void Canvas::OnEnable() {
    if (RectTransform* rt = rectTransform()) {
        LayoutRebuilder::MarkTreeForRebuild(*rt);
    }
    UpdateLayout(Display::width(), Display::height());
}

void Canvas::LateUpdate() {
    if (!Loop::hooks().render) {
        LayoutRebuilder::RebuildDirty();
    }
}

template <> void ComponentRegistration<Canvas>::Describe(TypeBuilder<Canvas>& b) {
    b.Field("sortingOrder", &Canvas::_sortingOrder).Field("worldCamera", &Canvas::_worldCamera);
}
DEEPSHOT_REGISTER(Canvas);

} // namespace engine
