// The continue offer after a death: once per run, a real-time countdown over the frozen run,
// a No button that shows after a short delay, and Yes, which continues through a rewarded
// video (at once in the editor and in a debug build).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "game/ui/UIScreen.h"

class UIGameContinue : public UIScreen {
    DEEPSHOT_REFLECT(UIGameContinue);

public:
    static constexpr float NoButtonDelaySeconds = 0.7f;
    // The countdown closes the screen once the shown fraction is this close to its end.
    static constexpr float EndFraction = 0.008f;

    // Refuses (and hands the run to the game-over screen) when offline, when a phone has no
    // video loaded, or when the offer was already made this run; else the screen contract,
    // then the countdown starts over the paused game.
    void Display(bool displayUIBackground) override;
    // Screen contract, game resumed, No button and countdown stopped; a close without Yes
    // declines the offer.
    void Hide(bool hideUIBackground) override;
    // The countdown, on real time.
    void Update() override;

    // Bound to the Yes button.
    void Yes();
    // The continue was granted: the offer counts as used and the run goes on.
    void GameContinue();
    // Every run may be continued once: the HUD clears the flag each time it is shown.
    void GameContinueReset() { _gameContinueUsed = false; }
    // amount 0 to 1; the label shows amount x 10 rounded.
    void SetProgressBarAmount(float amount);
    // Starts the No button's real-time delay unless one is running.
    void DisplayNoButtonOnDelay();
    // Stops the delay and hides the No button.
    void HideNoButton();

    bool GameContinueEnabled() const { return _gameContinueEnabled; }
    void set_GameContinueEnabled(bool enabled) { _gameContinueEnabled = enabled; }
    // Set once the offer has been made (or refused) in the current run.
    bool GameContinueUsed() const { return _gameContinueUsed; }
    void set_GameContinueUsed(bool used) { _gameContinueUsed = used; }
    bool TimerEnabled() const { return _timerEnabled; }
    // Seconds left.
    float Timer() const { return _timer; }
    float MaxTime() const { return _maxTime; }
    void set_MaxTime(float seconds) { _maxTime = seconds; }
    void set_CountUp(bool countUp) { _countUp = countUp; }
    // May be null (not in the scene).
    engine::Text* ProgressText() const { return _progressText.get(); }
    engine::Text* LevelProgressText() const { return _levelProgressText.get(); }
    engine::GameObject* NoButtonObject() const { return _noButtonObject.get(); }

private:
    engine::Task NoButtonDisplay();
    void SetNoButtonShown(bool shown);

    bool _gameContinueEnabled = true;
    bool _gameContinueUsed = false;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::Text> _levelProgressText;
    engine::Ref<engine::GameObject> _noButtonObject;
    bool _displayingNoButton = false;
    engine::TaskHandle _noButtonDelayTask;
    bool _countUp = false;
    float _maxTime = 10.0f;
    bool _timerEnabled = false;
    float _timer = 0.0f;
    float _amount = 0.0f;
    bool _selectedYes = false;
};
