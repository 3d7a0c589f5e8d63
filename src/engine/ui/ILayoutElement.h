// What a component tells the layout about the size its object wants. Axis 0 is the width, 1 the
// height; sizes are canvas units. LayoutUtility combines the answers of an object's components.
#pragma once

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // The least size the object can be given.
    virtual float minSize(int axis) const = 0;
    // The size it would like; never below minSize.
    virtual float preferredSize(int axis) const = 0;
    // Its share of the room left over once every sibling has its preferred size (0: none).
    virtual float flexibleSize(int axis) const = 0;
};

} // namespace engine
