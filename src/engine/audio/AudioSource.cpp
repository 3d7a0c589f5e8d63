// The source's clock, its OpenAL voice and the streaming of long clips.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Each source keeps a clock counted in clip frames beside an OpenAL voice that exists only while
// there is an output. Play starts both, Advance moves the clock and ends playback, and Refill
// feeds a streamed voice, so _playing follows the clock and not what OpenAL reports. The voice is
// made in Awake or in AudioSystem::Open, whichever comes later. A copy takes the settings alone:
// it starts stopped, unregistered and without a voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), _clip(other._clip), _volume(other._volume), _pitch(other._pitch),
      _loop(other._loop), _ignoreListenerVolume(other._ignoreListenerVolume),
      _rolloffMode(other._rolloffMode) {
}

AudioSource::~AudioSource() {
    if (_registered) {
        AudioSystem::Unregister(this);
    }
    CloseOutput();
}

void AudioSource::Awake() {
    if (!_registered) {
        _registered = true;
        AudioSystem::Register(this);
        OpenOutput();
    }
}

void AudioSource::OpenOutput() {
    // Awake and AudioSystem::Open both come through here, so a source that already has a voice
    // keeps it.
    if (_source != 0 || !AudioSystem::hasOutput()) {
        return;
    }
    alGenSources(1, &_source);
    alGenBuffers(StreamBuffers, _streamBuffers);
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(_source, AL_PITCH, _pitch);
    ApplyGain();
}

void AudioSource::CloseOutput() {
    if (_source == 0) {
        return;
    }
    // OpenAL refuses to delete a buffer that is still attached to a source, so the voice is
    // stopped, detached and deleted before its buffers. The zeroed names let OpenOutput make a new
    // voice later.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
    alDeleteBuffers(StreamBuffers, _streamBuffers);
    _source = 0;
    std::fill(std::begin(_streamBuffers), std::end(_streamBuffers), 0u);
}

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    if (clip != _clip) {
        // Stopping comes first because Advance reads _clip without a null test while _playing is
        // set. Setting the same clip again does not interrupt it.
        Stop();
        _clip = std::move(clip);
    }
}

void AudioSource::set_volume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::set_pitch(float pitch) {
    _pitch = std::max(pitch, 0.0f);
    if (_source != 0) {
        alSourcef(_source, AL_PITCH, _pitch);
    }
}

