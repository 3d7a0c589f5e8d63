// Root layout, draw order and registration of Canvas.
#include "engine/ui/Canvas.h"

#include "engine/core/Loop.h"
#include "engine/core/ObjectStore.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace engine {

namespace {

// Depth-first in hierarchy order; the first canvas on a path owns everything below it.
void CollectBelow(const Transform* t, std::vector<Canvas*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->destroyQueued()) {
        return;
    }
    if (Canvas* canvas = go->GetComponent<Canvas>()) {
        if (canvas->enabled()) {
            out.push_back(canvas);
        }
        return;
    }
    for (const Transform* child : t->children()) {
        CollectBelow(child, out);
    }
}

} // namespace

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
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
    _scaleFactor = scaler != nullptr && scaler->enabled()
                       ? scaler->ScaleFactorFor(screenWidth, screenHeight)
                       : 1.0f;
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
    LayoutRebuilder::Rebuild(*rt);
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
    for (const Transform* root : ObjectStore::Roots()) {
        CollectBelow(root, out);
    }
    // A stable insertion sort: std::stable_sort takes a heap buffer, and this runs every frame
    // over a handful of canvases.
    auto byOrder = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    };
    for (auto it = out.begin(); it != out.end(); ++it) {
        std::rotate(std::upper_bound(out.begin(), it, *it, byOrder), it, it + 1);
    }
}

Vector3 Canvas::ScreenToWorldPoint(Vector3 screen) {
    return {screen.x, static_cast<float>(Display::height()) - screen.y, screen.z};
}

Vector3 Canvas::WorldToScreenPoint(Vector3 world) {
    return {world.x, static_cast<float>(Display::height()) - world.y, world.z};
}

void Canvas::Awake() {
    UpdateLayout(Display::width(), Display::height());
}

void Canvas::OnEnable() {
    UpdateLayout(Display::width(), Display::height());
}

void Canvas::LateUpdate() {
    RectTransform* rt = rectTransform();
    if (!Loop::hooks().render && rt != nullptr && isRootCanvas()) {
        LayoutRebuilder::Rebuild(*rt);
    }
}

template <> void ComponentRegistration<Canvas>::Describe(TypeBuilder<Canvas>& b) {
    b.Field("sortingOrder", &Canvas::_sortingOrder).Field("worldCamera", &Canvas::_worldCamera);
}
DEEPSHOT_REGISTER(Canvas);

} // namespace engine
