// Base of HorizontalLayoutGroup and VerticalLayoutGroup: places the object's active children
// in a row (or a column) inside its rect less the padding, spacing apart, in sibling order.
//
// Along the row each child gets its min size, grown toward its preferred size as room allows,
// then a share of what is left by its flexible size (childForceExpand makes every flexible
// share at least 1); with no flexible child the row sits in the rect by childAlignment. Across
// it a controlled child fills the rect (up to its preferred size unless flexible), and a child
// that is not controlled keeps its size and is aligned in its cell. Children get point anchors
// at the top-left corner. The group answers the layout with the sizes of its children.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace engine {

class LayoutGroup : public Component, public ILayoutElement {
    DEEPSHOT_REFLECT(LayoutGroup);

public:
    const RectOffset& padding() const { return _padding; }
    void set_padding(RectOffset p) {
        _padding = p;
        QueueLayout();
    }
    // Canvas units between two children.
    float spacing() const { return _spacing; }
    void set_spacing(float s) {
        _spacing = s;
        QueueLayout();
    }
    TextAlignment childAlignment() const { return _childAlignment; }
    void set_childAlignment(TextAlignment a) {
        _childAlignment = a;
        QueueLayout();
    }
    // Whether the group sets its children's widths (heights), else it only moves them.
    bool childControlWidth() const { return _childControlWidth; }
    void set_childControlWidth(bool v) {
        _childControlWidth = v;
        QueueLayout();
    }
    bool childControlHeight() const { return _childControlHeight; }
    void set_childControlHeight(bool v) {
        _childControlHeight = v;
        QueueLayout();
    }
    // Whether spare room is shared out among all children.
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void set_childForceExpandWidth(bool v) {
        _childForceExpandWidth = v;
        QueueLayout();
    }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void set_childForceExpandHeight(bool v) {
        _childForceExpandHeight = v;
        QueueLayout();
    }

    // Places the children along one axis (0 x, 1 y); LayoutRebuilder calls it, x first.
    void SetLayout(int axis);

    // A group that starts or stops arranging its children changes their layout.
    void OnEnable() override;
    void OnDisable() override;

    float minSize(int axis) const override;
    float preferredSize(int axis) const override;
    float flexibleSize(int axis) const override;

    // Adds the fields shared by both groups to a registration.
    template <class T> static void DescribeFields(TypeBuilder<T>& b) {
        b.Field("padding", &LayoutGroup::_padding)
            .Field("spacing", &LayoutGroup::_spacing)
            .Field("childAlignment", &LayoutGroup::_childAlignment)
            .Field("childControlWidth", &LayoutGroup::_childControlWidth)
            .Field("childControlHeight", &LayoutGroup::_childControlHeight)
            .Field("childForceExpandWidth", &LayoutGroup::_childForceExpandWidth)
            .Field("childForceExpandHeight", &LayoutGroup::_childForceExpandHeight);
    }

protected:
    // True for a column (VerticalLayoutGroup).
    virtual bool isVertical() const = 0;

private:
    struct Totals {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };

    void QueueLayout();
    Totals CalcAlongAxis(int axis) const;
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
    bool controls(int axis) const { return axis == 0 ? _childControlWidth : _childControlHeight; }
    bool expands(int axis) const {
        return axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    }
    float paddingAlong(int axis) const {
        return axis == 0 ? _padding.horizontal() : _padding.vertical();
    }
    // 0 at the left (top), 1 at the right (bottom).
    float alignment(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;

    RectOffset _padding;
    float _spacing = 0.0f;
    TextAlignment _childAlignment = TextAlignment::TopLeft;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
};

} // namespace engine
