// The playlist, the effect pool, the volume curve and the mute, and the audio part of the run
// report.
#include "game/presentation/AudioController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/core/SoundEffectData.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIOptions.h"

#include <cmath>

// A volume of 1 stays 1 whatever the exponent. StopAudio counts on 0 staying 0, which holds only
// while the exponent is above zero.
float AudioController::VolumeCurve(float volume) {
    return static_cast<float>(std::pow(static_cast<double>(volume), VolumeExponent));
}

void AudioController::Awake() {
    // An instance that fails to claim the slot stops here, before it makes sources or replaces the
    // report provider.
    if (!ClaimInstance(this)) {
        return;
    }
    _audioListener = GetComponent<engine::AudioListener>();
    if (!_audioListener) {
        _audioListener = gameObject()->AddComponent<engine::AudioListener>();
    }
    _soundEffectsAudioSourceList.reserve(MaxSoundEffectSources);
    // Every effect source is made up front, so playing a sound adds no component later.
    // TryPlayOneShot takes them into use in this order.
    for (size_t i = 0; i < MaxSoundEffectSources; ++i) {
        auto* source = SourceHolder()->AddComponent<engine::AudioSource>();
        source->set_rolloffMode(engine::AudioSource::AudioRolloffMode::Linear);
        _unusedSoundEffectsAudioSources.emplace_back(source);
    }
    _tracksStarted.reserve(ReportedTrackStarts);
    if (AssetController* assets = AssetController::Instance()) {
        const AudioAsset& table = assets->AudioAsset();
        // Keys 0, 1, ... in order; the table's loader has checked that there are no gaps.
        for (const auto& [type, name] : engine::EnumNames<BackgroundMusicType>::entries) {
            auto clip = table.FindBackgroundMusic(type);
            // Stopping at the first missing track keeps a source's place in the list equal to its
            // enum value, which PlayBackgroundMusic uses directly as the index.
            if (!clip) {
                break;
            }
            auto* source = SourceHolder()->AddComponent<engine::AudioSource>();
            source->set_rolloffMode(engine::AudioSource::AudioRolloffMode::Linear);
            // A track has to end by itself, because Update moves to the next one when it finds the
            // current one no longer playing.
            source->set_loop(false);
            source->set_clip(clip);
            // SetSoundEffectsVolume works through the listener's volume; without this flag the
            // effects setting would change the music too.
            source->set_ignoreListenerVolume(true);
            engine::AudioSystem::Prepare(clip);
            _backgroundMusicAudioSourceList.emplace_back(source);
        }
        for (const auto& [type, data] : table.SoundEffectDictionary) {
            engine::AudioSystem::Prepare(data.AudioClip);
        }
    }
    // The lambda captures nothing and asks for the instance when the report is written, so it
    // holds no pointer to a destroyed controller. Without an instance it gives an empty object.
    engine::RunReport::SetProvider("audio", [] {
        nlohmann::ordered_json report = nlohmann::ordered_json::object();
        AudioController* audio = Instance();
        if (audio == nullptr) {
            return report;
        }
        nlohmann::ordered_json effects = nlohmann::ordered_json::object();
        // Goes through the enum names rather than the sounds played, so an effect that was never
        // heard is listed with its count too.
        for (const auto& [type, name] : engine::EnumNames<SoundEffectType>::entries) {
            effects[std::string(name)] = audio->_effectsPlayed[static_cast<size_t>(type)];
        }
        nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
        for (int32_t index : audio->_tracksStarted) {
            tracks.push_back(engine::EnumToName(static_cast<BackgroundMusicType>(index)));
        }
        report["effects"] = std::move(effects);
        report["effectsDropped"] = audio->_effectsDropped;
        report["musicStarted"] = std::move(tracks);
        report["output"] = engine::AudioSystem::hasOutput();
        return report;
    });
}

// The sources sit on the listener's object, with the controller's own object as the fallback when
// the listener is gone.
engine::GameObject* AudioController::SourceHolder() const {
    engine::AudioListener* listener = _audioListener.get();
    return listener != nullptr ? listener->gameObject() : gameObject();
}

