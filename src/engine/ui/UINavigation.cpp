// Focus, its moves and presses, and the focus frame, after the rules in UINavigation.h.
#include "engine/ui/UINavigation.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Moves a keyboard focus among the selectables under one root and draws a frame round it. Process
// runs once a frame: it handles pointer presses and a missing root, lets a key-taking widget keep
// its keys, then finds a first focus or applies a step and a press. Collect rebuilds the reading
// order whenever it is needed, and Tab, arrows and the first focus all work from it. All state
// lives in the single object behind S().
constexpr float FrameThickness = 3.0f; // canvas units
constexpr float FramePadding = 4.0f;   // canvas units between the widget and the frame
const Color FrameColor{1.0f, 0.82f, 0.25f, 1.0f};
// Frames the first selectable of a new screen must hold still before the focus stays on it: a
// panel may wait before it moves in, with another part of it already on the canvas.
constexpr int SettleFrames = 20;

// A selectable that passed Place. The pointer is raw, so entries are used only right after the
// Collect that made them.
struct Placed {
    Selectable* selectable = nullptr;
    Vector2 centre; // screen pixels, y down
    float halfHeight = 0.0f;
};

// The focus and its press, the settling count, the frame with the corners it was last drawn for,
// and scratch lists. After Collect, placed and order match index for index.
struct NavigationState {
    Ref<GameObject> root;
    Ref<Selectable> focused;
    Ref<Selectable> pressed; // the focus a press key went down on
    bool navigating = false;
    bool settling = false; // the focus follows the first selectable until it holds still
    Vector2 settleCentre;
    int stillFrames = 0;
    Ref<GameObject> frame;
    Vector3 frameMin;
    Vector3 frameMax;
    std::vector<Selectable*> all;
    std::vector<Placed> placed;
    std::vector<Selectable*> order;

    NavigationState() {
        all.reserve(64);
        placed.reserve(64);
        order.reserve(64);
    }
};

NavigationState& S() {
    static NavigationState state;
    return state;
}

// The object counts as under itself, and a null object, as from a raycast that hits nothing, is
// under no ancestor.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o != nullptr; o = o->parentObject()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

// The rectangle's corners in canvas world space (pixels, y up).
void WorldCorners(const RectTransform& rt, Vector3& min, Vector3& max) {
    const Rect r = rt.rect();
    const Vector3 a = rt.TransformPoint({r.x, r.y, 0.0f});
    const Vector3 b = rt.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    // A flipped or turned rectangle can swap the two corners, so each axis is sorted again.
    min = {std::min(a.x, b.x), std::min(a.y, b.y), 0.0f};
    max = {std::max(a.x, b.x), std::max(a.y, b.y), 0.0f};
}

// Where a tap at the widget's centre lands on the widget itself.
bool Place(Selectable& s, Placed& out) {
    const RectTransform* rt = s.gameObject()->rectTransform();
    if (rt == nullptr || !s.IsInteractable()) {
        return false;
    }
    Vector3 min;
    Vector3 max;
    WorldCorners(*rt, min, max);
    const Vector3 centre = Canvas::WorldToScreenPoint((min + max) * 0.5f);
    const Vector2 screen{centre.x, centre.y};
    // The hit may be a child, such as a label inside a button, so an ancestor test is used and not
    // equality.
    if (!IsUnder(EventSystem::Raycast(screen), s.gameObject())) {
        return false;
    }
    out = {&s, screen, (max.y - min.y) * 0.5f};
    return true;
}

