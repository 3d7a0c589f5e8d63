// The pause screen's steps around the screen contract: time scale 0 while it is up, 1 after.
#include "game/ui/UIPause.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/marketing/AdController.h"

// Showing the screen pauses the game and hiding it resumes the game. The enabled flag is tested
// before the base class runs, so a refused opening touches neither screen nor game. Hide does not
// test it, so a pause can still end after pausing was switched off.
void UIPause::Display(bool displayUIBackground) {
    if (!_pauseEnabled) {
        return;
    }
    UIScreen::Display(displayUIBackground);
    if (GameController* game = GameController::Instance()) {
        game->PauseGame();
    }
    if (AdController* ads = AdController::Instance()) {
        ads->CheckInternetConnectionAndRequest();
    }
}

void UIPause::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (GameController* game = GameController::Instance()) {
        game->ResumeGame();
    }
}

template <> void engine::ComponentRegistration<UIPause>::Describe(TypeBuilder<UIPause>& b) {
    b.Field("_pauseEnabled", &UIPause::_pauseEnabled);
}
DEEPSHOT_REGISTER(UIPause);
