// Hides the scene object it sits on from players under 13, by the age gate's range in force.
#pragma once

#include "engine/core/Component.h"

class ObjectDisabledOnUnderAge : public engine::Component {
    DEEPSHOT_REFLECT(ObjectDisabledOnUnderAge);

public:
    // Before the first frame and on every later enable: DisabledOnUnderAge.
    void Start() override;
    void OnEnable() override;
    // The object is active unless the range is YoungerThanThirteen; without a gate it is left
    // as it is.
    void DisabledOnUnderAge();

private:
    bool _started = false; // the enable that follows creation is not acted on
};
