// Input pick, acceptance radius, axis snapping and knob placement of the on-screen joystick,
// and its registration for scene files.
#include "game/player/JoystickController.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIController.h"

#include <cmath>
#include <limits>

namespace {

using JoystickType = JoystickController::JoystickType;
using JoystickDirection = JoystickController::JoystickDirection;

// The even member of the type's pair: boundless or not, both behave the same.
JoystickType Pair(JoystickType type) {
    // Clearing the lowest bit maps an odd value to the even one before it: DPadBoundless, 7,
    // becomes DPad, 6, while 6 stays 6. This relies on the enum keeping each pair at an even
    // number and the next odd one.
    return static_cast<JoystickType>(static_cast<int32_t>(type) & ~1);
}

// The canvas the joystick is laid out on: the root of the canvases above it.
const engine::Canvas* RootCanvasAbove(const engine::GameObject* object) {
    const engine::Canvas* found = nullptr;
    // Walks up from the object itself and overwrites the find at each canvas, so the topmost one
    // wins; null when there is none.
    for (const engine::GameObject* o = object; o != nullptr; o = o->parentObject()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>()) {
            found = canvas;
        }
    }
    return found;
}

} // namespace

void JoystickController::Awake() {
    // A joystick that is refused the singleton leaves before any set-up.
    if (!ClaimInstance(this, false)) {
        return;
    }
    if (_rect.get() == nullptr) {
        _rect = gameObject()->rectTransform();
    }
}

// The radii are set as diameters in canvas units, hence the half: a _baseRadius of 200 at a scale
// factor of 2 gives 200 pixels. They are worked out once, here, and the distance tests in Update
// and Accept depend on them.
void JoystickController::Start() {
    const engine::Canvas* canvas = RootCanvasAbove(gameObject());
    _canvasScaleFactor = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    _baseRadiusInPixels = _baseRadius * _canvasScaleFactor * 0.5f;
    _inputRadiusInPixels = _inputRadius * _canvasScaleFactor * 0.5f;
    _knobMovementRadiusInPixels = _knobMovementRadius * _canvasScaleFactor * 0.5f;
}

void JoystickController::Update() {
    const UIController* ui = UIController::Instance();
    if (!_joystickEnabled || ui == nullptr || ui->ActiveUI() != UIController::UIType::Game) {
        return;
    }
    engine::Vector3 point;
    // Besides the point, this call stores the distance from the base centre that the tests below
    // and Accept read, so it has to run first. On false it has already reset the stick.
    if (!PickInputPoint(point)) {
        return;
    }
    // A restricted stick must be grabbed within the base radius. Once held it skips this branch
    // and falls to the next, where only the input radius limits it, or nothing at all when it is
    // boundless.
    if (_restrictInputStartToBase && !_playerIsTouchingJoystick) {
        if (_distanceBetweenTouchAndJoystick > _baseRadiusInPixels) {
            ResetJoystick();
            return;
        }
    } else if (!_boundlessJoystick && _distanceBetweenTouchAndJoystick > _inputRadiusInPixels) {
        ResetJoystick();
        return;
    }
    Accept(point);
}

