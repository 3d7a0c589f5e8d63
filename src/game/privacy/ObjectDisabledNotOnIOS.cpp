// The iOS-only rule applied to one scene object, and the component's registration.
#include "game/privacy/ObjectDisabledNotOnIOS.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"

// Deactivates its object on platforms other than iOS. Awake and OnEnable run the same check, so
// activating the object later only leads to its being put away again; on iOS its state is not
// touched.
void ObjectDisabledNotOnIOS::Awake() {
    DisableNotOnIOS();
}

void ObjectDisabledNotOnIOS::OnEnable() {
    DisableNotOnIOS();
}

void ObjectDisabledNotOnIOS::DisableNotOnIOS() {
    if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer) {
        gameObject()->SetActive(false);
    }
}

template <>
void engine::ComponentRegistration<ObjectDisabledNotOnIOS>::Describe(
    TypeBuilder<ObjectDisabledNotOnIOS>&) {
}
DEEPSHOT_REGISTER(ObjectDisabledNotOnIOS);
