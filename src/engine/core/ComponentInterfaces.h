// The interfaces a component can be asked for without RTTI (Component::AsInterface), one slot
// each in every ComponentType. They are defined by the UI; the core only names them, so a new
// interface that components are asked for every frame is added to this list.
#pragma once

#include <cstddef>
#include <type_traits>

namespace engine {

class IPointerDownHandler;
class IPointerUpHandler;
class IPointerClickHandler;
class IInitializePotentialDragHandler;
class IBeginDragHandler;
class IDragHandler;
class IEndDragHandler;
class ILayoutElement;

template <class... I> struct InterfaceList {
    static constexpr size_t Count = sizeof...(I);
    // The slot of J; Count when J is not listed.
    template <class J> static constexpr size_t IndexOf() {
        constexpr bool matches[] = {std::is_same_v<J, I>...};
        for (size_t i = 0; i < Count; ++i) {
            if (matches[i]) {
                return i;
            }
        }
        return Count;
    }
};

using ComponentInterfaces =
    InterfaceList<IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
                  IInitializePotentialDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler,
                  ILayoutElement>;

} // namespace engine
