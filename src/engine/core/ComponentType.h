// Compile-time type ids of components, without RTTI. Every class that declares
// DEEPSHOT_REFLECT(T) has one, holding the ids of its reflected ancestors indexed by depth, so
// "is this component a T" is one comparison (as Godot's class database keeps each class's chain),
// and a cast to each interface of ComponentInterfaces it implements, so asking for one is a
// table slot and a call.
#pragma once

#include "engine/core/ComponentInterfaces.h"

#include <cstddef>
#include <type_traits>

namespace engine {

class Component;

struct ComponentType {
    // Component is depth 0; deeper chains fail to compile (see MakeComponentType).
    static constexpr int MaxDepth = 8;
    // Takes a component of this type (or of a class derived from it) to one interface, as void*.
    using InterfaceCast = void* (*)(Component*);

    int depth = 0;
    // ancestry[d] is the reflected ancestor at depth d; ancestry[depth] is this type.
    const ComponentType* ancestry[MaxDepth] = {};
    // One slot per interface of ComponentInterfaces; nullptr where this type does not implement it.
    InterfaceCast interfaces[ComponentInterfaces::Count] = {};

    bool Is(const ComponentType& base) const {
        return base.depth <= depth && ancestry[base.depth] == &base;
    }

    template <class I> static constexpr size_t InterfaceSlot() {
        constexpr size_t slot = ComponentInterfaces::IndexOf<I>();
        static_assert(slot < ComponentInterfaces::Count,
                      "list the interface in engine/core/ComponentInterfaces.h to ask for it");
        return slot;
    }
};

namespace detail {

// Each reflected class X declares the friend DeepshotReflected(X*, ComponentTypeTag<X>), found
// by argument-dependent lookup; overload ranking picks the nearest reflected class of a pointer.
template <class X> struct ComponentTypeTag {};
template <class Skip> struct AnyComponentTypeTagBut {
    template <class U>
    requires(!std::is_same_v<U, Skip>) operator ComponentTypeTag<U>() const { return {}; }
};

// T itself when it declares DEEPSHOT_REFLECT(T), else its nearest reflected base.
template <class T>
using NearestReflected = std::remove_cv_t<std::remove_pointer_t<decltype(DeepshotReflected(
    static_cast<std::remove_cv_t<T>*>(nullptr), AnyComponentTypeTagBut<void>{}))>>;
// The nearest reflected proper base of a reflected T.
template <class T>
using ReflectedParent = std::remove_pointer_t<decltype(DeepshotReflected(
    static_cast<T*>(nullptr), AnyComponentTypeTagBut<T>{}))>;

template <class T> constexpr ComponentType MakeComponentType(const ComponentType* self);

template <class T, class R, class... I> constexpr bool SameInterfaces(InterfaceList<I...>) {
    return (true && ... && (std::is_base_of_v<I, T> == std::is_base_of_v<I, R>));
}

// False for a class without DEEPSHOT_REFLECT that implements an interface its nearest reflected
// base does not: it has that base's table, so the interface would never be found.
template <class T> constexpr bool InterfacesReflected() {
    return SameInterfaces<T, NearestReflected<T>>(ComponentInterfaces{});
}

// Called where components of T are made (AddComponent, the registry), which see T itself.
template <class T> constexpr void RequireReflectedInterfaces() {
    static_assert(InterfacesReflected<T>(),
                  "the class implements an interface of ComponentInterfaces that its nearest "
                  "reflected base does not: declare DEEPSHOT_REFLECT(T) in the class");
}

} // namespace detail

// The id of a reflected class; naming one that lacks DEEPSHOT_REFLECT does not compile, so a
// lookup can never silently miss.
template <class T>
inline constexpr ComponentType componentTypeOf = detail::MakeComponentType<T>(&componentTypeOf<T>);

namespace detail {

template <class T, class I> void* CastToInterface(Component* c) {
    return static_cast<I*>(static_cast<T*>(c));
}

// T's cast to I; nullptr when T does not implement I (which may then be incomplete).
template <class T, class I> constexpr ComponentType::InterfaceCast InterfaceCastOf() {
    if constexpr (std::is_base_of_v<I, T>) {
        return &CastToInterface<T, I>;
    } else {
        return nullptr;
    }
}

template <class T, class... I>
constexpr void FillInterfaces(ComponentType& type, InterfaceList<I...>) {
    size_t slot = 0;
    ((type.interfaces[slot++] = InterfaceCastOf<T, I>()), ...);
}

template <class T> constexpr ComponentType MakeComponentType(const ComponentType* self) {
    static_assert(std::is_same_v<NearestReflected<T>, T>,
                  "declare DEEPSHOT_REFLECT(T) in the class to look it up or register it");
    ComponentType type;
    if constexpr (!std::is_same_v<T, Component>) {
        const ComponentType& parent = componentTypeOf<ReflectedParent<T>>;
        static_assert(componentTypeOf<ReflectedParent<T>>.depth + 1 < ComponentType::MaxDepth,
                      "component chain deeper than ComponentType::MaxDepth");
        type.depth = parent.depth + 1;
        for (int d = 0; d < type.depth; ++d) {
            type.ancestry[d] = parent.ancestry[d];
        }
    }
    type.ancestry[type.depth] = self;
    FillInterfaces<T>(type, ComponentInterfaces{});
    return type;
}

} // namespace detail

} // namespace engine
