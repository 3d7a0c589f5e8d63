// The contract every screen the UI controller switches keeps: a panel animator on its object,
// Display pushes its kind after bringing the panel in, Hide pops it after taking the panel out.
// The kind is the controller's: the screen reference that holds this screen names it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UIAnimator;

class UIScreen : public engine::Component {
    DEEPSHOT_REFLECT(UIScreen);

public:
    // Fetches the panel animator on the same object; screens overriding it call it first.
    void Awake() override;

    // Background behind the panel when asked, panel in, push. Screens add their own steps after.
    virtual void Display(bool displayUIBackground);
    // Background away when asked (else handed to the screen below), panel out, pop.
    virtual void Hide(bool hideUIBackground);

    // May be null (an object without an animator).
    UIAnimator* Animator() const;

private:
    engine::Ref<UIAnimator> _uiAnimator;
};
