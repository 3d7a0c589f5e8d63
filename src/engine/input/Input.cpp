// Input state and the per-poll edge rule described in Input.h.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

// Turns queued input events into one frame's snapshot, which the static getters read. QueueEvent
// appends to a single shared state; Poll clears the previous edges and feeds the queue to Apply in
// order. A handler returns true when an event is consumed, even if it had no effect, and false
// when it must wait, which stops the poll there. Poll then copies the touches to be shown into a
// separate list. The state has no lock, so calls must not overlap between threads.
constexpr int MouseButtons = 3;
constexpr size_t KeyCount = EnumCount<KeyCode>();

// Ignored fingers are tracked as well, so that their moves and lifts find an entry; reported is
// decided when the finger goes down and stays as it is until the finger is removed.
struct TrackedTouch {
    Touch touch;
    bool reported = true; // false for fingers that multi-touch-off ignores
    bool edge = false;    // began or ended in this poll
};

struct InputState {
    bool multiTouch = true;
    bool withheld = false; // for the rest of this frame
    std::vector<InputEvent> queue;
    std::vector<TrackedTouch> touches;
    std::vector<Touch> reported;
    std::array<bool, MouseButtons> mouseHeld{};
    std::array<bool, MouseButtons> mouseDown{};
    std::array<bool, MouseButtons> mouseUp{};
    // One flag for the whole mouse: left and right pressed together take two polls, and a move
    // after a press waits too.
    bool mouseEdge = false;
    bool mousePresent = false;
    Vector2 mousePosition;
    // Per key, one bit a source (InputEvent::KeyboardSource, GamepadSource) holding it.
    std::array<uint8_t, KeyCount> keyHeld{};
    std::array<bool, KeyCount> keyDown{};
    std::array<bool, KeyCount> keyUp{};
    std::array<bool, KeyCount> keyEdge{};
    // Set by each edge of a finger, button or key; FocusLost reads it to learn whether this poll
    // has had one.
    bool anyEdge = false;
    std::string typed;
    InputDevicesSeen seen;
    std::vector<std::string> gamepadNames;
    std::vector<int> gamepads; // instance ids of the connected pads

    InputState() {
        queue.reserve(64);
        typed.reserve(64);
        touches.reserve(10);
        reported.reserve(10);
    }
};

InputState& S() {
    static InputState state;
    return state;
}

bool Ended(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

TrackedTouch* FindTouch(int id) {
    for (TrackedTouch& t : S().touches) {
        if (t.touch.fingerId == id) {
            return &t;
        }
    }
    return nullptr;
}

// Deltas add up over a poll: moves from x = 10 to 12 and then 15 leave a delta of 5. An event at
// the same position changes nothing, so a resting finger stays Stationary.
void MoveTouch(TrackedTouch& t, Vector2 to) {
    if (to == t.touch.position) {
        return;
    }
    t.touch.deltaPosition += to - t.touch.position;
    t.touch.position = to;
    if (t.touch.phase == TouchPhase::Stationary) {
        t.touch.phase = TouchPhase::Moved;
    }
}

bool FingerDown(const InputEvent& e) {
    auto& s = S();
    if (TrackedTouch* t = FindTouch(e.id)) {
        if (t->edge) {
            return false;
        }
        MoveTouch(*t, e.position); // a repeated down of a live finger is only a move
        return true;
    }
    bool reported = true;
    if (!s.multiTouch) {
        for (const TrackedTouch& other : s.touches) {
            if (other.reported) {
                // The first touch lifted in this poll: this one may be the next first touch.
                if (Ended(other.touch.phase)) {
                    // Waiting lets the next Poll remove the lifted touch first; applied now, this
                    // finger would be marked as ignored for its whole life.
                    return false;
                }
                reported = false;
            }
        }
    }
    s.touches.push_back({{e.id, e.position, {}, TouchPhase::Began}, reported, true});
    s.anyEdge = true;
    return true;
}

bool FingerLift(const InputEvent& e, TouchPhase phase) {
    TrackedTouch* t = FindTouch(e.id);
    // A lift of an unknown finger, such as one already cancelled and removed, is consumed so that
    // it does not hold up the queue.
    if (t == nullptr) {
        return true;
    }
    if (t->edge) {
        return false;
    }
    // The lift's own position counts, so the ended touch carries its final position and delta; the
    // phase is set afterwards because MoveTouch may set Moved.
    MoveTouch(*t, e.position);
    t->touch.phase = phase;
    t->edge = true;
    S().anyEdge = true;
    return true;
}

bool MouseButton(const InputEvent& e, bool down) {
    auto& s = S();
    if (e.id < 0 || e.id >= MouseButtons) {
        return true;
    }
    auto b = static_cast<size_t>(e.id);
    // Checked before the edge flag, so a repeated press or release is dropped at once instead of
    // waiting for a poll.
    if (s.mouseHeld[b] == down) {
        return true;
    }
    if (s.mouseEdge) {
        return false;
    }
    s.mousePosition = e.position;
    s.mousePresent = true;
    s.mouseHeld[b] = down;
    (down ? s.mouseDown : s.mouseUp)[b] = true;
    s.mouseEdge = true;
    s.anyEdge = true;
    return true;
}

bool Key(const InputEvent& e, bool down) {
    auto& s = S();
    auto k = static_cast<size_t>(e.key);
    // The source id becomes a bit of a uint8_t, hence the range 0 to 7.
    if (e.key == KeyCode::None || k >= KeyCount || e.id < 0 || e.id > 7) {
        return true;
    }
    (e.id == InputEvent::GamepadSource ? s.seen.gamepad : s.seen.keyboard) = true;
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(e.id));
    // Say sources 0 and 1 share a key: 0 presses (mask 1, down edge), 1 presses (3), 0 releases
    // (2), 1 releases (0, up edge). The two middle steps change the mask without an edge.
    const auto held = static_cast<uint8_t>(down ? s.keyHeld[k] | bit : s.keyHeld[k] & ~bit);
    if (held == s.keyHeld[k]) {
        return true;
    }
    // Only the first press and the last release are edges; the others change no state seen.
    if ((held != 0) == (s.keyHeld[k] != 0)) {
        s.keyHeld[k] = held;
        return true;
    }
    // The limit is per key, so different keys may each have an edge in the same poll.
    if (s.keyEdge[k]) {
        return false;
    }
    s.keyHeld[k] = held;
    (down ? s.keyDown : s.keyUp)[k] = true;
    s.keyEdge[k] = true;
    s.anyEdge = true;
    return true;
}

