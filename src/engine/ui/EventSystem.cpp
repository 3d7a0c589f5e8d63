// Pointer routing: raycast, press, drag, release and click, after the rules in EventSystem.h.
#include "engine/ui/EventSystem.h"

#include "engine/core/ObjectStore.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCulling.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Keeps one PointerEventData record per pointer id between frames and turns the polled touch or
// mouse input into handler calls. Process refreshes each record and raycasts the canvas trees for
// the object under it; then it runs Press or Drag, and Release last. These steps look for a
// handler by walking up the parents from the hit object and call it through Execute. The records,
// the drag threshold and a scratch list of canvases live in the single EventState behind S().
// Queries such as IsPointerOverUI read what the latest Process left there, so they belong after it
// in the frame.
constexpr float DefaultDragThreshold = 10.0f;

struct EventState {
    std::vector<PointerEventData> pointers;
    // Filled anew by each Raycast; kept here so that its storage can be reused between calls.
    std::vector<Canvas*> canvases;
    float dragThreshold = DefaultDragThreshold;

    // The reserves spare the usual frame an allocation. They are no cap: an extra pointer makes
    // the vector grow, which moves the records.
    EventState() {
        pointers.reserve(11);
        canvases.reserve(8);
    }
};

// Built on first use, so it doesn't depend on the order in which static objects of other files are
// set up.
EventState& S() {
    static EventState state;
    return state;
}