// Fills order with the root's selectables that take part, in reading order.
void Collect() {
    auto& s = S();
    s.all.clear();
    s.placed.clear();
    s.order.clear();
    GameObject* root = s.root.get();
    if (root == nullptr) {
        return;
    }
    root->GetComponentsInChildren<Selectable>(s.all);
    for (Selectable* selectable : s.all) {
        if (Placed p; Place(*selectable, p)) {
            s.placed.push_back(p);
        }
    }
    // Sorting takes two passes, by height and then by x inside each row. One comparison with a
    // height tolerance would not be transitive, which std::sort requires.
    std::sort(s.placed.begin(), s.placed.end(),
              [](const Placed& a, const Placed& b) { return a.centre.y < b.centre.y; });
    // A row: widgets whose centres lie within half the first one's height of it.
    for (size_t start = 0; start < s.placed.size();) {
        size_t end = start + 1;
        // With a first centre at y 100 and half height 20 the limit is 120: a centre at 115 joins
        // the row, one at 120 starts the next. Measuring from the first widget keeps a staircase
        // from merging into one row.
        const float limit = s.placed[start].centre.y + std::max(s.placed[start].halfHeight, 1.0f);
        while (end < s.placed.size() && s.placed[end].centre.y < limit) {
            ++end;
        }
        std::sort(s.placed.begin() + static_cast<std::ptrdiff_t>(start),
                  s.placed.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
        start = end;
    }
    for (const Placed& p : s.placed) {
        s.order.push_back(p.selectable);
    }
}

// Index in order, or -1.
int IndexOf(const Selectable* selectable) {
    const auto& order = S().order;
    auto it = std::find(order.begin(), order.end(), selectable);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// Also drops a press under way, so releasing the key after the focus has changed submits nothing.
void Focus(Selectable* selectable) {
    S().focused = selectable;
    S().pressed.reset();
}

// Picks the target of an arrow step. Collect must have run, and from must be a valid index into
// its lists; the result is null when there is nowhere to go.
Selectable* Nearest(int from, Selectable::MoveDirection direction) {
    const auto& placed = S().placed;
    Vector2 way;
    switch (direction) {
    case Selectable::MoveDirection::Left:
        way = {-1.0f, 0.0f};
        break;
    case Selectable::MoveDirection::Right:
        way = {1.0f, 0.0f};
        break;
    case Selectable::MoveDirection::Up:
        way = {0.0f, -1.0f};
        break;
    case Selectable::MoveDirection::Down:
        way = {0.0f, 1.0f};
        break;
    }
    const Vector2 c = placed[static_cast<size_t>(from)].centre;
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Vector2 v = placed[i].centre - c;
        const float along = v.x * way.x + v.y * way.y;
        // Less than one pixel ahead counts as not that way, so widgets in the same column are no
        // targets for Left or Right.
        if (static_cast<int>(i) == from || along < 1.0f) {
            continue;
        }
        // The arrow is a unit vector, so the cross product is the sideways distance. For Right, an
        // offset of (100, 10) scores 120 and (60, 40) scores 140, so the first wins.
        const float score = along + 2.0f * std::fabs(v.x * way.y - v.y * way.x);
        // The strict comparison leaves a tie with the earlier widget in reading order.
        if (best == nullptr || score < bestScore) {
            best = placed[i].selectable;
            bestScore = score;
        }
    }
    if (best != nullptr) {
        return best;
    }
    // This fallback stops at both ends, where Tab goes round.
    const bool forward = direction == Selectable::MoveDirection::Right ||
                         direction == Selectable::MoveDirection::Down;
    const int next = from + (forward ? 1 : -1);
    return next >= 0 && next < static_cast<int>(placed.size())
               ? placed[static_cast<size_t>(next)].selectable
               : nullptr;
}

// Builds four bars under one parent: top, bottom, left and right. Their anchors stretch each along
// its side, so ShowFrame only has to size the parent.
GameObject* MakeFrame() {
    GameObject* frame = GameObject::Create("FocusFrame", true);
    struct Bar {
        Vector2 anchorMin, anchorMax, pivot, size;
    };
    // A zero in size means that the length on that axis comes from the anchors alone. The pivots
    // put each bar inside the parent's edge.
    const Bar bars[] = {
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, FrameThickness}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, FrameThickness}},
        {{0, 0}, {0, 1}, {0, 0.5f}, {FrameThickness, 0}},
        {{1, 0}, {1, 1}, {1, 0.5f}, {FrameThickness, 0}},
    };
    for (const Bar& b : bars) {
        GameObject* bar = GameObject::Create("Edge", true);
        RectTransform* rt = bar->rectTransform();
        rt->SetParent(frame->rectTransform(), false);
        rt->set_anchorMin(b.anchorMin);
        rt->set_anchorMax(b.anchorMax);
        rt->set_pivot(b.pivot);
        rt->set_sizeDelta(b.size);
        rt->set_anchoredPosition({0.0f, 0.0f});
        Image* image = bar->AddComponent<Image>();
        image->set_color(FrameColor);
        // The bars lie over neighbouring widgets; as raycast targets they could take taps and make
        // Place reject what is under them.
        image->set_raycastTarget(false);
    }
    return frame;
}

