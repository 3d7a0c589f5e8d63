// Finding, synthesising and caching sound definitions.
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/SynthEffect.h"
#include "engine/audio/SynthMusic.h"
#include "engine/audio/SynthText.h"
#include "engine/platform/Application.h"
#include "engine/scene/DataError.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

// Sounds are built on first request and shared from then on. Get turns a name into a file path,
// looks that path up in the cache and, on a miss, reads the text and hands it to Make, which picks
// the effect or music synthesiser by the first word. One mutex guards the map. Make itself neither
// reads nor fills the cache.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

AudioClip SoundLibrary::Make(const std::string& name, const std::string& text,
                             const std::string& file) {
    const std::vector<SynthText::Line> lines = SynthText::Lines(text);
    if (lines.empty()) {
        throw DataError(file, "(file)", "empty sound definition");
    }
    const std::string& kind = lines[0].words[0];
    // The kind must stand alone on its line; settings start on the next one.
    if (lines[0].words.size() != 1 || (kind != "effect" && kind != "music")) {
        throw DataError(file, "(file)", "the first word must be 'effect' or 'music'");
    }
    if (kind == "effect") {
        return SynthEffect::Parse(lines, file).Render(name);
    }
    return SynthMusic::Parse(lines, file).Render(name);
}

std::shared_ptr<const AudioClip> SoundLibrary::Get(const std::string& name) {
    Cache& cache = TheCache();
    const std::string file = Application::dataPath() + "/audio/" + name + ".txt";
    // Held through reading and synthesis, so two threads asking for the same new sound make it
    // once; other requests wait meanwhile.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(file); it != cache.clips.end()) {
        return it->second;
    }
    // The explicit length 3 puts the null character into the set, where a plain literal would end
    // before it.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        throw DataError(file, "(file)", "a sound name is a file name, not a path");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DataError(file, "(file)", "no sound definition of that name");
    }
    std::stringstream text;
    text << in.rdbuf();
    // If Make throws, nothing has been cached, and a later Get reads the file again.
    auto clip = std::make_shared<const AudioClip>(Make(name, text.str(), file));
    cache.clips.emplace(file, clip);
    return clip;
}

void SoundLibrary::Clear() {
    std::lock_guard lock(TheCache().mutex);
    // Clips still held elsewhere live on through their shared_ptr.
    TheCache().clips.clear();
}

} // namespace engine
