// The screen contract's shared steps: the background, the panel animation and the stack.
#include "game/ui/UIScreen.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIController.h"

// Display and Hide each treat the animator and the controller as optional: without an animator the
// stack still changes, and without a controller the panel still moves. Awake caches the animator
// that both use. A screen the controller has no kind for is animated but neither pushed nor
// popped.
void UIScreen::Awake() {
    _uiAnimator = gameObject()->GetComponent<UIAnimator>();
}

UIAnimator* UIScreen::Animator() const {
    if (UIAnimator* animator = _uiAnimator.get()) {
        return animator;
    }
    // Reached while the cached reference is empty, for example when Display runs before Awake.
    return gameObject()->GetComponent<UIAnimator>();
}

void UIScreen::Display(bool displayUIBackground) {
    UIAnimator* animator = Animator();
    if (animator != nullptr) {
        if (displayUIBackground) {
            animator->DisplayBackgroundAnimation();
        }
        animator->DisplayAnimation();
    }
    UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        return;
    }
    if (auto kind = ui->ScreenTypeOf(this)) {
        ui->PushUI(*kind);
    } else {
        Debug::LogWarning("A screen the UI controller does not reference was displayed...");
    }
}

void UIScreen::Hide(bool hideUIBackground) {
    UIAnimator* animator = Animator();
    UIController* ui = UIController::Instance();
    if (hideUIBackground) {
        if (animator != nullptr) {
            animator->HideBackgroundAnimation();
        }
    } else if (ui != nullptr) {
        // Runs ahead of PopUI, so a screen that was pushed is still on the stack when the
        // background is handed over.
        ui->SetUIBackgroundToPreviousUI();
    }
    if (animator != nullptr) {
        animator->HideAnimation();
    }
    if (ui != nullptr && ui->ScreenTypeOf(this)) {
        ui->PopUI();
    }
}

// A plain screen is placeable too: a panel with buttons and nothing of its own.
template <> void engine::ComponentRegistration<UIScreen>::Describe(TypeBuilder<UIScreen>&) {
}
DEEPSHOT_REGISTER(UIScreen);