// Touches take precedence: the mouse is read only when there are none.
bool JoystickController::PickInputPoint(engine::Vector3& point) {
    const engine::Vector2 centre = BaseCentre();
    const int count = engine::Input::touchCount();
    if (count > 0) {
        // While a restricted stick is free, only a touch that began this frame may take it, so a
        // finger sliding onto the base does not grab it. Once it is held, or when unrestricted,
        // the nearest touch in any phase counts.
        const bool anyTouch = !_restrictInputStartToBase || _playerIsTouchingJoystick;
        bool found = false;
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; i < count; ++i) {
            const engine::Touch& touch = engine::Input::GetTouch(i);
            if (!anyTouch && touch.phase != engine::TouchPhase::Began) {
                continue;
            }
            engine::Vector3 p = engine::Canvas::ScreenToWorldPoint(touch.position);
            float d = engine::Vector2::Distance(p, centre);
            // Strictly nearer only, so a tie keeps the earlier touch.
            if (!found || d < nearest) {
                found = true;
                nearest = d;
                point = p;
            }
        }
        _distanceBetweenTouchAndJoystick = nearest;
        // Only a restricted, released stick can find no eligible touch, and it resets on that.
        if (!found) {
            ResetJoystick();
            return false;
        }
        if (engine::RectTransform* marker = _debugTouchLocationRect.get()) {
            marker->set_position(point);
        }
        return true;
    }
    // The same rule for the mouse: a free restricted stick needs the press itself, otherwise a
    // button held down is enough.
    const bool pressed =
        _restrictInputStartToBase && !_playerIsTouchingJoystick
            ? engine::Input::GetMouseButtonDown(0)
            : engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0);
    // The normal release: with no touch left and no button down, the stick returns to rest here.
    if (!pressed) {
        ResetJoystick();
        return false;
    }
    point = engine::Canvas::ScreenToWorldPoint(engine::Input::mousePosition());
    _distanceBetweenTouchAndJoystick = engine::Vector2::Distance(point, centre);
    if (engine::RectTransform* marker = _debugTouchLocationRect.get()) {
        marker->set_position(point);
    }
    return true;
}

void JoystickController::Accept(engine::Vector3 point) {
    _playerIsTouchingJoystick = true;
    const engine::Vector3 centre = BaseCentre();
    const engine::Vector2 v = point - centre;
    // Inside the knob radius the axes grow with distance; beyond it they keep the direction at
    // full length. With a radius of 100 pixels, an offset of (30, 40) gives 0.3 and 0.4, while
    // (300, 400) gives 0.6 and 0.8.
    if (_knobMovementRadiusInPixels >= _distanceBetweenTouchAndJoystick) {
        _xAxis = v.x / _knobMovementRadiusInPixels;
        _yAxis = v.y / _knobMovementRadiusInPixels;
    } else {
        const engine::Vector2 unit = v.normalized();
        _xAxis = unit.x;
        _yAxis = unit.y;
    }
    // Snaps the axes by type; the Basic pair falls to the default and keeps them as they are.
    switch (Pair(_joystickType)) {
    case JoystickType::DPad:
        LinearMovement();
        break;
    case JoystickType::DPadAndXPad:
        // Axes of (0.5, 0.3) both pass the threshold and snap to a diagonal; (0.9, 0.1) does not
        // and becomes (1, 0).
        if (std::fabs(_xAxis) > DiagonalThreshold && std::fabs(_yAxis) > DiagonalThreshold) {
            DiagonalMovement();
        } else {
            LinearMovement();
        }
        break;
    case JoystickType::XPad:
        DiagonalMovement();
        break;
    case JoystickType::Vertical:
        // The other axis is dropped without rescaling the one kept, so a full push at (0.6, 0.8)
        // yields 0.8, not 1.
        _xAxis = 0.0f;
        break;
    case JoystickType::Horizontal:
        _yAxis = 0.0f;
        break;
    default:
        break;
    }
    // Placed from the snapped axes, so the knob shows the direction the game receives rather than
    // the finger's exact spot.
    if (engine::RectTransform* knob = _joystickKnobRect.get()) {
        knob->set_position(centre + engine::Vector3{_xAxis * _knobMovementRadiusInPixels,
                                                    _yAxis * _knobMovementRadiusInPixels, 0.0f});
    }
    // Has to follow the snapping, since the direction is found by exact comparison.
    _joystickDirection = CurrentJoystickDirection();
}

engine::Vector3 JoystickController::BaseCentre() const {
    const engine::RectTransform* rect = _rect.get();
    if (rect == nullptr) {
        return transform()->position();
    }
    // The middle of the rectangle, not its pivot: with the pivot in the lower left corner and a
    // width of 200, the local x is 100. TransformPoint then applies position and scale.
    const engine::Rect r = rect->rect();
    return rect->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
}

float JoystickController::GetXAxis() const {
    return HasInput() ? _xAxis : 0.0f;
}

float JoystickController::GetYAxis() const {
    return HasInput() ? _yAxis : 0.0f;
}

bool JoystickController::HasInput() const {
    return _joystickEnabled && _playerIsTouchingJoystick;
}

void JoystickController::EnableJoystick() {
    _joystickEnabled = true;
}

