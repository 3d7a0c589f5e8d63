// The game's music and sound effects, and the keys of the audio table they are played by.
// For now the controller takes requests and plays nothing; the sound comes with the audio.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/core/Singleton.h"

#include <cstdint>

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

    // Singleton rule; the controller survives scene loads.
    void Awake() override;

    // Plays the effect table's entry for soundEffectType once.
    void PlaySoundEffect(SoundEffectType soundEffectType);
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
