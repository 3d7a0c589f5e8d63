// State clock, transition choice and frame display of Animator, and how scene files describe
// its parameters, states and transitions.
#include "engine/render/Animator.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteField.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Runs a sprite state machine whose parameters, states and transitions are filled by the FieldIO
// readers and cross-checked by Problem. Awake turns the names into indices and enters the first
// state. From then on LateUpdate advances the clock and Evaluate either enters another state or
// stays, and both ways end in ShowFrame, which hands the due sprite to the renderer. Setting a
// parameter only stores it; the effect comes with the next Evaluate. The resolved indices hold
// only while the lists keep their order.
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterIndex(name); i >= 0) {
        _parameters[static_cast<size_t>(i)].value = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name);
    return i >= 0 && _parameters[static_cast<size_t>(i)].value;
}

std::string_view Animator::currentStateName() const {
    if (_current < 0) {
        return {};
    }
    return _states[static_cast<size_t>(_current)].name;
}

void Animator::Awake() {
    for (Transition& t : _transitions) {
        t.toIndex = StateIndex(t.to);
        // Cleared so that a repeated Awake does not append the indices again. An unknown name is
        // stored as -1, which never matches a current state, so it does not turn the list into
        // "any state".
        t.fromIndices.clear();
        for (const std::string& from : t.from) {
            t.fromIndices.push_back(StateIndex(from));
        }
        for (Condition& c : t.conditions) {
            c.parameterIndex = ParameterIndex(c.parameter);
        }
    }
    // Without states _current stays -1, which makes LateUpdate and Evaluate return before they
    // index the list.
    if (!_states.empty()) {
        Enter(0);
    }
}

void Animator::LateUpdate() {
    if (_current < 0) {
        return;
    }
    _stateTime += Time::deltaTime();
    const State& state = _states[static_cast<size_t>(_current)];
    if (state.loop && state.frameRate > 0.0f && !state.frames.empty()) {
        // Length of one loop in seconds: 4 frames at 8 a second give 0.5, so a clock of 0.55 wraps
        // to 0.05. The guard above keeps a zero rate or an empty list from producing a division by
        // zero or a zero cycle.
        const float cycle = static_cast<float>(state.frames.size()) / state.frameRate;
        _stateTime = std::fmod(_stateTime, cycle);
    }
    Evaluate();
}

void Animator::Evaluate() {
    if (_current < 0) {
        return;
    }
    // List order is priority: the first transition that fits is taken and the rest are not looked
    // at until the next call.
    for (const Transition& t : _transitions) {
        // Skipping the current state keeps an any-state transition whose conditions still hold
        // from restarting the clock on every call.
        if (t.toIndex < 0 || t.toIndex == _current) {
            continue;
        }
        const bool fromHere =
            t.fromIndices.empty() ||
            std::find(t.fromIndices.begin(), t.fromIndices.end(), _current) != t.fromIndices.end();
        if (fromHere && Holds(t)) {
            Enter(t.toIndex);
            return;
        }
    }
    ShowFrame();
}

std::string Animator::Problem() const {
    if (_states.empty()) {
        return "expected at least one state";
    }
    for (const State& s : _states) {
        if (s.frames.empty()) {
            return "state '" + s.name + "' has no frames";
        }
        // Written as a negation so that NaN is refused along with zero and negative rates.
        if (!(s.frameRate > 0.0f)) {
            return "state '" + s.name + "' needs a frame rate above 0";
        }
    }
    for (const Transition& t : _transitions) {
        if (StateIndex(t.to) < 0) {
            return "no state '" + t.to + "'";
        }
        for (const std::string& from : t.from) {
            if (StateIndex(from) < 0) {
                return "no state '" + from + "'";
            }
        }
        for (const Condition& c : t.conditions) {
            if (ParameterIndex(c.parameter) < 0) {
                return "no parameter '" + c.parameter + "'";
            }
        }
    }
    return {};
}

// Linear search giving -1 when nothing matches; with duplicate names the first entry wins.
int Animator::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A transition without conditions holds at once, while an unresolved parameter makes it fail.
bool Animator::Holds(const Transition& transition) const {
    for (const Condition& c : transition.conditions) {
        if (c.parameterIndex < 0 ||
            _parameters[static_cast<size_t>(c.parameterIndex)].value != c.value) {
            return false;
        }
    }
    return true;
}

void Animator::Enter(int state) {
    _current = state;
    // The clock must be zero before ShowFrame, which derives the frame from it; otherwise the new
    // state would open partway through its sequence.
    _stateTime = 0.0f;
    ShowFrame();
}

