// The options' volume rows, switches and set-ups for both layouts, the comfort page, and the
// save of the record and the preferences on leaving.
#include "game/ui/UIOptions.h"

#include "engine/platform/Application.h"
#include "engine/render/SpriteField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioController.h"
#include "game/save/Preferences.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIController.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

// The screen keeps stored settings, audio and widgets in line. A switch for music, effects,
// vibration or tutorial plays the click, changes the save record and runs the matching set-up,
// which reads the record back and updates the rest. Those set-ups therefore also serve to redraw
// everything after the record has changed elsewhere. The comfort controls work on the preferences
// instead. Both stores change in memory only, until Hide writes them out.
void ClickSound() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

// The live record; null without a save controller (nothing to keep the settings in).
SaveGameData* Record() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

} // namespace

// A volume of 0.5 gives 2.5 and so step 2, 0.55 gives 2.75 and step 3, and 1.0 gives step 5, the
// sixth position of a row. The result is not clamped, so the volume has to lie between 0 and 1.
int UIOptions::StepOfVolume(float volume) {
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return static_cast<int>(std::nearbyint(volume * static_cast<float>(VolumeSteps)));
}

void UIOptions::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGame();
    }
    // Done on leaving, so the next opening starts on the first page and not on the comfort page.
    ShowMainPage();
    // A failed write is only logged: the preferences in memory stay in force and the screen still
    // finishes closing.
    if (std::string why; !Preferences::Save(engine::Application::persistentDataPath(), &why)) {
        engine::Application::ReportLog("the preferences could not be saved: " + why,
                                       "UIOptions.Hide ()", engine::LogType::Error);
    }
    if (PlayerController* player = PlayerController::Instance()) {
        player->PanAwayFromGameplay(false);
    }
}

// Changes the channel and the record but not the row of buttons; callers that show a row follow up
// with SelectStep. The channel is set even when there is no record to keep the value in.
void UIOptions::SetBackgroundMusicVolume(float volume) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetBackgroundMusicVolume(volume);
    }
    if (SaveGameData* data = Record()) {
        data->BackgroundMusicVolume = volume;
    }
}

void UIOptions::SetSoundEffectsVolume(float volume) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetSoundEffectsVolume(volume);
    }
    if (SaveGameData* data = Record()) {
        data->SoundEffectsVolume = volume;
    }
}

void UIOptions::SetBackgroundMusicVolume(int byButtonIndex) {
    // The cast keeps the division from being a whole-number one, which would turn 3 / 5 into 0
    // instead of 0.6. It also selects the float overload, where an int argument would call this
    // method again.
    SetBackgroundMusicVolume(static_cast<float>(byButtonIndex) / VolumeSteps);
    SelectStep(_backgroundMusicButtonArray, byButtonIndex);
}

// Works as for the music: button 0 silences the channel, button 2 gives 0.4 and button 5 gives
// full volume.
void UIOptions::SetSoundEffectsVolume(int byButtonIndex) {
    SetSoundEffectsVolume(static_cast<float>(byButtonIndex) / VolumeSteps);
    SelectStep(_sfxButtonArray, byButtonIndex);
}

// The selected step is the one button that cannot be pressed, and the others are released in the
// same pass, so no earlier selection lingers. An empty slot is skipped but keeps its position,
// since the position is the volume. An index outside the row leaves each button pressable.
void UIOptions::SelectStep(std::vector<engine::Ref<engine::Button>>& row, int index) {
    for (size_t i = 0; i < row.size(); ++i) {
        if (engine::Button* button = row[i].get()) {
            button->set_interactable(static_cast<int>(i) != index);
        }
    }
}

void UIOptions::ShowSprite(engine::Image* image, bool on, const engine::Sprite& onSprite,
                           const engine::Sprite& offSprite) {
    if (image != nullptr) {
        image->set_sprite(on ? onSprite : offSprite);
    }
}

// Flips the stored flag and leaves the audible change to the set-up. Only the icon layout reads
// this flag there; the row layout goes by the stored volume.
void UIOptions::SwitchBackgroundMusic() {
    ClickSound();
    if (SaveGameData* data = Record()) {
        data->BackgroundMusicEnabled = !data->BackgroundMusicEnabled;
    }
    SetupBackgroundMusic();
}

// Same path as the music switch, with the effects flag and its own set-up.
void UIOptions::SwitchSoundEffects() {
    ClickSound();
    if (SaveGameData* data = Record()) {
        data->SoundEffectsEnabled = !data->SoundEffectsEnabled;
    }
    SetupSoundEffects();
}

void UIOptions::SwitchVibrate() {
    ClickSound();
    SaveGameData* data = Record();
    // The value is taken from the toggle rather than flipped, because the toggle has already
    // changed when its event arrives; flipping could drift away from what is on screen. If record
    // or toggle is missing nothing is stored.
    if (data != nullptr && _vibrateToggle.get() != nullptr) {
        data->VibrateEnabled = _vibrateToggle->isOn();
    }
    SetupVibrate();
}

