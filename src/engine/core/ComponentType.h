// Compile-time type ids of components, without RTTI. Every class that declares
// DEEPSHOT_REFLECT(T) has one, holding the ids of its reflected ancestors indexed by depth, so
// "is this component a T" is one comparison (as Godot's class database keeps each class's chain).
#pragma once

#include <type_traits>

namespace engine {

class Component;

struct ComponentType {
    // Component is depth 0; deeper chains fail to compile (see MakeComponentType).
    static constexpr int MaxDepth = 8;

    int depth = 0;
    // ancestry[d] is the reflected ancestor at depth d; ancestry[depth] is this type.
    const ComponentType* ancestry[MaxDepth] = {};

    bool Is(const ComponentType& base) const {
        return base.depth <= depth && ancestry[base.depth] == &base;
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

} // namespace detail

// The id of a reflected class; naming one that lacks DEEPSHOT_REFLECT does not compile, so a
// lookup can never silently miss.
template <class T>
inline constexpr ComponentType componentTypeOf = detail::MakeComponentType<T>(&componentTypeOf<T>);

namespace detail {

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
    return type;
}

} // namespace detail

} // namespace engine
