// On-screen joystick: a base whose knob follows the finger (or the mouse) while the HUD is the
// active screen, giving two axes in -1..1, optionally snapped to a d-pad, an x-pad or one axis.
// A scene singleton that does not survive scene loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector3.h"
#include "game/core/Singleton.h"

#include <cstdint>

class JoystickController : public engine::Component, public Singleton<JoystickController> {
    DEEPSHOT_REFLECT(JoystickController);

public:
    // Handled in pairs: an even value and the next odd one behave the same; whether the stick
    // is boundless is the separate flag _boundlessJoystick.
    enum class JoystickType : int32_t {
        Basic = 0,
        BasicBoundless = 1,
        Horizontal = 2,
        HorizontalBoundless = 3,
        Vertical = 4,
        VerticalBoundless = 5,
        DPad = 6,
        DPadBoundless = 7,
        XPad = 8,
        XPadBoundless = 9,
        DPadAndXPad = 10,
        DPadAndXpadBoundless = 11,
    };

    enum class JoystickDirection : int32_t {
        None = 0,
        Up = 1,
        Down = 2,
        Left = 3,
        Right = 4,
        DiagonalUpRight = 5,
        DiagonalUpLeft = 6,
        DiagonalDownRight = 7,
        DiagonalDownLeft = 8,
    };

    // A d-pad-and-x-pad stick snaps diagonally only when both axes pass this.
    static constexpr float DiagonalThreshold = 0.2f;
    static constexpr float DiagonalValue = 0.7f;

    // Singleton rule, without surviving loads; takes its own rectangle when _rect is unset.
    void Awake() override;
    // Pixel radii from the UI canvas's scale factor.
    void Start() override;
    void Update() override;

    // The axis while the stick is held and enabled, else 0.
    float GetXAxis() const;
    float GetYAxis() const;
    // Enabled and held.
    bool HasInput() const;
    // As of the last accepted input; a reset leaves it as it was.
    JoystickDirection GetJoystickDirection() const { return _joystickDirection; }

    void EnableJoystick();
    // Resets, then disables.
    void DisableJoystick();
    // Released: knob back on the base centre, axes 0.
    void ResetJoystick();

    // The direction the current axes name exactly; None for types without a pad.
    JoystickDirection CurrentJoystickDirection() const;
    // Snaps the axes to the stronger of the two (ties go to the vertical one).
    void LinearMovement();
    // Snaps the axes to the diagonal of their quadrant.
    void DiagonalMovement();

    // Run-time values, readable for the HUD and tests.
    float XAxis() const { return _xAxis; }
    float YAxis() const { return _yAxis; }
    bool PlayerIsTouchingJoystick() const { return _playerIsTouchingJoystick; }
    // Screen pixels per canvas unit, as read at Start.
    float CanvasScaleFactor() const { return _canvasScaleFactor; }
    float BaseRadiusInPixels() const { return _baseRadiusInPixels; }
    float InputRadiusInPixels() const { return _inputRadiusInPixels; }
    float KnobMovementRadiusInPixels() const { return _knobMovementRadiusInPixels; }
    // Pixels from the base centre to the last input point; the largest float when none.
    float DistanceBetweenTouchAndJoystick() const { return _distanceBetweenTouchAndJoystick; }
    bool JoystickEnabled() const { return _joystickEnabled; }
    // Canvas world point (pixels, y up) of the base centre.
    engine::Vector3 BaseCentre() const;

private:
    // The input point of this frame in canvas world space; false (stick reset) when none.
    bool PickInputPoint(engine::Vector3& point);
    void Accept(engine::Vector3 point);

    JoystickType _joystickType = JoystickType::Basic;
    bool _boundlessJoystick = false;
    bool _restrictInputStartToBase = false;
    // Canvas units that act as diameters.
    float _baseRadius = 3.0f;
    float _inputRadius = 3.0f;
    float _knobMovementRadius = 3.0f;
    engine::Ref<engine::RectTransform> _joystickKnobRect;
    engine::Ref<engine::RectTransform> _rect;
    // May be null.
    engine::Ref<engine::RectTransform> _debugTouchLocationRect;

    bool _playerIsTouchingJoystick = false;
    float _xAxis = 0.0f;
    float _yAxis = 0.0f;
    JoystickDirection _joystickDirection = JoystickDirection::None;
    float _canvasScaleFactor = 1.0f;
    float _baseRadiusInPixels = 0.0f;
    float _inputRadiusInPixels = 0.0f;
    float _knobMovementRadiusInPixels = 0.0f;
    float _distanceBetweenTouchAndJoystick = 0.0f;
    bool _joystickEnabled = true;
};

DEEPSHOT_ENUM_NAMES(JoystickController::JoystickType,
                    {JoystickController::JoystickType::Basic, "Basic"},
                    {JoystickController::JoystickType::BasicBoundless, "BasicBoundless"},
                    {JoystickController::JoystickType::Horizontal, "Horizontal"},
                    {JoystickController::JoystickType::HorizontalBoundless, "HorizontalBoundless"},
                    {JoystickController::JoystickType::Vertical, "Vertical"},
                    {JoystickController::JoystickType::VerticalBoundless, "VerticalBoundless"},
                    {JoystickController::JoystickType::DPad, "DPad"},
                    {JoystickController::JoystickType::DPadBoundless, "DPadBoundless"},
                    {JoystickController::JoystickType::XPad, "XPad"},
                    {JoystickController::JoystickType::XPadBoundless, "XPadBoundless"},
                    {JoystickController::JoystickType::DPadAndXPad, "DPadAndXPad"},
                    {JoystickController::JoystickType::DPadAndXpadBoundless,
                     "DPadAndXpadBoundless"});

DEEPSHOT_ENUM_NAMES(JoystickController::JoystickDirection,
                    {JoystickController::JoystickDirection::None, "None"},
                    {JoystickController::JoystickDirection::Up, "Up"},
                    {JoystickController::JoystickDirection::Down, "Down"},
                    {JoystickController::JoystickDirection::Left, "Left"},
                    {JoystickController::JoystickDirection::Right, "Right"},
                    {JoystickController::JoystickDirection::DiagonalUpRight, "DiagonalUpRight"},
                    {JoystickController::JoystickDirection::DiagonalUpLeft, "DiagonalUpLeft"},
                    {JoystickController::JoystickDirection::DiagonalDownRight, "DiagonalDownRight"},
                    {JoystickController::JoystickDirection::DiagonalDownLeft, "DiagonalDownLeft"});
