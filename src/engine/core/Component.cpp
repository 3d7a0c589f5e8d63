// Enable switch and task ownership of Component.
#include "engine/core/Component.h"

#include "engine/core/ObjectStore.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

// Holds a component's enabled switch and passes its tasks to the scheduler with itself as owner. A
// copy takes over the type name, the enabled flag and the Object part; the other fields begin at
// their defaults.
Component::Component(const Component& other)
    : Object(other), _typeName(other._typeName), _enabled(other._enabled) {
}

Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject->transform();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject != nullptr && _gameObject->activeInHierarchy();
}

void Component::set_enabled(bool value) {
    if (value == _enabled) {
        return;
    }
    _enabled = value;
    ObjectStore::StateChanged(this);
    // The awoken test comes first, so _gameObject is not read here before the component has woken.
    if (!_awoken || _destroyQueued || !_gameObject->activeInHierarchy()) {
        return;
    }
    if (value) {
        ObjectStore::Guard(*this, "OnEnable", [this] { OnEnable(); });
    } else {
        ObjectStore::Guard(*this, "OnDisable", [this] { OnDisable(); });
    }
}

TaskHandle Component::StartTask(Task task) {
    return TaskScheduler::Start(this, std::move(task));
}

void Component::StopTask(TaskHandle& handle) {
    TaskScheduler::Stop(handle);
}

void Component::StopAllTasks() {
    TaskScheduler::StopAllFor(this);
}

} // namespace engine