void AudioController::Update() {
    const auto count = static_cast<int32_t>(_backgroundMusicAudioSourceList.size());
    if (count == 0 || IsBackgroundMusicPlaying()) {
        return;
    }
    // Steps through the playlist and wraps: with three tracks, index 2 becomes 3 and then 0. The
    // index moves even if that track's source is gone, so the next frame tries the one after it.
    ++_playingBackgroundMusicIndex;
    if (_playingBackgroundMusicIndex >= count) {
        _playingBackgroundMusicIndex = 0;
    }
    PlayBackgroundMusic(static_cast<BackgroundMusicType>(_playingBackgroundMusicIndex));
}

void AudioController::OnApplicationPause(bool paused) {
    // Pausing uses the audio system's mute and leaves the music and effect volumes alone, so
    // coming back needs no SetAudioToNormalValue.
    engine::AudioSystem::set_muted(paused);
}

void AudioController::PlayBackgroundMusic(BackgroundMusicType backgroundMusicType) {
    const auto index = static_cast<int32_t>(backgroundMusicType);
    if (index < 0 || index >= static_cast<int32_t>(_backgroundMusicAudioSourceList.size())) {
        return;
    }
    engine::AudioSource* source = _backgroundMusicAudioSourceList[static_cast<size_t>(index)].get();
    // A track that is already playing is neither restarted nor entered again in the report's list.
    if (source == nullptr || source->isPlaying()) {
        return;
    }
    _playingBackgroundMusicIndex = index;
    source->Play();
    // Only the first ReportedTrackStarts starts are kept, which holds the list within the storage
    // reserved in Awake.
    if (_tracksStarted.size() < ReportedTrackStarts) {
        _tracksStarted.push_back(index);
    }
}

// If the chosen track is already playing it carries on without a break: the stop skips it and the
// play call returns early.
void AudioController::PlayBackgroundMusicAndStopOthers(BackgroundMusicType backgroundMusicType) {
    StopAllBackgroundMusicExcept(backgroundMusicType);
    PlayBackgroundMusic(backgroundMusicType);
}

void AudioController::StopBackgroundMusic(BackgroundMusicType backgroundMusicType) {
    // As size_t a negative value becomes huge, so the single upper bound check rejects it as well.
    const auto index = static_cast<size_t>(backgroundMusicType);
    if (index < _backgroundMusicAudioSourceList.size()) {
        if (engine::AudioSource* source = _backgroundMusicAudioSourceList[index].get()) {
            source->Stop();
        }
    }
    _playingBackgroundMusicIndex = 0;
}

void AudioController::StopAllBackgroundMusic() {
    for (auto& ref : _backgroundMusicAudioSourceList) {
        if (engine::AudioSource* source = ref.get(); source != nullptr && source->isPlaying()) {
            source->Stop();
        }
    }
    _playingBackgroundMusicIndex = 0;
}

// Leaves _playingBackgroundMusicIndex as it is, unlike the other two stops. A type outside the
// list matches no entry, so every playing track is stopped.
void AudioController::StopAllBackgroundMusicExcept(BackgroundMusicType backgroundMusicType) {
    for (size_t i = 0; i < _backgroundMusicAudioSourceList.size(); ++i) {
        engine::AudioSource* source = _backgroundMusicAudioSourceList[i].get();
        if (source != nullptr && source->isPlaying() &&
            i != static_cast<size_t>(backgroundMusicType)) {
            source->Stop();
        }
    }
}

bool AudioController::IsBackgroundMusicPlaying() const {
    // Asks only about the track at the current index. An index of -1 turns into a huge size_t and
    // counts as not playing, after which Update steps it to 0.
    const auto index = static_cast<size_t>(_playingBackgroundMusicIndex);
    if (index >= _backgroundMusicAudioSourceList.size()) {
        return false;
    }
    const engine::AudioSource* source = _backgroundMusicAudioSourceList[index].get();
    return source != nullptr && source->isPlaying();
}

// Set source by source, since the music ignores the listener's volume.
void AudioController::SetBackgroundMusicVolume(float volume) {
    const float curved = VolumeCurve(volume);
    for (auto& ref : _backgroundMusicAudioSourceList) {
        if (engine::AudioSource* source = ref.get()) {
            source->set_volume(curved);
        }
    }
}

void AudioController::SetSoundEffectsVolume(float volume) {
    engine::AudioListener::set_volume(VolumeCurve(volume));
}