void UIOptions::SwitchTutorial() {
    ClickSound();
    SaveGameData* data = Record();
    // Copied from the toggle for the same reason as in SwitchVibrate.
    if (data != nullptr && _tutorialToggle.get() != nullptr) {
        data->TutorialEnabled = _tutorialToggle->isOn();
    }
    SetupTutorial();
}

void UIOptions::SetupBackgroundMusic() {
    SaveGameData* data = Record();
    if (data == nullptr) {
        return;
    }
    // In the icon layout the flag decides and the volume follows it. The call below also stores
    // that volume, so a record with 0.6 and the flag on ends up with 1.0, and with the flag off it
    // ends up with 0.
    if (_uiOptionsType == UIOptionsType::Image) {
        bool on = data->BackgroundMusicEnabled;
        SetBackgroundMusicVolume(on ? 1.0f : 0.0f);
        ShowSprite(_musicImage.get(), on, _musicOnSprite, _musicOffSprite);
        return;
    }
    float volume = data->BackgroundMusicVolume;
    SetBackgroundMusicVolume(volume);
    // Only the marked button is rounded: a stored 0.5 keeps playing at 0.5 while the button at
    // position 2, which stands for 0.4, is marked.
    SelectStep(_backgroundMusicButtonArray, StepOfVolume(volume));
}

void UIOptions::SetupSoundEffects() {
    SaveGameData* data = Record();
    if (data == nullptr) {
        return;
    }
    // As for the music, the flag overrides and overwrites the stored effects volume in this
    // layout.
    if (_uiOptionsType == UIOptionsType::Image) {
        bool on = data->SoundEffectsEnabled;
        SetSoundEffectsVolume(on ? 1.0f : 0.0f);
        ShowSprite(_soundImage.get(), on, _soundOnSprite, _soundOffSprite);
        return;
    }
    float volume = data->SoundEffectsVolume;
    SetSoundEffectsVolume(volume);
    SelectStep(_sfxButtonArray, StepOfVolume(volume));
}

void UIOptions::SetupVibrate() {
    SaveGameData* data = Record();
    if (data == nullptr) {
        return;
    }
    // Silently: the toggle's own event is the switch, which must not run from a set-up. The
    // icon layout's toggle follows the record too, or its first tap would change nothing.
    if (engine::Toggle* toggle = _vibrateToggle.get()) {
        toggle->SetIsOnWithoutNotify(data->VibrateEnabled);
    }
    if (_uiOptionsType == UIOptionsType::Image) {
        ShowSprite(_vibrateImage.get(), data->VibrateEnabled, _vibrateOnSprite, _vibrateOffSprite);
    }
}

void UIOptions::SetupTutorial() {
    SaveGameData* data = Record();
    if (data == nullptr) {
        return;
    }
    // Set without its event as well, or SwitchTutorial would run, click and call back into this
    // set-up.
    if (engine::Toggle* toggle = _tutorialToggle.get()) {
        toggle->SetIsOnWithoutNotify(data->TutorialEnabled);
    }
    if (_uiOptionsType == UIOptionsType::Image) {
        ShowSprite(_tutorialImage.get(), data->TutorialEnabled, _tutorialOnSprite,
                   _tutorialOffSprite);
    }
}

// Covers the settings of the save record only. The comfort page is not included, as it is brought
// up to date each time it opens.
void UIOptions::UpdateGameUI() {
    SetupBackgroundMusic();
    SetupSoundEffects();
    SetupVibrate();
    SetupTutorial();
}

void UIOptions::ShowComfortPage() {
    ClickSound();
    // Filled in before the page becomes visible, so it never shows values from an earlier visit.
    SetupComfort();
    if (engine::GameObject* main = _mainPageObject.get()) {
        main->SetActive(false);
    }
    if (engine::GameObject* comfort = _comfortPageObject.get()) {
        comfort->SetActive(true);
    }
}

// Plays no click of its own, since Hide calls it too.
void UIOptions::ShowMainPage() {
    if (engine::GameObject* comfort = _comfortPageObject.get()) {
        comfort->SetActive(false);
    }
    if (engine::GameObject* main = _mainPageObject.get()) {
        main->SetActive(true);
    }
}

void UIOptions::SwitchScreenShake() {
    ClickSound();
    if (const engine::Toggle* toggle = _screenShakeToggle.get()) {
        // Goes straight into the preferences in force, with no set-up afterwards because the
        // toggle already shows the new state. Without a toggle the preference keeps its value.
        Preferences::Current().ScreenShake = toggle->isOn();
    }
}

void UIOptions::SwitchBrightShaft() {
    ClickSound();
    if (const engine::Toggle* toggle = _brightShaftToggle.get()) {
        Preferences::Current().BrightShaft = toggle->isOn();
    }
}

void UIOptions::SwitchRelativeSteering() {
    ClickSound();
    if (const engine::Toggle* toggle = _relativeSteeringToggle.get()) {
        Preferences::Current().RelativeSteering = toggle->isOn();
    }
}