void GamepadAdded(const InputEvent& e) {
    auto& s = S();
    s.seen.gamepad = true;
    if (std::find(s.gamepads.begin(), s.gamepads.end(), e.id) == s.gamepads.end()) {
        s.gamepads.push_back(e.id);
    }
    // The name ends at the first '\0', or takes the whole text if there is none. Two pads of the
    // same name give one entry here but count as two in gamepads.
    std::string name(e.text.data(), std::find(e.text.begin(), e.text.end(), '\0'));
    if (std::find(s.gamepadNames.begin(), s.gamepadNames.end(), name) == s.gamepadNames.end()) {
        s.gamepadNames.push_back(std::move(name));
    }
}

bool FocusLost() {
    auto& s = S();
    // Losing focus ends everything held at once, so it needs a poll without earlier edges. That
    // also means the assignments to mouseUp and keyUp below overwrite no release already recorded.
    if (s.anyEdge) {
        return false;
    }
    for (TrackedTouch& t : s.touches) {
        t.touch.phase = TouchPhase::Canceled;
        t.edge = true;
    }
    for (size_t b = 0; b < MouseButtons; ++b) {
        s.mouseUp[b] = s.mouseHeld[b];
        s.mouseHeld[b] = false;
    }
    for (size_t k = 0; k < KeyCount; ++k) {
        s.keyUp[k] = s.keyHeld[k] != 0;
        s.keyEdge[k] = s.keyHeld[k] != 0;
        s.keyHeld[k] = 0;
    }
    s.mouseEdge = true;
    s.anyEdge = true;
    return true;
}

// False when the event must wait for the next poll.
bool Apply(const InputEvent& e) {
    auto& s = S();
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::FingerDown:
        s.seen.touch = true;
        return FingerDown(e);
    case K::FingerMove: {
        TrackedTouch* t = FindTouch(e.id);
        if (t == nullptr) {
            return true;
        }
        // Holds a move back after the finger's press or lift, so the frame shows the edge at the
        // place where it happened.
        if (t->edge) {
            return false;
        }
        MoveTouch(*t, e.position);
        return true;
    }
    case K::FingerUp:
        return FingerLift(e, TouchPhase::Ended);
    case K::FingerCancel:
        return FingerLift(e, TouchPhase::Canceled);
    case K::MouseMove:
        if (s.mouseEdge) {
            return false;
        }
        s.seen.mouse = true;
        s.mousePosition = e.position;
        s.mousePresent = true;
        return true;
    case K::MouseDown:
        s.seen.mouse = true;
        return MouseButton(e, true);
    case K::MouseUp:
        return MouseButton(e, false);
    case K::KeyDown:
        return Key(e, true);
    case K::KeyUp:
        return Key(e, false);
    case K::FocusLost:
        return FocusLost();
    case K::Text:
        // Characters have no edges: any number of them arrive in one poll.
        s.typed.append(e.text.begin(), std::find(e.text.begin(), e.text.end(), '\0'));
        return true;
    case K::GamepadAdded:
        GamepadAdded(e);
        return true;
    case K::GamepadRemoved:
        // Only the connected id goes; the name stays in gamepadNames until Reset.
        std::erase(s.gamepads, e.id);
        return true;
    }
    // An unhandled kind is consumed, since returning false would block the queue for good.
    return true;
}

} // namespace

