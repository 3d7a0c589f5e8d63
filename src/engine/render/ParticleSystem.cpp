// Emission, simulation, drawing and registration of ParticleSystem.
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteField.h"
#include "engine/render/WorldView.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shortest cycle a looping effect runs, so a zero duration cannot spin the loop.
constexpr float MinLoopDuration = 0.01f;

// fn on every particle effect of this object, then (withChildren) of those below it.
template <class Fn> void ForEachEffect(GameObject& go, bool withChildren, const Fn& fn) {
    for (const auto& c : go.components()) {
        // An effect already queued for destruction is passed over, so Play, Stop and Clear do not
        // act on it.
        if (auto* effect = c->As<ParticleSystem>(); effect != nullptr && !effect->destroyQueued()) {
            fn(*effect);
        }
    }
    if (withChildren) {
        for (const Transform* child : go.transform()->children()) {
            ForEachEffect(*child->gameObject(), true, fn);
        }
    }
}

} // namespace

float ParticleSystem::Range::Roll() const {
    // A fixed value takes no roll from the global generator.
    return min == max ? min : Random::Range(min, max);
}

void ParticleSystem::set_maxParticles(int n) {
    // A negative limit becomes 0. Shrinking cuts from the back of the list, so the newest
    // particles go and the oldest stay.
    _maxParticles = std::max(n, 0);
    if (particleCount() > _maxParticles) {
        _state.particles.resize(static_cast<size_t>(_maxParticles));
    }
    Reserve();
}

void ParticleSystem::Reserve() {
    _state.particles.reserve(static_cast<size_t>(std::max(_maxParticles, 0)));
}

