// A record of the sound-effect table: the clip, its volume and the range its pitch is drawn from.
// Plain data; the defaults are those of a new entry.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2.h"

#include <memory>

struct SoundEffectData {
    std::shared_ptr<const engine::AudioClip> AudioClip; // may be null
    float Volume = 1.0f;
    engine::Vector2 PitchRange{1.0f, 1.0f}; // lowest and highest pitch
};
