// A sprite animation state machine: states that each show a sequence of frames at a frame rate,
// bool parameters set by game code, and transitions between states on those parameters. It
// drives the SpriteRenderer on its object (or the one it names) after every Update.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteRenderer;

class Animator : public Component {
    DEEPSHOT_REFLECT(Animator);

public:
    // A frame sequence; a single frame is a still. Scene form:
    //   {"name": "Walk", "frames": ["PlayerWalk0", "PlayerWalk1"], "frameRate": 8, "loop": true}
    struct State {
        std::string name;
        std::vector<Sprite> frames;
        float frameRate = 8.0f; // frames a second
        bool loop = true;       // else the last frame holds
    };
    struct Condition {
        std::string parameter;
        bool value = true;
        int parameterIndex = -1; // resolved at Awake
    };
    // Taken when every condition holds. An empty from list means any state (never the target
    // itself). Scene form: {"from": ["Idle", "Walk"], "to": "Fall", "when": {"Grounded": false}}
    struct Transition {
        std::vector<std::string> from;
        std::string to;
        std::vector<Condition> conditions;
        std::vector<int> fromIndices; // resolved at Awake
        int toIndex = -1;
    };
    // Scene form: {"Grounded": true, "Moving": false}, the start values.
    struct Parameter {
        std::string name;
        bool value = false;
    };

    // Unknown names are ignored (a missing parameter is a scene error caught at load).
    void SetBool(std::string_view name, bool value);
    // false for an unknown name.
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return ParameterIndex(name) >= 0; }

    // The state shown; empty before Awake or without states.
    std::string_view currentStateName() const;
    // Index of the frame shown within the current state's sequence.
    int currentFrame() const { return _frame; }
    // Takes the transition the parameters ask for (at most one) and shows the frame due now;
    // LateUpdate calls it after advancing the state's clock by the scaled frame time.
    void Evaluate();

    // Resolves the names and enters the first state.
    void Awake() override;
    void LateUpdate() override;

private:
    // Cross-field rules for scene files: the problem, or empty when the set-up is sound.
    std::string Problem() const;
    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    bool Holds(const Transition& transition) const;
    void Enter(int state);
    void ShowFrame();
    SpriteRenderer* Target() const;

    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    // May be null: the SpriteRenderer on this object.
    Ref<SpriteRenderer> _spriteRenderer;

    int _current = -1;
    int _frame = 0;
    float _stateTime = 0.0f; // seconds in the current state (wrapped for looping states)
};

} // namespace engine
