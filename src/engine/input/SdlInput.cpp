// SDL event translation and the mapping of SDL finger ids to small, reused finger ids.
#include "engine/input/SdlInput.h"

#include "engine/core/Loop.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Translates SDL events into queued InputEvents, and window and app switches into the loop's pause
// state. HandleEvent is the way in: it converts positions to game pixels and sends fingers, keys
// and pads through the helpers above it. Three function-local statics carry state from one event
// to the next: the finger id map, the window flags and the open pads. No lock guards them, so the
// calls must not overlap on different threads.
std::vector<std::pair<SDL_FingerID, int>>& Fingers() {
    static std::vector<std::pair<SDL_FingerID, int>> fingers;
    return fingers;
}

// The small id of a known SDL finger, or -1.
int FindFinger(SDL_FingerID sdlId) {
    for (const auto& [sdl, id] : Fingers()) {
        if (sdl == sdlId) {
            return id;
        }
    }
    return -1;
}

// A new finger takes the lowest id not in use.
int AddFinger(SDL_FingerID sdlId) {
    auto& fingers = Fingers();
    int id = 0;
    // With ids 0 and 2 in use, 0 is rejected and 1 is free, so the new finger gets 1 and the gap
    // is filled before 3 is handed out.
    while (std::any_of(fingers.begin(), fingers.end(),
                       [id](const auto& f) { return f.second == id; })) {
        ++id;
    }
    fingers.emplace_back(sdlId, id);
    return id;
}

void ReleaseFinger(SDL_FingerID sdlId) {
    std::erase_if(Fingers(), [sdlId](const auto& f) { return f.first == sdlId; });
}

// The application counts as paused while any of these holds.
struct WindowState {
    bool minimised = false;
    bool unfocused = false;
    bool background = false;
};

WindowState& Window() {
    static WindowState window;
    return window;
}

void ReportPause() {
    // The flags are combined instead of letting the last event decide: a window that was minimised
    // and also lost focus stays paused until both are undone.
    const WindowState& w = Window();
    Loop::SetApplicationPaused(w.minimised || w.unfocused || w.background);
}

// A key the game does not read comes back as None, which HandleEvent drops.
KeyCode KeyFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_a:
        return KeyCode::A;
    case SDLK_d:
        return KeyCode::D;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyCode::Shift;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    default:
        return KeyCode::None;
    }
}

// Other buttons give -1, which HandleEvent ignores.
int MouseButtonFor(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// An open game controller and the keys it holds, so that pulling it out lets go of them.
struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    // One bit per key, indexed by the KeyCode's numeric value.
    std::bitset<EnumCount<KeyCode>()> held;
};

std::vector<Pad>& Pads() {
    static std::vector<Pad> pads;
    return pads;
}

// The result points into the vector, so it holds only until a pad is added or erased.
Pad* FindPad(SDL_JoystickID id) {
    for (Pad& p : Pads()) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

KeyCode KeyForButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::Pause;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::RightArrow;
    default:
        return KeyCode::None;
    }
}

// Queues an event only when the key's state changes for this pad. Stick motion calls this again
// and again while the stick is held over, and the held bit turns that into a single KeyDown.
// Unmapped buttons arrive as None and stop here too.
void PadKey(Pad& pad, KeyCode key, bool down) {
    const auto k = static_cast<size_t>(key);
    if (key == KeyCode::None || pad.held.test(k) == down) {
        return;
    }
    pad.held.set(k, down);
    Input::QueueEvent({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                       InputEvent::GamepadSource,
                       key,
                       {}});
}

// The stick pressed past half way holds the arrow; it lets go only under a quarter, so a stick
// resting near the threshold does not chatter.
constexpr int StickPress = 16384;
constexpr int StickRelease = 8192;

void PadAxis(Pad& pad, Uint8 axis, Sint16 value) {
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        negative = KeyCode::LeftArrow;
        positive = KeyCode::RightArrow;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        negative = KeyCode::UpArrow; // SDL's y grows downwards
        positive = KeyCode::DownArrow;
    } else {
        return;
    }
    const int v = value;
    for (auto [key, sign] :
         std::array<std::pair<KeyCode, int>, 2>{{{negative, -1}, {positive, 1}}}) {
        // This is how far the stick leans towards the arrow in hand. At -20000 on the x axis it is
        // 20000 for LeftArrow, which goes down, and -20000 for RightArrow, which is let go. At
        // -10000 LeftArrow gets 10000, between the two limits, so neither branch runs and the key
        // stays as it was.
        const int along = v * sign;
        if (along > StickPress) {
            PadKey(pad, key, true);
        } else if (along < StickRelease) {
            PadKey(pad, key, false);
        }
    }
}

void OpenPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    // Later events name the pad by its instance id, not by the device index, so the pad is filed
    // under the instance id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (FindPad(id) != nullptr) {
        SDL_GameControllerClose(controller); // opened twice: SDL counts references
        return;
    }
    Pads().push_back({id, controller, {}});
    InputEvent added{InputEvent::Kind::GamepadAdded, id, KeyCode::None, {}};
    const char* name = SDL_GameControllerName(controller);
    const char* shown = name != nullptr ? name : "gamepad";
    // At most 31 bytes are copied into the zero-filled array, so a longer name is cut and the last
    // byte remains the terminator.
    std::memcpy(added.text.data(), shown, strnlen(shown, added.text.size() - 1));
    Input::QueueEvent(added);
}

