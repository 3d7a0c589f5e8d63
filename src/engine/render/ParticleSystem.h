// A particle effect (explosions, fireworks): bursts and a steady rate of particles with a
// rolled lifetime, speed, direction and size, falling under gravity and fading from a start to
// an end colour and size. Particles live in world space (a moving emitter leaves them behind),
// are simulated in Update with the scaled frame time and drawn as squares or a sprite. Storage
// for maxParticles is reserved at Awake; every roll comes from engine::Random.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem : public WorldRenderer {
    DEEPSHOT_REFLECT(ParticleSystem);

public:
    // A value rolled per particle between min and max (both included); read from a number
    // (min = max) or [min, max].
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        float Roll() const;
    };

    struct Particle {
        Vector2 position; // world units
        Vector2 velocity; // units a second
        float age = 0.0f; // seconds
        float lifetime = 1.0f;
        float size = 0.1f; // start size, units
    };

    // Downwards acceleration in units/s² at a gravityModifier of 1.
    static constexpr float Gravity = 9.81f;

    // Starts emitting: the burst comes out at once, then the rate; a one-shot effect stops
    // emitting after duration, a looping one bursts again every duration. No effect while
    // already emitting. withChildren: the same for the effects below this object.
    void Play(bool withChildren = true);
    // Stops emitting; the particles alive finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle at once (emission goes on if it was on).
    void Clear(bool withChildren = true);
    // Emits n particles now, playing or not (fewer if the effect is full).
    void Emit(int n);
    // Emitting, or particles from its emission are still alive.
    bool isPlaying() const { return _state.emitting || !_state.particles.empty(); }
    bool isEmitting() const { return _state.emitting; }
    int particleCount() const { return static_cast<int>(_state.particles.size()); }
    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return _state.particles; }
    // Seconds into the current emission cycle.
    float time() const { return _state.time; }

    bool playOnAwake() const { return _playOnAwake; }
    // Plays whenever the component is enabled on an active object (creation included).
    void set_playOnAwake(bool v) { _playOnAwake = v; }
    bool looping() const { return _looping; }
    void set_looping(bool v) { _looping = v; }
    float duration() const { return _duration; } // seconds of one emission cycle
    void set_duration(float seconds) { _duration = seconds; }
    int maxParticles() const { return _maxParticles; }
    void set_maxParticles(int n);
    int burstCount() const { return _burstCount; } // at the start of every cycle
    void set_burstCount(int n) { _burstCount = n; }
    float emissionRate() const { return _emissionRate; } // particles a second while emitting
    void set_emissionRate(float perSecond) { _emissionRate = perSecond; }
    Range startLifetime() const { return _startLifetime; } // seconds
    void set_startLifetime(Range r) { _startLifetime = r; }
    Range startSpeed() const { return _startSpeed; } // units a second
    void set_startSpeed(Range r) { _startSpeed = r; }
    Range startSize() const { return _startSize; } // units
    void set_startSize(Range r) { _startSize = r; }
    float endSize() const { return _endSize; } // share of the start size at the end of life
    void set_endSize(float share) { _endSize = share; }
    Color startColor() const { return _startColor; }
    void set_startColor(Color c) { _startColor = c; }
    Color endColor() const { return _endColor; }
    void set_endColor(Color c) { _endColor = c; }
    // Degrees counterclockwise from +x (90 is up), turned with the emitter.
    float direction() const { return _direction; }
    void set_direction(float degrees) { _direction = degrees; }
    // Full width in degrees of the cone around direction (360: every way).
    float spread() const { return _spread; }
    void set_spread(float degrees) { _spread = degrees; }
    float radius() const { return _radius; } // particles start within this circle, units
    void set_radius(float units) { _radius = units; }
    float gravityModifier() const { return _gravityModifier; }
    void set_gravityModifier(float m) { _gravityModifier = m; }
    float drag() const { return _drag; } // share of the speed lost a second
    void set_drag(float d) { _drag = d; }
    // May be null: particles are plain squares of their size.
    const Sprite& sprite() const { return _sprite; }
    void set_sprite(Sprite s) { _sprite = std::move(s); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(WorldView& view) const override;

private:
    // What a run of the effect changes; a copy (Instantiate) starts without it.
    struct State {
        std::vector<Particle> particles;
        float time = 0.0f;
        float emitDebt = 0.0f; // fraction of a particle owed by the rate
        bool emitting = false;
        State() = default;
        State(const State&) {}
        State& operator=(const State&) = delete;
    };

    void Simulate(float dt);
    void Reserve();

    bool _playOnAwake = true;
    bool _looping = false;
    float _duration = 1.0f;
    int _maxParticles = 100;
    int _burstCount = 10;
    float _emissionRate = 0.0f;
    Range _startLifetime{1.0f, 1.0f};
    Range _startSpeed{2.0f, 2.0f};
    Range _startSize{0.1f, 0.1f};
    float _endSize = 1.0f;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    float _direction = 90.0f;
    float _spread = 360.0f;
    float _radius = 0.0f;
    float _gravityModifier = 0.0f;
    float _drag = 0.0f;
    Sprite _sprite;
    State _state;
};

} // namespace engine
