// The audio output on OpenAL Soft: the device and context, the listener's volume, the clips'
// buffers and the frame's audio step. Three outputs: none (headless; sources still keep time, so
// the game behaves the same), the default device (windowed), or the loopback device rendering
// the real mix into a WAV file in step with the frame clock (--audio-out).
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioSource;

struct AudioOptions {
    enum class Output { None, Device, File };
    Output output = Output::None;
    std::string file;  // File: the WAV written
    double fps = 60.0; // File: frames per second of the fixed-step clock the mix follows
};

class AudioSystem {
public:
    static constexpr int MixRate = 44100;
    static constexpr int MixChannels = 2;

    // Starts the output. A device that cannot be opened leaves the game silent and says why in
    // *error (the run goes on); a file that cannot be written fails (false).
    static bool Open(const AudioOptions& options, std::string* error);
    // Stops the output; the WAV file is completed here. False when it could not be written.
    static bool Close();
    // Whether sound reaches a device or a file.
    static bool hasOutput();

    // The frame's audio step (frame order step 10): every source's clock moves on by
    // unscaledDelta seconds, streams are refilled, and the loopback renders this frame's samples.
    // Allocates nothing.
    static void Step(double unscaledDelta);

    // The listener's volume (0 to 1): scales every source that does not ignore it.
    static float listenerVolume();
    static void set_listenerVolume(float volume);

    // Silences the whole output, music included, while the game is away (unfocused,
    // minimised); sources keep playing and keep time underneath.
    static bool muted();
    static void set_muted(bool muted);

    // Makes the clip's buffer now, so that its first play allocates nothing.
    static void Prepare(const std::shared_ptr<const AudioClip>& clip);
    // Samples rendered into the file so far, per channel.
    static int64_t renderedFrames();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
    // Scratch of one stream chunk, for the zero-padded end of a clip.
    static int16_t* chunkScratch();
};

} // namespace engine
