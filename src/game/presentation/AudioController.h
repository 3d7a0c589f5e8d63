// The game's music and sound effects: the endless playlist of the music tracks, the growing pool
// of effect sources with their random pitch, the two master volumes and the mute for ads.
#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

#include <array>
#include <cstdint>
#include <vector>

struct SoundEffectData;

class AudioController : public engine::Component, public Singleton<AudioController> {
    DEEPSHOT_REFLECT(AudioController);

public:
    enum class SoundEffectType : int32_t {
        ButtonClick,
        MissionComplete,
        MissionClaim,
        GameCoin,
        Shoot,
        KillEnemy,
        Hurt,
        Die,
        DamageEnemy,
        ShieldBump,
        Reload,
    };

    // Track keys run 0, 1, ... without gaps: the playlist walks them by index.
    enum class BackgroundMusicType : int32_t { BackgroundMusic1, BackgroundMusic2 };

    static constexpr size_t MaxSoundEffectSources = 10;
    // Volumes pass through v^e before use: a perceptual curve (0.75 -> about 0.457).
    static constexpr double VolumeExponent = 2.718281828459045;
    static float VolumeCurve(float volume);

    // Singleton rule (the controller survives scene loads); one music source per track.
    void Awake() override;
    // The playlist: a track that is not playing is followed by the next, wrapping to the first.
    void Update() override;
    // Silent while the game is away (unfocused, minimised, in the background), as a player
    // switching windows expects; the playlist goes on underneath.
    void OnApplicationPause(bool paused) override;

    BackgroundMusicType FirstBackgroundMusicToPlay() const { return _firstBackgroundMusicToPlay; }
    void PlayBackgroundMusic(BackgroundMusicType backgroundMusicType);
    void PlayBackgroundMusicAndStopOthers(BackgroundMusicType backgroundMusicType);
    void StopBackgroundMusic(BackgroundMusicType backgroundMusicType);
    void StopAllBackgroundMusic();
    void StopAllBackgroundMusicExcept(BackgroundMusicType backgroundMusicType);
    bool IsBackgroundMusicPlaying() const;
    // Volumes 0 to 1, before the curve.
    void SetBackgroundMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);

    // Plays the effect table's entry for soundEffectType once.
    void PlaySoundEffect(SoundEffectType soundEffectType);
    void PlayOneShotSoundEffect(const SoundEffectData& soundEffectData);

    // Mutes music and effects (an ad is showing); the music runs on, silent.
    void StopAudio();
    // Back to the player's settings: the switches of the icon options, else the saved volumes.
    void SetAudioToNormalValue();

    // Tests and the report.
    int32_t PlayingBackgroundMusicIndex() const { return _playingBackgroundMusicIndex; }
    const std::vector<engine::Ref<engine::AudioSource>>& SoundEffectsAudioSources() const {
        return _soundEffectsAudioSourceList;
    }
    const std::vector<engine::Ref<engine::AudioSource>>& BackgroundMusicAudioSources() const {
        return _backgroundMusicAudioSourceList;
    }

private:
    // Effects requested earlier than this after a scene load are dropped (seconds).
    float _waitTimeSinceSceneLoad = 0.01f;
    engine::Ref<engine::AudioListener> _audioListener;
    BackgroundMusicType _firstBackgroundMusicToPlay = BackgroundMusicType::BackgroundMusic1;
    int32_t _playingBackgroundMusicIndex = 0;
    std::vector<engine::Ref<engine::AudioSource>> _backgroundMusicAudioSourceList;
    std::vector<engine::Ref<engine::AudioSource>> _soundEffectsAudioSourceList;
    // The components behind the effect list, made at creation so that a frame of play never
    // allocates; one joins the list only when every listed source is busy.
    std::vector<engine::Ref<engine::AudioSource>> _unusedSoundEffectsAudioSources;

    // What the run report tells: effects played by type, tracks started in order.
    static constexpr size_t ReportedTrackStarts = 256;
    std::array<int64_t, 11> _effectsPlayed{};
    int64_t _effectsDropped = 0;
    std::vector<int32_t> _tracksStarted;

    bool TryPlayOneShot(const SoundEffectData& data);
    void PlayOn(engine::AudioSource& source, const SoundEffectData& data);
    engine::GameObject* SourceHolder() const;
};

DEEPSHOT_ENUM_NAMES(AudioController::SoundEffectType,
                    {AudioController::SoundEffectType::ButtonClick, "ButtonClick"},
                    {AudioController::SoundEffectType::MissionComplete, "MissionComplete"},
                    {AudioController::SoundEffectType::MissionClaim, "MissionClaim"},
                    {AudioController::SoundEffectType::GameCoin, "GameCoin"},
                    {AudioController::SoundEffectType::Shoot, "Shoot"},
                    {AudioController::SoundEffectType::KillEnemy, "KillEnemy"},
                    {AudioController::SoundEffectType::Hurt, "Hurt"},
                    {AudioController::SoundEffectType::Die, "Die"},
                    {AudioController::SoundEffectType::DamageEnemy, "DamageEnemy"},
                    {AudioController::SoundEffectType::ShieldBump, "ShieldBump"},
                    {AudioController::SoundEffectType::Reload, "Reload"});
DEEPSHOT_ENUM_NAMES(AudioController::BackgroundMusicType,
                    {AudioController::BackgroundMusicType::BackgroundMusic1, "BackgroundMusic1"},
                    {AudioController::BackgroundMusicType::BackgroundMusic2, "BackgroundMusic2"});
