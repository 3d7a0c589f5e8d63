// UI text label: a string (rich text, see RichText.h: <#RRGGBBAA>…</color>, <size=70%>…</size>,
// <b>…</b>, line breaks), a font size in canvas units, an alignment and word wrap within its
// rect's width, tinted by its colour. TextRenderer draws it.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <cstdint>
#include <string>

namespace engine {

enum class TextAlignment : int32_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

class Text : public Graphic, public ILayoutElement {
    DEEPSHOT_REFLECT(Text);

public:
    const std::string& text() const { return _text; }
    // Marks the label for re-rendering only when the string really changes.
    void set_text(const std::string& value);
    float fontSize() const { return _fontSize; }
    void set_fontSize(float size);
    TextAlignment alignment() const { return _alignment; }
    void set_alignment(TextAlignment a);
    bool wrap() const { return _wrap; }
    void set_wrap(bool w);
    bool bold() const { return _bold; }
    void set_bold(bool b);
    // Bumped on every visible change; the renderer re-renders the label when it differs.
    uint64_t revision() const { return _revision; }

    // A label that appears or goes changes the sizes a layout reads.
    void OnEnable() override;
    void OnDisable() override;

    // Layout sizes, canvas units: the preferred width is the widest line unwrapped, the
    // preferred height that of the text wrapped at the rect's width (when it wraps). Measured
    // again only when the label or the canvas scale changes.
    float minSize(int axis) const override;
    float preferredSize(int axis) const override;
    float flexibleSize(int axis) const override;

private:
    struct Measured {
        bool valid = false;
        uint64_t revision = 0;
        float scale = 0.0f;
        float wrapPixels = 0.0f;
        Vector2 size;
    };
    Vector2 Measure(Measured& cache, float wrapWidth) const;
    // Bumps the revision and queues the layout that reads this label's size.
    void Changed();
    void QueueLayout();

    std::string _text;
    float _fontSize = 36.0f;
    TextAlignment _alignment = TextAlignment::Center;
    bool _wrap = true;
    bool _bold = false;
    uint64_t _revision = 0;
    mutable Measured _unwrapped;
    mutable Measured _wrapped;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(
    engine::TextAlignment, {engine::TextAlignment::TopLeft, "TopLeft"},
    {engine::TextAlignment::Top, "Top"}, {engine::TextAlignment::TopRight, "TopRight"},
    {engine::TextAlignment::Left, "Left"}, {engine::TextAlignment::Center, "Center"},
    {engine::TextAlignment::Right, "Right"}, {engine::TextAlignment::BottomLeft, "BottomLeft"},
    {engine::TextAlignment::Bottom, "Bottom"}, {engine::TextAlignment::BottomRight, "BottomRight"});
