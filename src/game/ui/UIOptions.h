// The options screen: music and sound-effect volumes, vibration and the tutorial, kept in the
// save record and written when the screen is left, and the reset of all progress. Two layouts:
// a row of volume-step buttons per channel with toggles, or on/off icon buttons. A second page
// holds the comfort preferences, kept in their own file.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIScreen.h"

#include <cstdint>
#include <vector>

class UIOptions : public UIScreen {
    DEEPSHOT_REFLECT(UIOptions);

public:
    enum class UIOptionsType : int32_t { Default, Image };

    // A row button at position i stands for the volume i / VolumeSteps.
    static constexpr int VolumeSteps = 5;
    // The row position of a stored volume (0 to 1): nearest step, halves to the even one.
    static int StepOfVolume(float volume);

    // Screen contract, then the save file is written and the camera pans back.
    void Hide(bool hideUIBackground) override;

    // Volume 0 to 1 for the channel, kept in the save record (not yet written).
    void SetBackgroundMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);
    // The volume of row button byButtonIndex, which becomes the row's selected step.
    void SetBackgroundMusicVolume(int byButtonIndex);
    void SetSoundEffectsVolume(int byButtonIndex);

    // The switches, bound to the screen's buttons and toggles; each plays the click first.
    void SwitchBackgroundMusic();
    void SwitchSoundEffects();
    void SwitchVibrate();
    void SwitchTutorial();

    // Bring the audio and the screen in line with the save record.
    void SetupBackgroundMusic();
    void SetupSoundEffects();
    void SetupVibrate();
    void SetupTutorial();
    // The four set-ups in that order (at launch and after a reset).
    void UpdateGameUI();

    // Asks whether to reset all progress.
    void ConfirmResetGame();

    // The comfort page instead of the first page, and back; leaving the screen goes back too.
    void ShowComfortPage();
    void ShowMainPage();
    // The comfort switches (each plays the click first); the flash strength steps down through
    // FlashStrengthSteps and wraps back to full.
    void SwitchScreenShake();
    void SwitchBrightShaft();
    void SwitchRelativeSteering();
    void CycleFlashStrength();
    // The comfort page in line with the preferences in force.
    void SetupComfort();
    static constexpr float FlashStrengthSteps[] = {1.0f, 0.5f, 0.25f};

    UIOptionsType CurrentUIOptions() const { return _uiOptionsType; }

private:
    void SelectStep(std::vector<engine::Ref<engine::Button>>& row, int index);
    static void ShowSprite(engine::Image* image, bool on, const engine::Sprite& onSprite,
                           const engine::Sprite& offSprite);

    UIOptionsType _uiOptionsType = UIOptionsType::Default;
    std::vector<engine::Ref<engine::Button>> _backgroundMusicButtonArray;
    std::vector<engine::Ref<engine::Button>> _sfxButtonArray;
    engine::Ref<engine::Toggle> _vibrateToggle;
    engine::Ref<engine::Toggle> _tutorialToggle;
    engine::Ref<engine::GameObject> _mainPageObject;
    engine::Ref<engine::GameObject> _comfortPageObject;
    engine::Ref<engine::Toggle> _screenShakeToggle;
    engine::Ref<engine::Toggle> _brightShaftToggle;
    engine::Ref<engine::Toggle> _relativeSteeringToggle;
    engine::Ref<engine::Text> _flashStrengthText;
    engine::Ref<engine::Image> _musicImage;
    engine::Ref<engine::Image> _soundImage;
    engine::Ref<engine::Image> _vibrateImage;
    engine::Ref<engine::Image> _tutorialImage;
    engine::Sprite _musicOnSprite;
    engine::Sprite _musicOffSprite;
    engine::Sprite _soundOnSprite;
    engine::Sprite _soundOffSprite;
    engine::Sprite _vibrateOnSprite;
    engine::Sprite _vibrateOffSprite;
    engine::Sprite _tutorialOnSprite;
    engine::Sprite _tutorialOffSprite;
};

DEEPSHOT_ENUM_NAMES(UIOptions::UIOptionsType, {UIOptions::UIOptionsType::Default, "Default"},
                    {UIOptions::UIOptionsType::Image, "Image"});
