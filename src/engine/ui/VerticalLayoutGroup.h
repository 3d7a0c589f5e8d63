// Places the object's active children in a column, top to bottom (see LayoutGroup.h).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
    DEEPSHOT_REFLECT(VerticalLayoutGroup);

protected:
    bool isVertical() const override { return true; }
};

} // namespace engine
