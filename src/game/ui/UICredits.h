// The credits screen and its links to the maker's store developer page and Facebook page.
#pragma once

#include "game/ui/UIScreen.h"

#include <string>

class UICredits : public UIScreen {
    DEEPSHOT_REFLECT(UICredits);

public:
    // Click, then the maker's developer page in the platform's app store (Android store in
    // the editor; nothing on other platforms).
    void KestrunGames();
    // Click, then the maker's Facebook about page.
    void KestrunGamesFacebook();

    // The developer page for the running platform; empty where there is none or the maker
    // settings are missing.
    static std::string DeveloperPageURL();
};