void ClosePad(SDL_JoystickID id) {
    Pad* pad = FindPad(id);
    if (pad == nullptr) {
        return;
    }
    // The keys are let go while the pad is still listed and before GamepadRemoved is queued, so
    // their KeyUp events come first. PadKey passes over keys that are not held, which lets the
    // loop run through every bit.
    for (size_t k = 0; k < pad->held.size(); ++k) {
        PadKey(*pad, static_cast<KeyCode>(k), false);
    }
    SDL_GameControllerClose(pad->controller);
    // The pad pointer refers into this vector, so it must not be used after the erase; the
    // controller handle stored there has to be closed before it.
    std::erase_if(Pads(), [id](const Pad& p) { return p.id == id; });
    Input::QueueEvent({InputEvent::Kind::GamepadRemoved, id, KeyCode::None, {}});
}

} // namespace

// Unlike ClosePad, this queues no KeyUp or GamepadRemoved events. Clearing the list keeps a second
// call from closing the same handles again.
void SdlInput::CloseGamepads() {
    for (Pad& pad : Pads()) {
        SDL_GameControllerClose(pad.controller);
    }
    Pads().clear();
}

void SdlInput::HandleEvent(const SDL_Event& e, Vector2 windowSize, Vector2 outputSize,
                           Vector2 gameOrigin) {
    using K = InputEvent::Kind;
    // A window 800 points wide drawn 1600 pixels wide has scale 2; with gameOrigin.x at 100, a
    // mouse at x 300 lands on 300 * 2 - 100 = 500. A window side of 0 takes scale 1, which avoids
    // a division by zero.
    Vector2 scale{windowSize.x > 0.0f ? outputSize.x / windowSize.x : 1.0f,
                  windowSize.y > 0.0f ? outputSize.y / windowSize.y : 1.0f};
    auto mouse = [scale, gameOrigin](int x, int y) {
        return Vector2{static_cast<float>(x) * scale.x - gameOrigin.x,
                       static_cast<float>(y) * scale.y - gameOrigin.y};
    };
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Input::QueueEvent({K::MouseMove, 0, KeyCode::None, mouse(e.motion.x, e.motion.y)});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (int b = MouseButtonFor(e.button.button);
            b >= 0 && e.button.which != SDL_TOUCH_MOUSEID) {
            Input::QueueEvent({e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b,
                               KeyCode::None, mouse(e.button.x, e.button.y)});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            break;
        }
        // Finger positions are 0..1 of the window.
        Vector2 p{e.tfinger.x * outputSize.x - gameOrigin.x,
                  e.tfinger.y * outputSize.y - gameOrigin.y};
        int id = FindFinger(e.tfinger.fingerId);
        // Only a finger going down may claim an id. Once a focus loss has emptied the map, moves
        // and lifts of fingers still on the screen find no id and are dropped below.
        if (id < 0 && e.type == SDL_FINGERDOWN) {
            id = AddFinger(e.tfinger.fingerId);
        }
        if (id < 0) {
            break;
        }
        K kind = e.type == SDL_FINGERDOWN ? K::FingerDown
                 : e.type == SDL_FINGERUP ? K::FingerUp
                                          : K::FingerMove;
        if (kind == K::FingerUp) {
            // The small id has already been read, so the FingerUp still carries it while the next
            // finger down is free to reuse it.
            ReleaseFinger(e.tfinger.fingerId);
        }
        Input::QueueEvent({kind, id, KeyCode::None, p});
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Backspace edits text, so it repeats while held, like the characters do.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
            InputEvent back{K::Text, 0, KeyCode::None, {}};
            back.text[0] = '\b';
            Input::QueueEvent(back);
        }
        // Key repeats are dropped, so a held key gives one KeyDown. The id 0 is
        // InputEvent::KeyboardSource.
        if (KeyCode k = KeyFor(e.key.keysym.sym); k != KeyCode::None && e.key.repeat == 0) {
            Input::QueueEvent({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, 0, k, {}});
        }
        break;
    case SDL_TEXTINPUT: {
        InputEvent typed{K::Text, 0, KeyCode::None, {}};
        // The last byte stays the terminator.
        std::memcpy(typed.text.data(), e.text.text, strnlen(e.text.text, typed.text.size() - 1));
        Input::QueueEvent(typed);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // FocusLost cancels every touch, so the ids go as well; a finger that stayed mapped
            // would keep sending moves for a touch already cancelled.
            Fingers().clear();
            Input::QueueEvent({K::FocusLost, 0, KeyCode::None, {}});
        }
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Window().unfocused = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
            ReportPause();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // A restore and a maximise both clear the flag, since a minimised window can come back
            // either way.
            Window().minimised = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
            ReportPause();
            break;
        default:
            break;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here SDL's which is a device index; in the removed event below it is the instance id.
        OpenPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = FindPad(e.cbutton.which)) {
            PadKey(*pad, KeyForButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = FindPad(e.caxis.which)) {
            PadAxis(*pad, e.caxis.axis, e.caxis.value);
        }
        break;
    // The system may suspend the app soon after this event, so touches are cancelled and the pause
    // is reported now, not once the app is in the background.
    case SDL_APP_WILLENTERBACKGROUND:
        Fingers().clear();
        Input::QueueEvent({K::FocusLost, 0, KeyCode::None, {}});
        Window().background = true;
        ReportPause();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        // Only this flag is cleared: if the window is still marked unfocused, the application
        // stays paused until focus returns.
        Window().background = false;
        ReportPause();
        break;
    default:
        break;
    }
}

} // namespace engine
