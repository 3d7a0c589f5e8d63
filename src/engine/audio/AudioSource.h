// A voice that plays one clip at a time with its own volume and pitch. Its playing state follows
// the frame clock (the clip's length at its pitch), whether or not sound is output, so the game
// runs the same with a device, into a file or silent. Long clips (music) are streamed through a
// few queued buffers; short ones play from one buffer made once per clip.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioSource : public Component {
    DEEPSHOT_REFLECT(AudioSource);

public:
    enum class AudioRolloffMode : int32_t { Logarithmic, Linear };
    // Clips longer than this are streamed.
    static constexpr int64_t StreamAboveFrames = 2 * 44100;
    static constexpr int StreamBuffers = 4;
    static constexpr int StreamChunkFrames = 4096;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
    void set_clip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return _volume; }
    void set_volume(float volume); // 0 to 1
    float pitch() const { return _pitch; }
    void set_pitch(float pitch); // 1 is the clip's own speed
    bool loop() const { return _loop; }
    void set_loop(bool loop);
    bool ignoreListenerVolume() const { return _ignoreListenerVolume; }
    void set_ignoreListenerVolume(bool ignore);
    AudioRolloffMode rolloffMode() const { return _rolloffMode; }
    void set_rolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }

    // Plays the clip from its start (a playing source starts over).
    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    // Seconds into the clip.
    double time() const;

    void Awake() override;

private:
    friend class AudioSystem;

    void Advance(double seconds);
    void Refill();
    void ApplyGain();
    void OpenOutput();
    void CloseOutput();
    void QueueChunk(unsigned buffer);

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _ignoreListenerVolume = false;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;

    bool _playing = false;
    bool _registered = false;
    double _position = 0.0; // frames into the clip
    bool _streamed = false;
    int64_t _streamCursor = 0; // frames of the clip queued so far
    unsigned _source = 0;      // OpenAL names; 0 without output
    unsigned _streamBuffers[StreamBuffers] = {};
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::AudioSource::AudioRolloffMode,
                    {engine::AudioSource::AudioRolloffMode::Logarithmic, "Logarithmic"},
                    {engine::AudioSource::AudioRolloffMode::Linear, "Linear"});