// The outermost canvas rectangle above the object, or nullptr.
RectTransform* RootCanvasRect(GameObject* o) {
    RectTransform* found = nullptr;
    // The walk does not stop at the first canvas, so the last one found is the outermost.
    for (; o != nullptr; o = o->parentObject()) {
        if (o->canvas() != nullptr) {
            found = o->rectTransform();
        }
    }
    return found;
}

void HideFrame() {
    if (GameObject* frame = S().frame.get(); frame != nullptr && frame->activeSelf()) {
        frame->SetActive(false);
    }
}

// The frame round the focus, on top of the focus's canvas; moved only when the focus moved.
void ShowFrame(Selectable& focus) {
    auto& s = S();
    const RectTransform* rt = focus.gameObject()->rectTransform();
    RectTransform* canvas = RootCanvasRect(focus.gameObject());
    if (rt == nullptr || canvas == nullptr) {
        HideFrame();
        return;
    }
    GameObject* frame = s.frame.get();
    if (frame == nullptr) {
        frame = MakeFrame();
        s.frame = frame;
    }
    RectTransform* fr = frame->rectTransform();
    // Clearing the stored corners makes the comparison below see a change, so the frame is placed
    // again in its new parent's coordinates.
    if (fr->parent() != canvas) {
        fr->SetParent(canvas, false);
        s.frameMin = s.frameMax = {};
    }
    if (fr->GetSiblingIndex() + 1 != canvas->childCount()) {
        fr->SetAsLastSibling();
    }
    Vector3 min;
    Vector3 max;
    WorldCorners(*rt, min, max);
    // The active test matters after HideFrame: a focus that has not moved still needs its frame
    // switched back on.
    if (!(min == s.frameMin) || !(max == s.frameMax) || !frame->activeSelf()) {
        s.frameMin = min;
        s.frameMax = max;
        const Vector3 a = canvas->InverseTransformPoint(min);
        const Vector3 b = canvas->InverseTransformPoint(max);
        // Anchored at the canvas's pivot, which is its local origin.
        fr->set_anchorMin(canvas->pivot());
        fr->set_anchorMax(canvas->pivot());
        fr->set_pivot({0.0f, 0.0f});
        // Local corners (10, 20) and (110, 60) with padding 4 give position (6, 16) and size (108,
        // 48).
        fr->set_anchoredPosition({a.x - FramePadding, a.y - FramePadding});
        fr->set_sizeDelta({b.x - a.x + 2.0f * FramePadding, b.y - a.y + 2.0f * FramePadding});
        frame->SetActive(true);
    }
}

void Submit(Selectable& selectable) {
    ObjectStore::Guard(selectable, "OnSubmit", [&selectable] { selectable.OnSubmit(); });
}

bool Move(Selectable& selectable, Selectable::MoveDirection direction) {
    // Stays false if the handler never assigns it, and the arrow then moves the focus instead.
    bool used = false;
    ObjectStore::Guard(selectable, "OnMove",
                       [&selectable, &used, direction] { used = selectable.OnMove(direction); });
    return used;
}

// The arrow or Tab step pressed this frame; false when none was.
bool StepKey(Selectable::MoveDirection& direction, bool& tab) {
    using D = Selectable::MoveDirection;
    // Tab wins over an arrow pressed in the same frame and leaves direction untouched.
    tab = Input::GetKeyDown(KeyCode::Tab);
    if (tab) {
        return true;
    }
    const std::pair<KeyCode, D> arrows[] = {{KeyCode::UpArrow, D::Up},
                                            {KeyCode::DownArrow, D::Down},
                                            {KeyCode::LeftArrow, D::Left},
                                            {KeyCode::RightArrow, D::Right}};
    for (const auto& [key, d] : arrows) {
        if (Input::GetKeyDown(key)) {
            direction = d;
            return true;
        }
    }
    return false;
}

} // namespace