// The save is not touched, so SetAudioToNormalValue can bring the player's settings back.
void AudioController::StopAudio() {
    SetBackgroundMusicVolume(0.0f);
    SetSoundEffectsVolume(0.0f);
}

void AudioController::SetAudioToNormalValue() {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    const ::SaveGameData& data = save->SaveGameData();
    UIController* ui = UIController::Instance();
    // dynamic_cast turns a null pointer into null, so a missing UI or an options screen of another
    // type ends at the saved volume levels below.
    const auto* options = dynamic_cast<const UIOptions*>(ui != nullptr ? ui->UIOptions() : nullptr);
    // The Image options are plain on/off switches, so the saved flags decide and the saved levels
    // are ignored.
    if (options != nullptr && options->CurrentUIOptions() == UIOptions::UIOptionsType::Image) {
        SetBackgroundMusicVolume(data.BackgroundMusicEnabled ? 1.0f : 0.0f);
        SetSoundEffectsVolume(data.SoundEffectsEnabled ? 1.0f : 0.0f);
        return;
    }
    SetBackgroundMusicVolume(data.BackgroundMusicVolume);
    SetSoundEffectsVolume(data.SoundEffectsVolume);
}

// Only a sound that really started is counted for its type. One without a record in the table is
// skipped and does not count as dropped either.
void AudioController::PlaySoundEffect(SoundEffectType soundEffectType) {
    const AssetController* assets = AssetController::Instance();
    const SoundEffectData* data =
        assets != nullptr ? assets->AudioAsset().FindSoundEffect(soundEffectType) : nullptr;
    if (data == nullptr) {
        return;
    }
    if (TryPlayOneShot(*data)) {
        ++_effectsPlayed[static_cast<size_t>(soundEffectType)];
    }
}

// Plays a record passed in directly. With no type at hand it enters no per-type count, though a
// failure still adds to _effectsDropped.
void AudioController::PlayOneShotSoundEffect(const SoundEffectData& soundEffectData) {
    TryPlayOneShot(soundEffectData);
}

bool AudioController::TryPlayOneShot(const SoundEffectData& data) {
    // Sounds asked for too soon after the level load are dropped, not delayed.
    if (engine::Time::timeSinceLevelLoad() < _waitTimeSinceSceneLoad) {
        ++_effectsDropped;
        return false;
    }
    // Idle sources already in use are taken first, so the list grows only when all of them are
    // busy.
    for (auto& ref : _soundEffectsAudioSourceList) {
        if (engine::AudioSource* source = ref.get(); source != nullptr && !source->isPlaying()) {
            PlayOn(*source, data);
            return true;
        }
    }
    // The list in use is always the front part of _unusedSoundEffectsAudioSources, so its size is
    // the index of the next fresh source: with two in use, entry 2 comes next. Both lists must
    // keep the same order for this to hold.
    if (const size_t count = _soundEffectsAudioSourceList.size(); count < MaxSoundEffectSources) {
        engine::AudioSource* source = _unusedSoundEffectsAudioSources[count].get();
        if (source != nullptr) {
            PlayOn(*source, data);
            _soundEffectsAudioSourceList.push_back(_unusedSoundEffectsAudioSources[count]);
            return true;
        }
    }
    // With every source busy the new sound is dropped; none that is playing gets cut off.
    ++_effectsDropped;
    return false;
}

void AudioController::PlayOn(engine::AudioSource& source, const SoundEffectData& data) {
    // Sources are reused, so volume, pitch and clip are all set before Play; one left out would
    // carry over from the previous sound.
    source.set_volume(data.Volume);
    source.set_pitch(engine::Random::Range(data.PitchRange.x, data.PitchRange.y));
    source.set_clip(data.AudioClip);
    source.Play();
}

// Only these two settings are described to the registry; the sources and the listener are set up
// in Awake.
template <>
void engine::ComponentRegistration<AudioController>::Describe(TypeBuilder<AudioController>& b) {
    b.Field("_waitTimeSinceSceneLoad", &AudioController::_waitTimeSinceSceneLoad)
        .Field("_firstBackgroundMusicToPlay", &AudioController::_firstBackgroundMusicToPlay);
}
DEEPSHOT_REGISTER(AudioController);
