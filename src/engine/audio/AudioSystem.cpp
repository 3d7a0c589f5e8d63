// OpenAL Soft set-up (default or loopback device), the clip buffers, the registry of sources and
// the frame's step.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// All audio state lives in one State object, reached through S(). Open sets up a device and
// context, then gives each registered source its voice; Step advances and refills the sources and,
// for file output, renders the frame's samples into the WAV; Close undoes this, voices first. The
// output field is set only once set-up has succeeded, and hasOutput and BufferOf rely on it to
// keep OpenAL calls away while there is no context. Sources stay registered across Close and Open,
// so an output can be replaced while they exist.
struct State {
    AudioOptions::Output output = AudioOptions::Output::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    WavWriter wav;
    double fps = 60.0;
    int64_t frames = 0;   // frames stepped since the file was opened
    int64_t rendered = 0; // sample frames rendered into it
    std::vector<float> mix;
    std::vector<int16_t> pcm;
    float listenerVolume = 1.0f;
    bool muted = false;
    std::vector<AudioSource*> sources;
    // Keyed by the clip's address. The shared_ptr in the entry keeps the clip alive, so that
    // address cannot pass to another clip while the entry stands.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, ALuint>> buffers;
    std::vector<int16_t> scratch;
};

State& S() {
    static State state;
    return state;
}

// The most sample frames rendered in one call. The mix and pcm vectors are sized to it once, and
// RenderFrame loops when a frame needs more.
constexpr size_t MixBlockFrames = 4096;

// Sources must have let go of their OpenAL names first.
void CloseDevice() {
    State& s = S();
    // Buffers have to go while the context is still current. The map is empty whenever set-up
    // failed early, because BufferOf adds entries only once an output is running.
    for (auto& [clip, entry] : s.buffers) {
        alDeleteBuffers(1, &entry.second);
    }
    s.buffers.clear();
    // A context must not be current when it is destroyed, and it must be destroyed before its
    // device is closed.
    alcMakeContextCurrent(nullptr);
    if (s.context != nullptr) {
        alcDestroyContext(s.context);
    }
    if (s.device != nullptr) {
        alcCloseDevice(s.device);
    }
    s.context = nullptr;
    s.device = nullptr;
    s.renderSamples = nullptr;
    s.output = AudioOptions::Output::None;
}

bool StartContext(const ALCint* attributes, std::string* error) {
    State& s = S();
    s.context = alcCreateContext(s.device, attributes);
    if (s.context == nullptr || alcMakeContextCurrent(s.context) == ALC_FALSE) {
        if (error != nullptr) {
            *error = "cannot create the OpenAL context";
        }
        // Releases the device the caller opened as well, so a caller only has to report the
        // failure.
        CloseDevice();
        return false;
    }
    // A 2D game: every source sits on the listener and distance plays no part.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, s.muted ? 0.0f : 1.0f);
    return true;
}

bool OpenLoopback(const AudioOptions& options, std::string* error) {
    State& s = S();
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return false;
    }
    // The loopback functions belong to an extension, so they are looked up at run time and checked
    // for null before use.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    s.device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
    if (s.device == nullptr || s.renderSamples == nullptr) {
        *error = "cannot open the OpenAL loopback device";
        CloseDevice();
        return false;
    }
    // Float output without the limiter: the mix stays linear, and the file is clamped once here.
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 AudioSystem::MixRate,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!StartContext(attributes, error)) {
        return false;
    }
    if (!s.wav.Open(options.file, AudioSystem::MixRate, AudioSystem::MixChannels, error)) {
        CloseDevice();
        return false;
    }
    // The frame and sample counts restart with each file, since RenderFrame works out its target
    // from their totals.
    s.fps = options.fps > 0.0 ? options.fps : 60.0;
    s.frames = 0;
    s.rendered = 0;
    s.mix.assign(MixBlockFrames * AudioSystem::MixChannels, 0.0f);
    s.pcm.assign(MixBlockFrames * AudioSystem::MixChannels, 0);
    // Set last, so that hasOutput stays false on every failing path above.
    s.output = AudioOptions::Output::File;
    return true;
}

