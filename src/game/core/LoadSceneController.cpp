// Splash timing and the hand-over to the game scene.
#include "game/core/LoadSceneController.h"

#include "engine/math/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"

// Runs the splash as two tasks side by side: one loads the game scene while holding back its
// appearance, the other only waits out the minimum time. They meet in _timerDone, which the timer
// sets and the loading loop reads once a frame. Awake must hide the logo before Start begins the
// fade.
void LoadSceneController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    if (engine::Image* logo = _kestrunLogoImage.get()) {
        engine::Color c = logo->color();
        c.a = 0.0f;
        logo->set_color(c);
    }
}

void LoadSceneController::Start() {
    StartTask(SetupScene());
    StartTask(TimeScene());
}

engine::Task LoadSceneController::TimeScene() {
    co_await engine::WaitForSeconds{MinimumSplashSeconds};
    _timerDone = true;
}

engine::Task LoadSceneController::SetupScene() {
    if (engine::Image* logo = _kestrunLogoImage.get()) {
        engine::DOFade(logo, 1.0f, LogoFadeSeconds);
    }
    _async = engine::SceneManager::LoadSceneAsync(GameSceneName);
    // Set before the loop first yields, so the new scene cannot replace the splash early.
    _async->set_allowSceneActivation(false);
    while (true) {
        if (_async->isDone()) {
            // Claiming the instance made this object survive scene loads, so it has to remove
            // itself once the game scene is up.
            engine::Destroy(gameObject());
            co_return;
        }
        // The later of the two decides: a load ready after 2 s still waits for 4.1 s. Clearing the
        // flag lets this branch run once.
        if (_async->progress() >= 0.9f && _timerDone) {
            _timerDone = false;
            _async->set_allowSceneActivation(true);
        }
        co_await engine::NextFrame{};
    }
}

template <>
void engine::ComponentRegistration<LoadSceneController>::Describe(
    TypeBuilder<LoadSceneController>& b) {
    b.Field("_kestrunLogoImage", &LoadSceneController::_kestrunLogoImage);
}
DEEPSHOT_REGISTER(LoadSceneController);