Vector3 ToCanvasWorld(Vector2 screen) {
    return Canvas::ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

// Components that are disabled or queued for destruction don't count, so an event passes them by
// and goes on to a parent. Execute applies the same three tests; if the two differed, an object
// could be chosen as the target and then have nothing to run.
template <class I> bool CanHandle(const GameObject* o) {
    for (const auto& c : o->components()) {
        if (c->AsInterface<I>() != nullptr && !c->destroyQueued() && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The hit object or the nearest parent with an active handler of I; nullptr when none.
template <class I> GameObject* GetEventHandler(GameObject* start) {
    // The walk begins with the start object itself; a null start (nothing was hit) gives nullptr.
    for (GameObject* o = start; o != nullptr; o = o->parentObject()) {
        if (CanHandle<I>(o)) {
            return o;
        }
    }
    return nullptr;
}

// Calls fn on every active handler of I on target, in component order. Indexes, not iterators:
// a handler may add components.
template <class I>
void Execute(GameObject* target, PointerEventData& data, void (I::*fn)(PointerEventData&),
             const char* hook) {
    if (target == nullptr) {
        return;
    }
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        I* handler = c->AsInterface<I>();
        // Tested again for each component at its turn, because a handler called earlier in this
        // loop may have disabled or destroyed a later one.
        if (handler == nullptr || c->destroyQueued() || !c->isActiveAndEnabled()) {
            continue;
        }
        ObjectStore::Guard(*c, hook, [handler, fn, &data] { (handler->*fn)(data); });
    }
}

// The target that answered, or nullptr.
template <class I>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                             void (I::*fn)(PointerEventData&), const char* hook) {
    // The event stops at the nearest object that can handle it; parents further up with the same
    // interface are not called.
    GameObject* target = GetEventHandler<I>(start);
    Execute<I>(target, data, fn, hook);
    return target;
}

// Writes the point as bl + u * (width edge) + v * (height edge) and solves for u and v, which also
// works for a rotated rectangle. With bl (100, 50), edges (200, 0) and (0, 100) and the point
// (150, 75), det is 20000, u is 50 * 100 / 20000 = 0.25 and v is 200 * 25 / 20000 = 0.25, so the
// point is inside.
bool Contains(const RectTransform& rt, Vector3 world) {
    Rect r = rt.rect();
    Vector3 bl = rt.TransformPoint({r.x, r.y, 0.0f});
    Vector3 br = rt.TransformPoint({r.x + r.width, r.y, 0.0f});
    Vector3 tl = rt.TransformPoint({r.x, r.y + r.height, 0.0f});
    float ex = br.x - bl.x, ey = br.y - bl.y; // along the width
    float fx = tl.x - bl.x, fy = tl.y - bl.y; // along the height
    // The signed area spanned by the two edges. It is negative for a mirrored rectangle, and since
    // u and v are divided by it, their signs still come out right; hence only its size is tested
    // below.
    float det = ex * fy - ey * fx;
    if (std::fabs(det) < 1e-6f) {
        return false; // collapsed (a zero size or scale)
    }
    float dx = world.x - bl.x, dy = world.y - bl.y;
    float u = (dx * fy - dy * fx) / det;
    float v = (ex * dy - ey * dx) / det;
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

// The renderer's walk backwards, children before their parent and the last sibling first, so
// the first hit is the one drawn on top. onScreen: the point is on the screen, where nothing
// of a rect parked wholly off it can be.
GameObject* RaycastTree(const Transform& t, Vector3 world, bool onScreen) {
    GameObject* go = t.gameObject();
    // Returning here leaves out the whole subtree, so children of an inactive object are never
    // visited.
    if (!go->activeSelf() || go->destroyQueued()) {
        return nullptr;
    }
    if (const Canvas* canvas = go->canvas(); canvas != nullptr && !canvas->enabled()) {
        return nullptr;
    }
    if (onScreen && CanvasCulling::OutsideScreen(t, Display::width(), Display::height())) {
        return nullptr;
    }
    // Outside a mask nothing below it can be hit, as nothing below it is seen there.
    if (const RectMask2D* mask = go->rectMask2D(); mask != nullptr && mask->enabled()) {
        Vector2 min, max;
        // When WorldBounds returns false the mask sets no limit and the walk goes on into the
        // children.
        if (mask->WorldBounds(min, max) &&
            (world.x < min.x || world.x > max.x || world.y < min.y || world.y > max.y)) {
            return nullptr;
        }
    }
    const auto& children = t.children();
    // The index is unsigned: the test compares before it decrements, so the loop ends after child
    // 0 and is skipped for an empty list.
    for (size_t i = children.size(); i-- > 0;) {
        if (GameObject* hit = RaycastTree(*children[i], world, onScreen)) {
            return hit;
        }
    }
    for (const auto& component : go->components()) {
        const auto* g = component->As<Graphic>();
        // The active state of the object and of those walked through above it was checked on the
        // way down, so only the component's own state is left to test.
        if (g != nullptr && g->enabled() && !g->destroyQueued() && g->raycastTarget() &&
            g->rectTransform() != nullptr && Contains(*g->rectTransform(), world)) {
            return go;
        }
    }
    return nullptr;
}

PointerEventData& PointerFor(int id) {
    for (PointerEventData& p : S().pointers) {
        if (p.pointerId == id) {
            return p;
        }
    }
    // The reference points into the vector: it holds until another record is added or Process
    // erases one.
    PointerEventData& p = S().pointers.emplace_back();
    p.pointerId = id;
    return p;
}

// Ends a press in a fixed order: up, then click, then end of drag. The press fields are cleared
// only afterwards, because the handlers receive the same record and can still read them.
void Release(PointerEventData& data) {
    Execute<IPointerUpHandler>(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp,
                               "OnPointerUp");
    // Looked up from the object now under the pointer, and only after OnPointerUp has run, so a
    // click handler which that call disabled no longer counts. A press on a button's label and a
    // release on its background both lead up to the button and make a click.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(data.pointerOver.get());
    // The first test matters when nothing was pressed and nothing is under the pointer: both sides
    // would be null and compare equal.
    if (data.pointerPress && data.pointerPress.get() == clickHandler && data.eligibleForClick) {
        Execute<IPointerClickHandler>(clickHandler, data, &IPointerClickHandler::OnPointerClick,
                                      "OnPointerClick");
    }
    // dragging is set only after OnBeginDrag was sent, so OnEndDrag is not sent for a press that
    // never became a drag.
    if (data.pointerDrag && data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag,
                                 "OnEndDrag");
    }
    data.pointerPress.reset();
    data.pointerPressRaycast.reset();
    data.pointerDrag.reset();
    data.dragging = false;
    data.eligibleForClick = false;
}

void Press(PointerEventData& data) {
    data.delta = {};
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    // Set before OnInitializePotentialDrag is sent, so that a handler can turn it off there and
    // have the drag begin with the first movement.
    data.useDragThreshold = true;
    // The object actually hit, before any walk to a parent. InputField::PressedOutside reads it to
    // tell where a press landed.
    data.pointerPressRaycast = data.pointerOver;
    GameObject* over = data.pointerOver.get();
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
        over, data, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    // An object that handles only clicks must still be recorded as pressed, or Release would have
    // nothing to match the click handler against.
    if (press == nullptr) {
        press = GetEventHandler<IPointerClickHandler>(over);
    }
    data.pointerPress = press;
    // Searched for separately from the press, so the two may be different objects, such as a
    // button and the scroll view around it.
    data.pointerDrag = GetEventHandler<IDragHandler>(over);
    Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag,
        "OnInitializePotentialDrag");
}

void Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    // A pointer that rests sends no OnDrag, even in the middle of a drag.
    if (drag == nullptr || data.delta.sqrMagnitude() <= 0.0f) {
        return;
    }
    float threshold = S().dragThreshold;
    // Squared lengths are compared to spare a square root. With a threshold of 10, a move of (6,
    // 8) gives 36 + 64 = 100 and starts the drag, while (5, 8) gives 89 and does not.
    if (!data.dragging &&
        (!data.useDragThreshold ||
         (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold)) {
        Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        data.dragging = true;
    }
    if (!data.dragging) {
        return;
    }
    // A drag of another object (a scroll view under a button) takes the pointer from the press.
    if (data.pointerPress.get() != drag) {
        // Once pointerPress is cleared it still differs from drag, so this branch is entered again
        // on later moves; Execute then returns at once for the null target, and OnPointerUp is not
        // repeated.
        Execute<IPointerUpHandler>(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp,
                                   "OnPointerUp");
        data.eligibleForClick = false;
        data.pointerPress.reset();
        data.pointerPressRaycast.reset();
    }
    Execute<IDragHandler>(drag, data, &IDragHandler::OnDrag, "OnDrag");
}

// Drag runs before the release so that the last move of a press is not lost.
void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released,
                    bool fresh) {
    // A record made in this frame has no earlier position to measure from, so its first delta is
    // zero instead of a jump.
    data.delta = fresh ? Vector2{} : position - data.position;
    data.position = position;
    // Must come before Press and Release, which both start from pointerOver.
    data.pointerOver = EventSystem::Raycast(position);
    if (pressed) {
        Press(data);
    } else {
        Drag(data);
    }
    // Not an alternative to the press: when the button goes down and up within one frame, both
    // flags are set and the click still comes through.
    if (released) {
        Release(data);
    }
}

} // namespace