void UIOptions::CycleFlashStrength() {
    ClickSound();
    // A reference into the preferences in force, so the assignment further down is what changes
    // the setting.
    float& strength = Preferences::Current().FlashStrength;
    // The next step below the current strength, or full again after the last.
    float next = FlashStrengthSteps[0];
    // The steps are listed from high to low, so the first one below the current strength is the
    // next one down: 1.0 goes to 0.5, 0.5 to 0.25, and 0.25 finds none and returns to 1.0. An odd
    // value such as 0.3 drops to 0.25. The small margin keeps a strength of 0.50001 from stepping
    // to 0.5, a tap that would seem to do nothing.
    for (float step : FlashStrengthSteps) {
        if (step < strength - 1e-4f) {
            next = step;
            break;
        }
    }
    strength = next;
    SetupComfort();
}

void UIOptions::SetupComfort() {
    const PreferencesData& p = Preferences::Current();
    // Pairs each toggle with its preference so the three share one silent update; with the event,
    // opening the page would run the switches and their clicks.
    for (auto [toggle, on] : {std::pair{_screenShakeToggle.get(), p.ScreenShake},
                              std::pair{_brightShaftToggle.get(), p.BrightShaft},
                              std::pair{_relativeSteeringToggle.get(), p.RelativeSteering}}) {
        if (toggle != nullptr) {
            toggle->SetIsOnWithoutNotify(on);
        }
    }
    if (engine::Text* label = _flashStrengthText.get()) {
        // Rounded to a whole percentage, so 0.25 reads "25%".
        label->set_text(std::to_string(static_cast<int>(std::lround(p.FlashStrength * 100.0f))) +
                        "%");
    }
}

void UIOptions::ConfirmResetGame() {
    UIController* ui = UIController::Instance();
    // The cast gives null both without a UI controller and when its screen is not a UIConfirm, and
    // the request is then dropped. Nothing is reset here; that is left to the confirm screen.
    if (auto* confirm = dynamic_cast<UIConfirm*>(ui != nullptr ? ui->UIConfirm() : nullptr)) {
        confirm->ResetGame();
    }
}

template <> void engine::ComponentRegistration<UIOptions>::Describe(TypeBuilder<UIOptions>& b) {
    // The names are plain strings and do not follow when a member is renamed.
    b.Field("_uiOptionsType", &UIOptions::_uiOptionsType)
        .Field("_backgroundMusicButtonArray", &UIOptions::_backgroundMusicButtonArray)
        .Field("_sfxButtonArray", &UIOptions::_sfxButtonArray)
        .Field("_vibrateToggle", &UIOptions::_vibrateToggle)
        .Field("_tutorialToggle", &UIOptions::_tutorialToggle)
        .Field("_mainPageObject", &UIOptions::_mainPageObject)
        .Field("_comfortPageObject", &UIOptions::_comfortPageObject)
        .Field("_screenShakeToggle", &UIOptions::_screenShakeToggle)
        .Field("_brightShaftToggle", &UIOptions::_brightShaftToggle)
        .Field("_relativeSteeringToggle", &UIOptions::_relativeSteeringToggle)
        .Field("_flashStrengthText", &UIOptions::_flashStrengthText)
        .Field("_musicImage", &UIOptions::_musicImage)
        .Field("_soundImage", &UIOptions::_soundImage)
        .Field("_vibrateImage", &UIOptions::_vibrateImage)
        .Field("_tutorialImage", &UIOptions::_tutorialImage)
        .Field("_musicOnSprite", &UIOptions::_musicOnSprite)
        .Field("_musicOffSprite", &UIOptions::_musicOffSprite)
        .Field("_soundOnSprite", &UIOptions::_soundOnSprite)
        .Field("_soundOffSprite", &UIOptions::_soundOffSprite)
        .Field("_vibrateOnSprite", &UIOptions::_vibrateOnSprite)
        .Field("_vibrateOffSprite", &UIOptions::_vibrateOffSprite)
        .Field("_tutorialOnSprite", &UIOptions::_tutorialOnSprite)
        .Field("_tutorialOffSprite", &UIOptions::_tutorialOffSprite)
        .EntryPoint("SwitchBackgroundMusic", &UIOptions::SwitchBackgroundMusic)
        .EntryPoint("SwitchSoundEffects", &UIOptions::SwitchSoundEffects)
        .EntryPoint("SwitchVibrate", &UIOptions::SwitchVibrate)
        .EntryPoint("SwitchTutorial", &UIOptions::SwitchTutorial)
        .EntryPoint("UpdateGameUI", &UIOptions::UpdateGameUI)
        .EntryPoint("ConfirmResetGame", &UIOptions::ConfirmResetGame)
        .EntryPoint("ShowComfortPage", &UIOptions::ShowComfortPage)
        .EntryPoint("ShowMainPage", &UIOptions::ShowMainPage)
        .EntryPoint("SwitchScreenShake", &UIOptions::SwitchScreenShake)
        .EntryPoint("SwitchBrightShaft", &UIOptions::SwitchBrightShaft)
        .EntryPoint("SwitchRelativeSteering", &UIOptions::SwitchRelativeSteering)
        .EntryPoint("CycleFlashStrength", &UIOptions::CycleFlashStrength);
}
DEEPSHOT_REGISTER(UIOptions);
