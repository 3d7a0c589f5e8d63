// Reading and checking the audio table.
#include "game/core/AudioAsset.h"

#include "engine/audio/AudioClipField.h"
#include "game/core/TableReader.h"

// Names the JSON keys of a sound effect and of the audio table, finds tracks and effects by type,
// and turns a table's text into a checked AudioAsset. Parse reads everything first, then checks
// the music keys, the music clips and the effect keys in that order, and the first fault throws.
template <> struct TableFields<SoundEffectData> {
    template <class V> static void Visit(V&& v, SoundEffectData& r) {
        v("AudioClip", r.AudioClip);
        v("Volume", r.Volume);
        v("PitchRange", r.PitchRange);
    }
};

template <> struct TableFields<AudioAsset> {
    template <class V> static void Visit(V&& v, AudioAsset& r) {
        v("BackgroundMusicDictionary", r.BackgroundMusicDictionary);
        v("SoundEffectDictionary", r.SoundEffectDictionary);
    }
};

std::shared_ptr<const engine::AudioClip>
AudioAsset::FindBackgroundMusic(AudioController::BackgroundMusicType type) const {
    auto it = BackgroundMusicDictionary.find(type);
    // The caller shares ownership of the clip, whereas FindSoundEffect returns a pointer into the
    // map that ends with the table.
    return it == BackgroundMusicDictionary.end() ? nullptr : it->second;
}

const SoundEffectData* AudioAsset::FindSoundEffect(AudioController::SoundEffectType type) const {
    auto it = SoundEffectDictionary.find(type);
    return it == SoundEffectDictionary.end() ? nullptr : &it->second;
}

AudioAsset AudioAsset::Parse(const std::string& text, const std::string& file) {
    AudioAsset table = TableReader::ReadText<AudioAsset>(text, file);
    const std::string music = "BackgroundMusicDictionary";
    TableReader::RequireEvery(table.BackgroundMusicDictionary, file, music);
    // A track source is made for every key, so each needs a sound to play.
    for (const auto& [type, clip] : table.BackgroundMusicDictionary) {
        // RequireEvery looks at the keys; a key that is present can still hold a null clip, which
        // is caught here.
        if (!clip) {
            throw engine::DataError(file, TableReader::EntryKey(music, type),
                                    "a music track needs a clip");
        }
    }
    TableReader::RequireEvery(table.SoundEffectDictionary, file, "SoundEffectDictionary");
    return table;
}