// Renders the samples that bring the file to the frame clock: frames * rate / fps in all, the
// fraction carried to the next frame.
void RenderFrame() {
    State& s = S();
    ++s.frames;
    // Working from the total keeps rounding errors from adding up: at 60 fps each frame brings 735
    // samples, while at 24 fps the targets 1837 and 3675 give frames of 1837 and 1838. The small
    // addend keeps a quotient that falls a hair below a whole number from losing a sample.
    const auto target = static_cast<int64_t>(
        std::floor(static_cast<double>(s.frames) * AudioSystem::MixRate / s.fps + 1e-7));
    while (s.rendered < target) {
        // At 5 fps a frame needs 8820 samples, rendered as blocks of 4096, 4096 and 628.
        const auto n = static_cast<ALCsizei>(
            std::min<int64_t>(target - s.rendered, static_cast<int64_t>(MixBlockFrames)));
        s.renderSamples(s.device, s.mix.data(), n);
        const size_t count = static_cast<size_t>(n) * AudioSystem::MixChannels;
        for (size_t i = 0; i < count; ++i) {
            // The loopback mix is unlimited float, so loud sums can pass 1 and would overflow the
            // 16-bit conversion without this clamp.
            const float v = std::clamp(s.mix[i], -1.0f, 1.0f);
            s.pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        s.wav.Write(s.pcm.data(), count);
        s.rendered += n;
    }
}

} // namespace

bool AudioSystem::Open(const AudioOptions& options, std::string* error) {
    // Voices and buffers of a previous output belong to its context, so they are released before a
    // new one is made.
    Close();
    State& s = S();
    s.sources.reserve(64);
    // Room for one stream chunk in stereo, 8192 samples; a mono chunk uses half. Having it ready
    // lets QueueChunk run without allocating.
    s.scratch.assign(static_cast<size_t>(AudioSource::StreamChunkFrames) * 2, 0);
    std::string why;
    bool ok = true;
    if (options.output == AudioOptions::Output::File) {
        ok = OpenLoopback(options, &why);
    } else if (options.output == AudioOptions::Output::Device) {
        s.device = alcOpenDevice(nullptr);
        // ok stays true here: a missing device is reported through the error text alone, and the
        // output remains None.
        if (s.device == nullptr) {
            why = "no sound device could be opened";
        } else if (StartContext(nullptr, &why)) {
            s.output = AudioOptions::Output::Device;
        }
    }
    if (error != nullptr) {
        *error = why;
    }
    // Sources that woke before the output existed get their voices now; without an output,
    // OpenOutput returns at once.
    for (AudioSource* source : s.sources) {
        source->OpenOutput();
    }
    return ok;
}

bool AudioSystem::Close() {
    State& s = S();
    // Each voice lets go of its clip buffer here, since CloseDevice could not delete a buffer
    // still in use.
    for (AudioSource* source : s.sources) {
        source->CloseOutput();
    }
    CloseDevice();
    s.muted = false;
    return s.wav.Close();
}

bool AudioSystem::hasOutput() {
    return S().output != AudioOptions::Output::None;
}

void AudioSystem::Step(double unscaledDelta) {
    State& s = S();
    for (AudioSource* source : s.sources) {
        // The clock moves before the refill, so a source that ends in this step is already stopped
        // and Refill skips it. Both come before RenderFrame, which then mixes from topped-up
        // queues.
        source->Advance(unscaledDelta);
        source->Refill();
    }
    if (s.output == AudioOptions::Output::File) {
        RenderFrame();
    }
}

float AudioSystem::listenerVolume() {
    return S().listenerVolume;
}

void AudioSystem::set_listenerVolume(float volume) {
    State& s = S();
    s.listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    // The volume is multiplied into each source's gain instead of being set on the OpenAL
    // listener, which would also scale the sources that ignore it. That listener gain serves
    // set_muted, which is meant to silence everything.
    for (AudioSource* source : s.sources) {
        source->ApplyGain();
    }
}

bool AudioSystem::muted() {
    return S().muted;
}

void AudioSystem::set_muted(bool muted) {
    State& s = S();
    s.muted = muted;
    if (s.context != nullptr) {
        alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
    }
}

void AudioSystem::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    // Longer clips are streamed through the source's own buffers and need none here. Before an
    // output is open, BufferOf returns 0 and nothing is prepared.
    if (clip && clip->frames() <= AudioSource::StreamAboveFrames) {
        BufferOf(clip);
    }
}

int64_t AudioSystem::renderedFrames() {
    return S().rendered;
}

void AudioSystem::Register(AudioSource* source) {
    S().sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    auto& sources = S().sources;
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

unsigned AudioSystem::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    State& s = S();
    if (s.output == AudioOptions::Output::None || !clip) {
        return 0;
    }
    // Every source playing the same clip object shares one buffer, which lasts until CloseDevice.
    if (auto it = s.buffers.find(clip.get()); it != s.buffers.end()) {
        return it->second.second;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                 clip->sampleRate);
    s.buffers.emplace(clip.get(), std::make_pair(clip, buffer));
    return buffer;
}

int16_t* AudioSystem::chunkScratch() {
    return S().scratch.data();
}

} // namespace engine