bool Input::multiTouchEnabled() {
    return S().multiTouch;
}

void Input::set_multiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}

int Input::touchCount() {
    return S().withheld ? 0 : static_cast<int>(S().reported.size());
}

// The reference points into the reported list, which the next Poll rebuilds, or to a shared
// default touch; copy the touch to keep it longer.
const Touch& Input::GetTouch(int index) {
    static const Touch none;
    const auto& r = S().reported;
    return !S().withheld && index >= 0 && static_cast<size_t>(index) < r.size()
               ? r[static_cast<size_t>(index)]
               : none;
}

bool Input::GetMouseButton(int button) {
    return !S().withheld && button >= 0 && button < MouseButtons &&
           S().mouseHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    return !S().withheld && button >= 0 && button < MouseButtons &&
           S().mouseDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    return !S().withheld && button >= 0 && button < MouseButtons &&
           S().mouseUp[static_cast<size_t>(button)];
}

// Not affected by WithholdFromGame, and neither is mousePresent.
Vector3 Input::mousePosition() {
    return {S().mousePosition.x, S().mousePosition.y, 0.0f};
}

bool Input::mousePresent() {
    return S().mousePresent;
}

bool Input::GetKey(KeyCode key) {
    auto k = static_cast<size_t>(key);
    return !S().withheld && k < KeyCount && S().keyHeld[k] != 0;
}

bool Input::GetKeyDown(KeyCode key) {
    auto k = static_cast<size_t>(key);
    return !S().withheld && k < KeyCount && S().keyDown[k];
}

bool Input::GetKeyUp(KeyCode key) {
    auto k = static_cast<size_t>(key);
    return !S().withheld && k < KeyCount && S().keyUp[k];
}

std::string_view Input::inputString() {
    // A view into the typed buffer, which the next Poll clears, so it must not be kept across
    // frames.
    return S().withheld ? std::string_view() : std::string_view(S().typed);
}

void Input::WithholdFromGame() {
    S().withheld = true;
}

const InputDevicesSeen& Input::devicesSeen() {
    return S().seen;
}

const std::vector<std::string>& Input::gamepadNames() {
    return S().gamepadNames;
}

int Input::gamepadCount() {
    return static_cast<int>(S().gamepads.size());
}

void Input::QueueEvent(const InputEvent& event) {
    S().queue.push_back(event);
}

size_t Input::queuedEventCount() {
    return S().queue.size();
}

void Input::Poll() {
    auto& s = S();
    // Has to come before the phases are reset below, or ended touches would return as Stationary.
    std::erase_if(s.touches, [](const TrackedTouch& t) { return Ended(t.touch.phase); });
    for (TrackedTouch& t : s.touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.edge = false;
    }
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.mouseEdge = false;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.keyEdge.fill(false);
    s.anyEdge = false;
    s.typed.clear();
    s.withheld = false;

    size_t used = 0;
    // With all edges just cleared, the first event is always accepted, so a non-empty queue
    // shrinks on each poll. Down, up and down of one key take three polls.
    while (used < s.queue.size() && Apply(s.queue[used])) {
        ++used;
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(used));

    s.reported.clear();
    for (const TrackedTouch& t : s.touches) {
        // With multi-touch off only the first eligible touch is copied. The others keep their
        // reported flag and show again if it is switched back on while they are down.
        if (t.reported && (s.multiTouch || s.reported.empty())) {
            s.reported.push_back(t.touch);
        }
    }
}

void Input::Reset() {
    // Connected pads, their names and the devices seen are forgotten too, so gamepadCount() is 0
    // until a GamepadAdded event is polled again.
    S() = InputState{};
}

} // namespace engine
