// The player's comfort settings and the window's placement: kept apart from the save record,
// whose format stays fixed. Every default is the game's own behaviour.
#pragma once

#include <cstdint>

struct PreferencesData {
    static constexpr float FullFlashStrength = 1.0f;

    bool ScreenShake = false;                // a small camera shake on a hit and a kill
    float FlashStrength = FullFlashStrength; // 0 to 1: how strongly the shield flashes on
    bool BrightShaft = false;                // a minimum light around the character
    bool RelativeSteering = false;           // the character follows the finger's movement
    int32_t WindowWidth = 0;                 // points; 0: the default size
    int32_t WindowHeight = 0;
    bool Fullscreen = false;
};
