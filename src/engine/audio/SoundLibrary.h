// Makes sounds by name from their definitions in data/audio/<name>.txt (an effect or a music
// track, told apart by the file's first word; formats in SynthEffect.h and SynthMusic.h). Each
// sound is synthesised once and kept for the program's life.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace engine {

class SoundLibrary {
public:
    // The clip of that name; throws DataError naming the file and the key when the definition is
    // missing or bad.
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
    // Synthesises a definition's text; file names the source in messages.
    static AudioClip Make(const std::string& name, const std::string& text,
                          const std::string& file);
    static void Clear();
};

} // namespace engine