void ParticleSystem::Play(bool withChildren) {
    ForEachEffect(*gameObject(), withChildren, [](ParticleSystem& e) {
        // An effect that is already emitting keeps its clock and gets no second burst. A restarted
        // one begins a new cycle, but particles left from the previous run live on.
        if (e._state.emitting) {
            return;
        }
        e._state.emitting = true;
        e._state.time = 0.0f;
        e._state.emitDebt = 0.0f;
        e.Emit(e._burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachEffect(*gameObject(), withChildren,
                  [](ParticleSystem& e) { e._state.emitting = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachEffect(*gameObject(), withChildren,
                  [](ParticleSystem& e) { e._state.particles.clear(); });
}

void ParticleSystem::Emit(int n) {
    // The request is cut to the free room: with a limit of 100 and 95 alive, asking for 10 emits
    // 5. The other 5 are dropped, not postponed. Zero and negative requests end here as well.
    int room = std::max(_maxParticles, 0) - particleCount();
    n = std::min(n, room);
    if (n <= 0) {
        return;
    }
    // With the full limit reserved, the push_back calls below cannot reallocate, even if Emit runs
    // before Awake.
    Reserve();
    const Transform* t = transform();
    Vector3 origin = t->position();
    float turn = t->eulerAngles().z;
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.lifetime = _startLifetime.Roll();
        float speed = _startSpeed.Roll();
        p.size = _startSize.Roll();
        float angle = turn + _direction;
        if (_spread > 0.0f) {
            // Half the spread falls on each side: direction 90 with spread 90 gives angles from 45
            // to 135 degrees, before the emitter's own turn is added.
            angle += Random::Range(-0.5f, 0.5f) * _spread;
        }
        angle *= Mathf::Deg2Rad;
        p.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed;
        p.position = {origin.x, origin.y};
        if (_radius > 0.0f) {
            // Square root of the roll spreads the starts evenly over the disc.
            float r = _radius * std::sqrt(Random::value());
            float a = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
            p.position += Vector2{std::cos(a), std::sin(a)} * r;
        }
        // Dropping particles without a lifetime keeps the division by lifetime in Draw valid. The
        // check comes after the rolls, so such a particle still uses up random numbers.
        if (p.lifetime > 0.0f) {
            _state.particles.push_back(p);
        }
    }
}

void ParticleSystem::Awake() {
    Reserve();
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) {
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    // A hidden effect does not come back mid-flight.
    _state.emitting = false;
    // The clock and the emission debt may stay stale here, because Play zeroes both before
    // emitting again.
    _state.particles.clear();
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0.0f) {
        return;
    }
    // Existing particles move before new ones are emitted, so a particle born in this frame is
    // first drawn at age 0 and starts to age in the next Update.
    Simulate(dt);
    if (!_state.emitting) {
        return;
    }
    float cycle = _looping ? std::max(_duration, MinLoopDuration) : _duration;
    float before = _state.time;
    _state.time += dt;
    if (_emissionRate > 0.0f) {
        // A one-shot effect emits only for the part of the frame inside its duration.
        float span = _looping ? dt : std::clamp(cycle - before, 0.0f, dt);
        // The fraction carries over between frames: 30 a second over 0.05 s is 1.5, so one
        // particle comes out now and 0.5 is kept. Without it, a low rate at a high frame rate
        // would emit nothing.
        _state.emitDebt += _emissionRate * span;
        int due = static_cast<int>(_state.emitDebt);
        _state.emitDebt -= static_cast<float>(due);
        Emit(due);
    }
    // A long frame may cross several cycles: looping with a duration of 0.5 and a time of 1.2
    // bursts twice and leaves 0.2. A one-shot effect just stops emitting, and its live particles
    // finish through Simulate.
    while (_state.time >= cycle) {
        if (!_looping) {
            _state.emitting = false;
            break;
        }
        _state.time -= cycle;
        Emit(_burstCount);
    }
}

void ParticleSystem::Simulate(float dt) {
    Vector2 fall{0.0f, -Gravity * _gravityModifier * dt};
    // The clamp stops strong drag from reversing the motion: drag 2 over 0.1 s keeps 0.8 of the
    // speed, while drag 20 would give -1 and is held at 0.
    float keep = std::max(0.0f, 1.0f - _drag * dt);
    // Compacts in place, keeping birth order: newer particles draw over older ones.
    auto& all = _state.particles;
    size_t kept = 0;
    for (Particle& p : all) {
        p.age += dt;
        if (p.age >= p.lifetime) {
            continue;
        }
        // Velocity changes before position, so this frame's gravity and drag already affect the
        // move below.
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * dt;
        // kept never runs ahead of the particle being read, so this write cannot overwrite one
        // that is still to be visited.
        all[kept++] = p;
    }
    all.resize(kept);
}

void ParticleSystem::Draw(WorldView& view) const {
    for (const Particle& p : _state.particles) {
        // Simulate removes particles once age reaches lifetime, so t stays below 1 and the end
        // colour and size are approached but not quite reached.
        float t = p.age / p.lifetime;
        Color c = Color::Lerp(_startColor, _endColor, t);
        // endSize is a factor on the rolled size: 0.2 with endSize 0.5 is drawn at 0.15 halfway
        // through life. A negative endSize shrinks the particle to nothing early, and the check
        // below then skips it.
        float size = p.size * Mathf::LerpUnclamped(1.0f, _endSize, t);
        if (size <= 0.0f) {
            continue;
        }
        if (_sprite != nullptr && _sprite->width > 0 && _sprite->height > 0) {
            // The particle size sets the sprite's width, and the height follows the image: a 32x64
            // sprite at size 0.1 is drawn 0.1 by 0.2.
            float aspect = static_cast<float>(_sprite->height) / static_cast<float>(_sprite->width);
            view.DrawSprite(_sprite, nullptr, p.position, {size, size * aspect}, 0.0f, false, false,
                            c);
        } else {
            view.FillRect(p.position, {size, size}, c);
        }
    }
}

template <> struct FieldIO<ParticleSystem::Range> {
    static void Read(const nlohmann::json& j, ParticleSystem::Range& out, LoadContext& ctx) {
        if (j.is_number()) {
            out.min = out.max = j.get<float>();
            return;
        }
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            ctx.Fail("expected a number or [min, max]");
        }
        out = {j[0].get<float>(), j[1].get<float>()};
        if (out.max < out.min) {
            ctx.Fail("expected min <= max");
        }
    }
    // A Range holds two plain numbers and no object references, so there is nothing to remap.
    static void Remap(ParticleSystem::Range&, const ObjectMap&) {}
};

template <> void ComponentRegistration<ParticleSystem>::Describe(TypeBuilder<ParticleSystem>& b) {
    // Fields are bound to the members directly, not to the setters, so a loaded maxParticles skips
    // the clamp in set_maxParticles. That is why Reserve and Emit guard against negative values
    // themselves.
    b.Field("playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("looping", &ParticleSystem::_looping)
        .Field("duration", &ParticleSystem::_duration)
        .Field("maxParticles", &ParticleSystem::_maxParticles)
        .Field("burstCount", &ParticleSystem::_burstCount)
        .Field("emissionRate", &ParticleSystem::_emissionRate)
        .Field("startLifetime", &ParticleSystem::_startLifetime)
        .Field("startSpeed", &ParticleSystem::_startSpeed)
        .Field("startSize", &ParticleSystem::_startSize)
        .Field("endSize", &ParticleSystem::_endSize)
        .Field("startColor", &ParticleSystem::_startColor)
        .Field("endColor", &ParticleSystem::_endColor)
        .Field("direction", &ParticleSystem::_direction)
        .Field("spread", &ParticleSystem::_spread)
        .Field("radius", &ParticleSystem::_radius)
        .Field("gravityModifier", &ParticleSystem::_gravityModifier)
        .Field("drag", &ParticleSystem::_drag)
        .Field("sprite", &ParticleSystem::_sprite)
        .Field("sortingOrder", &ParticleSystem::_sortingOrder);
}
DEEPSHOT_REGISTER(ParticleSystem);

} // namespace engine
