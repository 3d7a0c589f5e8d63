// Keeps the scene object it sits on for iOS only: on every other platform the object is put away
// at creation and again whenever it is enabled.
#pragma once

#include "engine/core/Component.h"

class ObjectDisabledNotOnIOS : public engine::Component {
    DEEPSHOT_REFLECT(ObjectDisabledNotOnIOS);

public:
    void Awake() override;
    void OnEnable() override;

private:
    void DisableNotOnIOS();
};