void JoystickController::DisableJoystick() {
    // Reset while disabling, because Update returns early from then on and would leave the knob
    // off centre and the stick marked as held.
    ResetJoystick();
    _joystickEnabled = false;
}

void JoystickController::ResetJoystick() {
    // This also makes a restricted stick demand a new press on its base before it moves again.
    _playerIsTouchingJoystick = false;
    if (engine::RectTransform* knob = _joystickKnobRect.get()) {
        knob->set_position(BaseCentre());
    }
    _xAxis = 0.0f;
    _yAxis = 0.0f;
}

JoystickDirection JoystickController::CurrentJoystickDirection() const {
    // Relies on the enum's order: the values below DPad are the basic and single-axis types.
    if (static_cast<int32_t>(_joystickType) < static_cast<int32_t>(JoystickType::DPad)) {
        return JoystickDirection::None;
    }
    // Exact comparisons: only snapped axes name a direction.
    if (_xAxis == 1.0f) {
        return JoystickDirection::Right;
    }
    if (_xAxis == -1.0f) {
        return JoystickDirection::Left;
    }
    if (_yAxis == 1.0f) {
        return JoystickDirection::Up;
    }
    if (_yAxis == -1.0f) {
        return JoystickDirection::Down;
    }
    // Exact equality holds because DiagonalMovement stores this same constant.
    if (_xAxis == DiagonalValue && _yAxis == DiagonalValue) {
        return JoystickDirection::DiagonalUpRight;
    }
    if (_xAxis == DiagonalValue && _yAxis == -DiagonalValue) {
        return JoystickDirection::DiagonalDownRight;
    }
    if (_xAxis == -DiagonalValue && _yAxis == DiagonalValue) {
        return JoystickDirection::DiagonalUpLeft;
    }
    if (_xAxis == -DiagonalValue && _yAxis == -DiagonalValue) {
        return JoystickDirection::DiagonalDownLeft;
    }
    return JoystickDirection::None;
}

void JoystickController::LinearMovement() {
    // Compares strengths without sign: (-0.8, 0.3) becomes (-1, 0), and the tie (0.5, -0.5)
    // becomes (0, -1).
    if (std::fabs(_xAxis) > std::fabs(_yAxis)) {
        _yAxis = 0.0f;
        _xAxis = _xAxis > 0.0f ? 1.0f : -1.0f;
    } else {
        _xAxis = 0.0f;
        _yAxis = _yAxis > 0.0f ? 1.0f : -1.0f;
    }
}

// Only the signs matter: (0.9, -0.1) becomes (0.7, -0.7). That vector is about 0.99 long, so a
// diagonal push is nearly as strong as a straight one.
void JoystickController::DiagonalMovement() {
    _xAxis = _xAxis > 0.0f ? DiagonalValue : -DiagonalValue;
    _yAxis = _yAxis > 0.0f ? DiagonalValue : -DiagonalValue;
}

template <>
void engine::ComponentRegistration<JoystickController>::Describe(
    TypeBuilder<JoystickController>& b) {
    // The pixel radii are not listed, since Start derives them; the entry points make the three
    // methods callable by name.
    b.Field("_joystickType", &JoystickController::_joystickType)
        .Field("_boundlessJoystick", &JoystickController::_boundlessJoystick)
        .Field("_restrictInputStartToBase", &JoystickController::_restrictInputStartToBase)
        .Field("_baseRadius", &JoystickController::_baseRadius)
        .Field("_inputRadius", &JoystickController::_inputRadius)
        .Field("_knobMovementRadius", &JoystickController::_knobMovementRadius)
        .Field("_joystickKnobRect", &JoystickController::_joystickKnobRect)
        .Field("_rect", &JoystickController::_rect)
        .Field("_debugTouchLocationRect", &JoystickController::_debugTouchLocationRect)
        .Field("_joystickEnabled", &JoystickController::_joystickEnabled)
        .EntryPoint("EnableJoystick", &JoystickController::EnableJoystick)
        .EntryPoint("DisableJoystick", &JoystickController::DisableJoystick)
        .EntryPoint("ResetJoystick", &JoystickController::ResetJoystick);
}
DEEPSHOT_REGISTER(JoystickController);
