// Scripted events, queued for Input::Poll.
#include "engine/input/InputScript.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Turns scripted touches, mouse actions, key presses and typed text into InputEvents and hands
// them to Input::QueueEvent in call order. Taps, clicks and key taps are built from the single
// press and release calls, so their events are the same as those of the separate calls. Nothing is
// remembered here: a press with no matching release is not noticed.
void Queue(InputEvent::Kind kind, int id, Vector2 position, KeyCode key = KeyCode::None) {
    Input::QueueEvent({kind, id, key, position});
}
} // namespace

void InputScript::Touch(int fingerId, TouchPhase phase, Vector2 position) {
    using K = InputEvent::Kind;
    switch (phase) {
    case TouchPhase::Began:
        Queue(K::FingerDown, fingerId, position);
        break;
    case TouchPhase::Moved:
        Queue(K::FingerMove, fingerId, position);
        break;
    case TouchPhase::Ended:
        Queue(K::FingerUp, fingerId, position);
        break;
    case TouchPhase::Canceled:
        Queue(K::FingerCancel, fingerId, position);
        break;
    case TouchPhase::Stationary:
        break;
    }
}

void InputScript::Tap(int fingerId, Vector2 position) {
    Touch(fingerId, TouchPhase::Began, position);
    Touch(fingerId, TouchPhase::Ended, position);
}

void InputScript::MoveMouse(Vector2 position) {
    Queue(InputEvent::Kind::MouseMove, 0, position);
}

void InputScript::PressMouse(int button, Vector2 position) {
    // The move is queued first, so the pointer is at the position before the button changes. A
    // Click therefore queues four events: move, down, move, up.
    MoveMouse(position);
    Queue(InputEvent::Kind::MouseDown, button, position);
}

void InputScript::ReleaseMouse(int button, Vector2 position) {
    MoveMouse(position);
    Queue(InputEvent::Kind::MouseUp, button, position);
}

void InputScript::Click(Vector2 position) {
    PressMouse(0, position);
    ReleaseMouse(0, position);
}

void InputScript::PressKey(KeyCode key) {
    Queue(InputEvent::Kind::KeyDown, 0, {}, key);
}

void InputScript::ReleaseKey(KeyCode key) {
    Queue(InputEvent::Kind::KeyUp, 0, {}, key);
}

void InputScript::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void InputScript::TypeText(std::string_view text) {
    // Chunks end on a character boundary, as SDL's do.
    while (!text.empty()) {
        InputEvent e{InputEvent::Kind::Text, 0, KeyCode::None, {}};
        // One byte is held back for the terminator, which the zero-filled array supplies, so an
        // event carries at most 31 bytes.
        size_t n = std::min(text.size(), InputEvent::TextCapacity - 1);
        // A byte of the form 10xxxxxx continues a character, so the cut backs up to where that
        // character starts. With a three-byte character at bytes 30 to 32, n drops from 31 to 30
        // and the whole character opens the next chunk.
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n;
        }
        std::copy_n(text.data(), n, e.text.data());
        Input::QueueEvent(e);
        text.remove_prefix(n);
    }
}

void InputScript::LoseFocus() {
    Queue(InputEvent::Kind::FocusLost, 0, {});
}

} // namespace engine