void Animator::ShowFrame() {
    const State& state = _states[static_cast<size_t>(_current)];
    if (state.frames.empty()) {
        return;
    }
    const int count = static_cast<int>(state.frames.size());
    // Whole frames elapsed since the state began. With 3 frames at 8 a second and a clock of 0.5,
    // due is 4: a looping state shows frame 4 % 3 = 1, another one holds frame 2, the last.
    const int due = static_cast<int>(std::floor(_stateTime * state.frameRate));
    _frame = state.loop ? due % count : std::min(due, count - 1);
    SpriteRenderer* renderer = Target();
    const Sprite& frame = state.frames[static_cast<size_t>(_frame)];
    // Comparing with what the renderer holds now avoids needless sets, and also puts the frame
    // back if other code changed the sprite.
    if (renderer != nullptr && renderer->sprite() != frame) {
        renderer->set_sprite(frame);
    }
}

SpriteRenderer* Animator::Target() const {
    // The named renderer wins; the lookup on this object is only the fallback and may itself find
    // nothing, so callers must test for null.
    if (SpriteRenderer* named = _spriteRenderer.get()) {
        return named;
    }
    return GetComponent<SpriteRenderer>();
}

template <> struct FieldIO<Animator::State> {
    static void Read(const nlohmann::json& j, Animator::State& out, LoadContext& ctx) {
        if (!j.is_object() || !j.contains("name") || !j.contains("frames")) {
            ctx.Fail("expected {\"name\", \"frames\"(, \"frameRate\", \"loop\")}");
        }
        // The key path is extended for each entry so that a failure names the exact value, such as
        // the base followed by ".frameRate", and is put back at the end for the caller.
        const std::string base = ctx.key;
        for (const auto& [key, value] : j.items()) {
            ctx.key = base + "." + key;
            if (key == "name") {
                FieldIO<std::string>::Read(value, out.name, ctx);
            } else if (key == "frames") {
                FieldIO<std::vector<Sprite>>::Read(value, out.frames, ctx);
            } else if (key == "frameRate") {
                FieldIO<float>::Read(value, out.frameRate, ctx);
            } else if (key == "loop") {
                FieldIO<bool>::Read(value, out.loop, ctx);
            } else {
                ctx.Fail("unknown key");
            }
        }
        ctx.key = base;
    }
    static void Remap(Animator::State&, const ObjectMap&) {}
};

template <> struct FieldIO<Animator::Transition> {
    static void Read(const nlohmann::json& j, Animator::Transition& out, LoadContext& ctx) {
        if (!j.is_object() || !j.contains("to")) {
            ctx.Fail("expected {\"to\"(, \"from\", \"when\")}");
        }
        const std::string base = ctx.key;
        for (const auto& [key, value] : j.items()) {
            ctx.key = base + "." + key;
            if (key == "to") {
                FieldIO<std::string>::Read(value, out.to, ctx);
            } else if (key == "from") {
                // One name may stand without a list: "from": "Idle" reads the same as "from":
                // ["Idle"].
                if (value.is_string()) {
                    out.from = {value.get<std::string>()};
                } else {
                    FieldIO<std::vector<std::string>>::Read(value, out.from, ctx);
                }
            } else if (key == "when") {
                if (!value.is_object()) {
                    ctx.Fail("expected {\"parameter\": true or false, ...}");
                }
                // The object replaces whatever conditions were there instead of adding to them.
                out.conditions.clear();
                for (const auto& [parameter, wanted] : value.items()) {
                    ctx.key = base + ".when." + parameter;
                    // The index stays -1 until Awake resolves it, and Holds counts -1 as not met.
                    Animator::Condition condition{parameter, true, -1};
                    FieldIO<bool>::Read(wanted, condition.value, ctx);
                    out.conditions.push_back(condition);
                }
            } else {
                ctx.Fail("unknown key");
            }
        }
        ctx.key = base;
    }
    static void Remap(Animator::Transition&, const ObjectMap&) {}
};

template <> struct FieldIO<std::vector<Animator::Parameter>> {
    static void Read(const nlohmann::json& j, std::vector<Animator::Parameter>& out,
                     LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected {\"name\": start value, ...}");
        }
        out.clear();
        const std::string base = ctx.key;
        // A default nlohmann object is walked in key order, not file order. Nothing here depends
        // on that, since parameters are found by name.
        for (const auto& [name, value] : j.items()) {
            ctx.key = base + "." + name;
            Animator::Parameter parameter{name, false};
            FieldIO<bool>::Read(value, parameter.value, ctx);
            out.push_back(parameter);
        }
        ctx.key = base;
    }
    static void Remap(std::vector<Animator::Parameter>&, const ObjectMap&) {}
};

template <> void ComponentRegistration<Animator>::Describe(TypeBuilder<Animator>& b) {
    // Problem looks across all three lists, but whatever it finds is reported under the "states"
    // key.
    b.Field("parameters", &Animator::_parameters)
        .Field("states", &Animator::_states)
        .Field("transitions", &Animator::_transitions)
        .Field("spriteRenderer", &Animator::_spriteRenderer)
        .Check("states", [](const Animator& a) { return a.Problem(); });
}
DEEPSHOT_REGISTER(Animator);

} // namespace engine
