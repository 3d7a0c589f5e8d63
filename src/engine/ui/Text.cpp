// Text label state and registration.
#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistry.h"

DEEPSHOT_ENUM_NAMES(
    engine::TextAlignment, {engine::TextAlignment::TopLeft, "TopLeft"},
    {engine::TextAlignment::Top, "Top"}, {engine::TextAlignment::TopRight, "TopRight"},
    {engine::TextAlignment::Left, "Left"}, {engine::TextAlignment::Center, "Center"},
    {engine::TextAlignment::Right, "Right"}, {engine::TextAlignment::BottomLeft, "BottomLeft"},
    {engine::TextAlignment::Bottom, "Bottom"}, {engine::TextAlignment::BottomRight, "BottomRight"});

namespace engine {

void Text::set_text(const std::string& value) {
    if (value != _text) {
        _text = value;
        ++_revision;
    }
}

void Text::set_fontSize(float size) {
    if (size != _fontSize) {
        _fontSize = size;
        ++_revision;
    }
}

void Text::set_alignment(TextAlignment a) {
    if (a != _alignment) {
        _alignment = a;
        ++_revision;
    }
}

void Text::set_wrap(bool w) {
    if (w != _wrap) {
        _wrap = w;
        ++_revision;
    }
}

void Text::set_bold(bool b) {
    if (b != _bold) {
        _bold = b;
        ++_revision;
    }
}

template <> void ComponentRegistration<Text>::Describe(TypeBuilder<Text>& b) {
    b.Field("text", &Text::_text)
        .Field("color", &Text::_color)
        .Field("raycastTarget", &Text::_raycastTarget)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Field("wrap", &Text::_wrap)
        .Field("bold", &Text::_bold);
}
DEEPSHOT_REGISTER(Text);

} // namespace engine