// Runs one frame of navigation. The early returns are in order of priority, and each leaves the
// frame either hidden or round the current focus.
void UINavigation::Process() {
    auto& s = S();
    const bool pointerPressed =
        Input::GetMouseButtonDown(0) ||
        (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
    // There is no return here, so a navigation key in the same frame can still bring the focus
    // back.
    if (pointerPressed) {
        s.navigating = false;
        Focus(nullptr);
    }
    GameObject* root = s.root.get();
    // navigating is left as it is, so a screen that becomes active again gets a focus without
    // another key.
    if (root == nullptr || !root->activeInHierarchy()) {
        Focus(nullptr);
        HideFrame();
        return;
    }
    Selectable* focus = s.focused.get();
    if (focus != nullptr && focus->TakesKeys()) {
        ShowFrame(*focus);
        return;
    }
    Selectable::MoveDirection direction = Selectable::MoveDirection::Down;
    bool tab = false;
    const bool step = StepKey(direction, tab);
    const bool pressDown = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
    const bool pressUp = Input::GetKeyUp(KeyCode::Return) || Input::GetKeyUp(KeyCode::Space);
    if (step || pressDown) {
        s.navigating = true;
    }
    if (!s.navigating) {
        HideFrame();
        return;
    }
    // Waiting for a focus (a new root, the focus gone): the first selectable, followed while
    // the screen comes in (its first one may change as more of it reaches the canvas) until it
    // holds still for SettleFrames. The key that brought navigation on only shows it.
    const bool key = step || pressDown || pressUp;
    Placed probe;
    // The raycast in Place runs only on frames with a key. A focus that a tap could no longer
    // reach is then replaced by the first selectable.
    const bool focusHolds = focus != nullptr && (!key || Place(*focus, probe));
    if (!focusHolds || (s.settling && !key)) {
        Collect();
        Selectable* first = s.order.empty() ? nullptr : s.order.front();
        const Vector2 at = first != nullptr ? s.placed.front().centre : Vector2{};
        const bool still = first != nullptr && first == focus && at == s.settleCentre;
        // Any change of widget or position restarts the count; settling ends when it reaches
        // SettleFrames.
        s.stillFrames = still ? s.stillFrames + 1 : 0;
        s.settling = s.stillFrames < SettleFrames;
        s.settleCentre = at;
        if (first != focus) {
            Focus(first);
        }
        if (first != nullptr) {
            ShowFrame(*first);
        } else {
            HideFrame();
        }
        return;
    }
    s.settling = false;
    // Tab is never offered to the widget; an arrow is, and moves the focus only if the widget does
    // not use it.
    if (step && (tab || !Move(*focus, direction))) {
        Collect();
        const int at = IndexOf(focus);
        const int count = static_cast<int>(s.order.size());
        Selectable* next = nullptr;
        if (at >= 0 && tab) {
            const int by = Input::GetKey(KeyCode::Shift) ? -1 : 1;
            // Adding count keeps the left side of % from going negative: of 5 widgets, going back
            // from index 0 gives (0 - 1 + 5) % 5 = 4.
            next = s.order[static_cast<size_t>((at + by + count) % count)];
        } else if (at >= 0) {
            next = Nearest(at, direction);
        }
        if (next != nullptr) {
            Focus(next);
            focus = next;
        }
    }
    // Handled after the step, so a press in the same frame belongs to the new focus, and before
    // the release, so a quick tap within one frame still submits.
    if (pressDown) {
        s.pressed = focus;
    }
    if (pressUp) {
        const bool same = s.pressed == focus;
        // Cleared before Submit runs the widget's handler, so one press submits at most once.
        s.pressed.reset();
        if (same) {
            Submit(*focus);
        }
    }
    // The focus is read again because the handler may have changed the root or the focus.
    if (Selectable* shown = s.focused.get()) {
        ShowFrame(*shown);
    } else {
        HideFrame();
    }
}

// The frame is only forgotten here; ShowFrame makes another when one is next needed.
void UINavigation::Reset() {
    S() = NavigationState{};
}

void UINavigation::set_root(GameObject* root) {
    auto& s = S();
    // Naming the same root again keeps the focus, so repeated calls do no harm.
    if (s.root.get() == root) {
        return;
    }
    s.root = root;
    Focus(nullptr);
}

Selectable* UINavigation::focused() {
    return S().focused.get();
}

GameObject* UINavigation::highlight() {
    return S().frame.get();
}

} // namespace engine
