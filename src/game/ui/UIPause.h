// The pause screen's switch: whether the pause screen may open in the current run state.
// Stand-in; the screen itself (display, hide, pausing the game) comes with the screens.
#pragma once

#include "game/ui/UIScreen.h"

class UIPause : public UIScreen {
    DEEPSHOT_REFLECT(UIPause);

public:
    // Set by the world controller on every change of run state.
    void SetPause(bool state) { _pauseEnabled = state; }
    bool PauseEnabled() const { return _pauseEnabled; }

private:
    bool _pauseEnabled = true;
};
