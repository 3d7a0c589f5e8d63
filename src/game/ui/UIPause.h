// The pause screen: opens over the HUD during play and freezes the run beneath it; the world
// controller switches whether it may open with the run state.
#pragma once

#include "game/ui/UIScreen.h"

class UIPause : public UIScreen {
    DEEPSHOT_REFLECT(UIPause);

public:
    // Screen contract, then the game stands still and missing ads are requested again. Does
    // nothing at all while pausing is switched off.
    void Display(bool displayUIBackground) override;
    // Screen contract, then the game runs again.
    void Hide(bool hideUIBackground) override;

    // Set by the world controller on every change of run state.
    void SetPause(bool state) { _pauseEnabled = state; }
    bool PauseEnabled() const { return _pauseEnabled; }

private:
    bool _pauseEnabled = true;
};
