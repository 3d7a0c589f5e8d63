// The continue offer's flags: whether runs can be continued at all, and whether this run's one
// offer has been made. Stand-in; the screen, its countdown and the video come with the screens.
#pragma once

#include "game/ui/UIScreen.h"

class UIGameContinue : public UIScreen {
    DEEPSHOT_REFLECT(UIGameContinue);

public:
    bool GameContinueEnabled() const { return _gameContinueEnabled; }
    void set_GameContinueEnabled(bool enabled) { _gameContinueEnabled = enabled; }
    // Set once the offer has been made (or refused) in the current run.
    bool GameContinueUsed() const { return _gameContinueUsed; }
    void set_GameContinueUsed(bool used) { _gameContinueUsed = used; }
    // Every run may be continued once: the HUD clears the flag each time it is shown.
    void GameContinueReset() { _gameContinueUsed = false; }

private:
    bool _gameContinueEnabled = true;
    bool _gameContinueUsed = false;
};