void EventSystem::Process() {
    auto& s = S();
    int touches = Input::touchCount();
    // Pointers of fingers that are gone (lifted in an earlier frame) are forgotten.
    std::erase_if(s.pointers, [touches](const PointerEventData& p) {
        // The mouse record is kept even while fingers are down, so its last position is there when
        // the mouse is read again.
        if (p.pointerId == PointerEventData::MousePointerId) {
            return false;
        }
        for (int i = 0; i < touches; ++i) {
            if (Input::GetTouch(i).fingerId == p.pointerId) {
                return false;
            }
        }
        return true;
    });
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            const Touch& t = Input::GetTouch(i);
            // Asked before PointerFor, which creates the missing record and would make the answer
            // always false.
            bool fresh = pointer(t.fingerId) == nullptr;
            PointerEventData& data = PointerFor(t.fingerId);
            ProcessPointer(data, t.position, t.phase == TouchPhase::Began,
                           t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled, fresh);
        }
        // While there are touches the mouse is not processed.
        return;
    }
    if (Input::mousePresent()) {
        bool fresh = pointer(PointerEventData::MousePointerId) == nullptr;
        PointerEventData& data = PointerFor(PointerEventData::MousePointerId);
        Vector3 m = Input::mousePosition();
        ProcessPointer(data, {m.x, m.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                       fresh);
    }
}

// A press or drag in progress is dropped without OnPointerUp or OnEndDrag.
void EventSystem::Reset() {
    S() = EventState{};
}

bool EventSystem::IsPointerOverUI() {
    if (Input::touchCount() > 0) {
        return IsPointerOverUI(Input::GetTouch(0).fingerId);
    }
    return IsPointerOverUI(PointerEventData::MousePointerId);
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    const PointerEventData* p = pointer(pointerId);
    // A pointer without a record, such as a mouse not yet seen, counts as not over the UI.
    return p != nullptr && p->pointerOver;
}

// The result points into the record list, so look it up again each frame rather than keep it.
const PointerEventData* EventSystem::pointer(int pointerId) {
    for (const PointerEventData& p : S().pointers) {
        if (p.pointerId == pointerId) {
            return &p;
        }
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(Vector2 screenPosition) {
    auto& s = S();
    Canvas::CollectRootCanvases(s.canvases);
    Vector3 world = ToCanvasWorld(screenPosition);
    // Culling may skip rectangles off the screen only when the point itself is on it; for a point
    // outside, such a rectangle could be the right hit.
    const bool onScreen = world.x >= 0.0f && world.y >= 0.0f &&
                          world.x <= static_cast<float>(Display::width()) &&
                          world.y <= static_cast<float>(Display::height());
    // Canvases drawn last are on top.
    for (size_t i = s.canvases.size(); i-- > 0;) {
        const Canvas* canvas = s.canvases[i];
        if (canvas->rectTransform() == nullptr) {
            continue;
        }
        if (GameObject* hit = RaycastTree(*canvas->transform(), world, onScreen)) {
            return hit;
        }
    }
    return nullptr;
}

float EventSystem::pixelDragThreshold() {
    return S().dragThreshold;
}

void EventSystem::set_pixelDragThreshold(float pixels) {
    // A negative distance becomes 0, with which any movement starts a drag.
    S().dragThreshold = pixels < 0.0f ? 0.0f : pixels;
}

Vector2 EventSystem::ScreenToLocalPoint(const RectTransform& rect, Vector2 screenPosition) {
    Vector3 local = rect.InverseTransformPoint(ToCanvasWorld(screenPosition));
    return {local.x, local.y};
}

// Tests the geometry alone: masks, inactive objects and whatever lies on top play no part, unlike
// in Raycast.
bool EventSystem::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPosition) {
    return Contains(rect, ToCanvasWorld(screenPosition));
}

} // namespace engine
