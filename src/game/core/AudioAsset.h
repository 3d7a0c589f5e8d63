// The audio table (data/tables/audio.json): the clip of each music track and the record of
// each sound effect. Clips are named here and made from data/audio/ by the audio module.
#pragma once

#include "engine/audio/AudioClip.h"
#include "game/core/SoundEffectData.h"
#include "game/presentation/AudioController.h"

#include <map>
#include <memory>
#include <string>

struct AudioAsset {
    std::map<AudioController::BackgroundMusicType, std::shared_ptr<const engine::AudioClip>>
        BackgroundMusicDictionary;
    std::map<AudioController::SoundEffectType, SoundEffectData> SoundEffectDictionary;

    // The clip of that track; null when the table lacks it.
    std::shared_ptr<const engine::AudioClip>
    FindBackgroundMusic(AudioController::BackgroundMusicType type) const;
    // The effect of that type; null when the table lacks it.
    const SoundEffectData* FindSoundEffect(AudioController::SoundEffectType type) const;

    // Reads and checks the text of a table file (file names it in messages): every track naming a
    // clip and every effect present. Throws engine::DataError.
    static AudioAsset Parse(const std::string& text, const std::string& file);
};