void AudioSource::set_loop(bool loop) {
    _loop = loop;
    // A streamed voice loops through _loop in QueueChunk, so AL_LOOPING is set just for
    // single-buffer clips.
    if (_source != 0 && !_streamed) {
        alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioSource::set_ignoreListenerVolume(bool ignore) {
    _ignoreListenerVolume = ignore;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    if (_source != 0) {
        const float listener = _ignoreListenerVolume ? 1.0f : AudioSystem::listenerVolume();
        alSourcef(_source, AL_GAIN, _volume * listener);
    }
}

double AudioSource::time() const {
    return _clip && _clip->sampleRate > 0 ? _position / _clip->sampleRate : 0.0;
}

void AudioSource::Play() {
    _position = 0.0;
    // Without an output the clock still starts here; an absent or empty clip leaves the source
    // stopped.
    _playing = _clip && _clip->frames() > 0;
    if (_source == 0) {
        return;
    }
    // OpenAL changes the buffer of a stopped voice only. Setting buffer 0 also empties the stream
    // queue, which frees the stream buffers for new data.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    if (!_playing) {
        return;
    }
    _streamed = _clip->frames() > StreamAboveFrames;
    if (_streamed) {
        // With AL_LOOPING on, OpenAL would repeat the queued chunks and not report them as
        // processed, so Refill would get no buffer back.
        alSourcei(_source, AL_LOOPING, AL_FALSE);
        _streamCursor = 0;
        // The four chunks hold 16384 frames, about 0.37 seconds at 44100 Hz and pitch 1: the
        // longest gap between refills that goes unheard.
        for (unsigned buffer : _streamBuffers) {
            QueueChunk(buffer);
        }
    } else {
        alSourcei(_source, AL_BUFFER, static_cast<ALint>(AudioSystem::BufferOf(_clip)));
        alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    }
    alSourcef(_source, AL_PITCH, _pitch);
    ApplyGain();
    alSourcePlay(_source);
}

void AudioSource::Stop() {
    _playing = false;
    _position = 0.0;
    if (_source != 0) {
        alSourceStop(_source);
    }
}

// Queues the next chunk of the clip; the last one is padded with silence (or, looping, with the
// clip's start) so that every chunk has the same size and refilling never reallocates.
void AudioSource::QueueChunk(unsigned buffer) {
    const int64_t frames = _clip->frames();
    // Past the end of a clip that does not loop, the buffer stays out of the queue, which then
    // drains.
    if (_streamCursor >= frames && !_loop) {
        return;
    }
    const int channels = _clip->channels;
    const int16_t* data = _clip->samples.data() + _streamCursor * channels;
    int64_t n = std::min<int64_t>(StreamChunkFrames, frames - _streamCursor);
    if (n < StreamChunkFrames) {
        // Streamed clips are longer than a chunk, so a looping end wraps at most once.
        int16_t* scratch = AudioSystem::chunkScratch();
        std::memcpy(scratch, data, static_cast<size_t>(n * channels) * sizeof(int16_t));
        // In a clip of 90000 frames the 22nd chunk starts at 86016, so n is 3984 and rest is 112.
        // Looping, the cursor moves to 112, as those frames are already queued; otherwise it moves
        // to 90000 and the next call queues nothing.
        const int64_t rest = StreamChunkFrames - n;
        if (_loop) {
            std::memcpy(scratch + n * channels, _clip->samples.data(),
                        static_cast<size_t>(rest * channels) * sizeof(int16_t));
            _streamCursor = rest;
        } else {
            std::fill(scratch + n * channels, scratch + StreamChunkFrames * channels, int16_t{0});
            _streamCursor = frames;
        }
        data = scratch;
    } else {
        _streamCursor += n;
    }
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data,
                 StreamChunkFrames * channels * static_cast<int>(sizeof(int16_t)),
                 _clip->sampleRate);
    ALuint name = buffer;
    alSourceQueueBuffers(_source, 1, &name);
}

void AudioSource::Refill() {
    if (_source == 0 || !_streamed || !_playing) {
        return;
    }
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        QueueChunk(buffer);
    }
    ALint state = 0;
    ALint queued = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    // A voice that ran out of chunks stops by itself and needs a new start. The queued test keeps
    // a fully drained clip from being started again.
    if (state != AL_PLAYING && queued > 0) {
        alSourcePlay(_source); // caught up after a long frame
    }
}

void AudioSource::Advance(double seconds) {
    if (!_playing) {
        return;
    }
    // At 44100 Hz and pitch 2, a step of 1/60 second moves the clock 1470 frames. _clip is set
    // here because Play requires it and set_clip stops the source before changing it.
    _position += seconds * _clip->sampleRate * _pitch;
    const auto frames = static_cast<double>(_clip->frames());
    if (_position < frames) {
        return;
    }
    if (_loop) {
        // The overshoot is kept, so the loop does not drift: position 100500 in a clip of 100000
        // frames becomes 500. A step longer than the whole clip also lands inside it.
        _position = std::fmod(_position, frames);
        return;
    }
    Stop();
}

// These are the same settings the copy constructor carries over; the clock, the registration and
// the OpenAL names belong to one instance and are left out.
template <> void ComponentRegistration<AudioSource>::Describe(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("loop", &AudioSource::_loop)
        .Field("ignoreListenerVolume", &AudioSource::_ignoreListenerVolume)
        .Field("rolloffMode", &AudioSource::_rolloffMode);
}
DEEPSHOT_REGISTER(AudioSource);

} // namespace engine
