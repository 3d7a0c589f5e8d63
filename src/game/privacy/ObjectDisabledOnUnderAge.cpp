// The under-13 rule applied to one scene object, and the component's registration.
#include "game/privacy/ObjectDisabledOnUnderAge.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/privacy/UIPrivacyController.h"

// Shows or hides its object by the age gate's range. Start makes the first check and sets
// _started, which lets later enables repeat it.
void ObjectDisabledOnUnderAge::Start() {
    _started = true;
    DisabledOnUnderAge();
}

void ObjectDisabledOnUnderAge::OnEnable() {
    if (_started) {
        DisabledOnUnderAge();
    }
}

void ObjectDisabledOnUnderAge::DisabledOnUnderAge() {
    const UIPrivacyController* gate = UIPrivacyController::Instance();
    if (gate == nullptr) {
        return;
    }
    // This also activates: a range other than YoungerThanThirteen, None included, switches on an
    // object that was off.
    gameObject()->SetActive(gate->AgeRange() !=
                            UIPrivacyController::AgeRangeType::YoungerThanThirteen);
}

template <>
void engine::ComponentRegistration<ObjectDisabledOnUnderAge>::Describe(
    TypeBuilder<ObjectDisabledOnUnderAge>&) {
}
DEEPSHOT_REGISTER(ObjectDisabledOnUnderAge);
