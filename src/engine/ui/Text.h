// UI text label: a string (rich text, see RichText.h: <#RRGGBBAA>…</color>, <size=70%>…</size>,
// <b>…</b>, line breaks), a font size in canvas units, an alignment and word wrap within its
// rect's width, tinted by its colour. TextRenderer draws it.
#pragma once

#include "engine/ui/Graphic.h"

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

class Text : public Graphic {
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

private:
    std::string _text;
    float _fontSize = 36.0f;
    TextAlignment _alignment = TextAlignment::Center;
    bool _wrap = true;
    bool _bold = false;
    uint64_t _revision = 0;
};

} // namespace engine
