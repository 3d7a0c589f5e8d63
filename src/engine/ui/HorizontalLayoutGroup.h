// Places the object's active children in a row, left to right (see LayoutGroup.h).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
    DEEPSHOT_REFLECT(HorizontalLayoutGroup);

protected:
    bool isVertical() const override { return false; }
};

} // namespace engine
