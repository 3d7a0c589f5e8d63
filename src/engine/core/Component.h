// Base class of everything attached to a GameObject, with the lifecycle hooks the loop calls.
// Hook order and guarantees are documented once, in engine/core/Loop.h.
#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"

#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Transform;
template <class T> struct ComponentRegistration;
class Collider2D;
struct Collision2D;

class Component : public Object {
    friend constexpr Component* DeepshotReflected(Component*, detail::ComponentTypeTag<Component>) {
        return nullptr;
    }

public:
    Component() = default;
    // Copies the tuning fields of a template; identity and lifecycle state start fresh.
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    // Behaviour switch: a disabled component gets no OnEnable/Start/Update hooks.
    bool enabled() const { return _enabled; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;
    bool destroyQueued() const { return _destroyQueued; }

    // Name of the registered type (set by the registry or by AddComponent).
    const std::string& typeName() const { return _typeName; }

    template <class T> T* GetComponent() const { return On<T>(_gameObject); }

    // The reflected type of this object (the nearest one for a class without DEEPSHOT_REFLECT).
    virtual const ComponentType& componentType() const { return componentTypeOf<Component>; }
    // This component as a T, or nullptr; T must declare DEEPSHOT_REFLECT. No RTTI.
    template <class T> bool Is() const { return type().Is(componentTypeOf<std::remove_cv_t<T>>); }
    template <class T> T* As() { return Is<T>() ? static_cast<T*>(this) : nullptr; }
    template <class T> const T* As() const {
        return Is<T>() ? static_cast<const T*>(this) : nullptr;
    }
    // This component as an interface listed in engine/core/ComponentInterfaces.h, or nullptr.
    // No RTTI: one slot of its type's table.
    template <class I> I* AsInterface() {
        ComponentType::InterfaceCast cast = type().interfaces[ComponentType::InterfaceSlot<I>()];
        return cast != nullptr ? static_cast<I*>(cast(this)) : nullptr;
    }
    template <class I> const I* AsInterface() const {
        return const_cast<Component*>(this)->AsInterface<I>();
    }

    // Starts a resumable routine owned by this component; it stops with it.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle& handle);
    void StopAllTasks();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base frame hooks note that the class leaves them empty, so the store takes the
    // component out of that hook's walk for good (its class cannot change).
    virtual void Update() { _emptyHooks |= EmptyUpdate; }
    virtual void FixedUpdate() { _emptyHooks |= EmptyFixedUpdate; }
    virtual void LateUpdate() { _emptyHooks |= EmptyLateUpdate; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    // Defers the lookup until GameObject is complete (the two headers include each other).
    template <class T, class G> static T* On(G* object) {
        return object->template GetComponent<T>();
    }
    // Cached once attached; a component not yet attached asks its class.
    const ComponentType& type() const { return _type != nullptr ? *_type : componentType(); }

    friend class GameObject;
    friend class ObjectStore;

    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    std::string _typeName;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyQueued = false;
    bool _listed = false; // in the store's creation-ordered list
    static constexpr uint8_t EmptyFixedUpdate = 1;
    static constexpr uint8_t EmptyUpdate = 2;
    static constexpr uint8_t EmptyLateUpdate = 4;
    uint8_t _emptyHooks = 0; // frame hooks the class was seen to leave empty
    uint8_t _runningIn = 0;  // the store's running lists it is in, a bit per ObjectStore::Walk
    uint64_t _creationIndex = 0;
};

} // namespace engine

// Gives T its component type id (so GetComponent<T> and As<T> work without RTTI) and lets the
// registry name private fields of T (see engine/scene/ComponentRegistry.h). Every class that is
// looked up or registered declares it; the others take their nearest reflected base's id. The
// override it adds keeps the access of where it stands: call componentType() on a Component.
#define DEEPSHOT_REFLECT(T)                                                                        \
    friend constexpr T* DeepshotReflected(T*, ::engine::detail::ComponentTypeTag<T>) {             \
        return nullptr;                                                                            \
    }                                                                                              \
    const ::engine::ComponentType& componentType() const override {                                \
        return ::engine::componentTypeOf<T>;                                                       \
    }                                                                                              \
    friend struct ::engine::ComponentRegistration<T>

#include "engine/core/GameObject.h"
