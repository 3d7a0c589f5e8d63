// Stand-in screen stack: pushes and pops, and the two run-end entry points recording the screen
// they open. Completed later with the screens, their animations, the background and back key.
#include "game/ui/UIController.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"

void UIController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    PushUI(UIType::Display);
}

void UIController::PushUI(UIType activeUI) {
    _previousUI = _activeUI;
    _uiStack.push_back(activeUI);
    _activeUI = activeUI;
}

void UIController::PopUI() {
    _previouslyUsedUI = _activeUI;
    if (!_uiStack.empty()) {
        _uiStack.pop_back();
    }
    _activeUI = _uiStack.empty() ? UIType::Display : _uiStack.back();
}

void UIController::DisplayUIGameContinue() {
    DisplayOverGame(UIType::GameContinue);
}

void UIController::DisplayUIGameOver() {
    DisplayOverGame(UIType::GameOver);
}

void UIController::DisplayOverGame(UIType overlay) {
    if (_activeUI != UIType::Game) {
        Debug::Log(NotImplementedDisplayLog);
        return;
    }
    PushUI(overlay);
}

template <>
void engine::ComponentRegistration<UIController>::Describe(TypeBuilder<UIController>& b) {
    b.Field("_uiPause", &UIController::_uiPause)
        .Field("_uiGameContinue", &UIController::_uiGameContinue)
        .EntryPoint("DisplayUIGameContinue", &UIController::DisplayUIGameContinue)
        .EntryPoint("DisplayUIGameOver", &UIController::DisplayUIGameOver);
}
DEEPSHOT_REGISTER(UIController);
