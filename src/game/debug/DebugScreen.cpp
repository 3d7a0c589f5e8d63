// The message list of the debug overlay.
#include "game/debug/DebugScreen.h"

#include "engine/scene/ComponentRegistry.h"

void DebugScreen::LogException(const std::string& message) {
    if (enabled()) {
        AddMessage(_exceptionColor, message);
    }
}

void DebugScreen::AddMessage(const std::string& colorTag, const std::string& message) {
    if (!_textArray.empty() && static_cast<int>(_textArray.size()) >= _maxMessages) {
        _textArray.erase(_textArray.begin());
    }
    _textArray.push_back(colorTag + message + "</color>\n");
}

template <> void engine::ComponentRegistration<DebugScreen>::Describe(TypeBuilder<DebugScreen>& b) {
    b.Field("_maxMessages", &DebugScreen::_maxMessages)
        .Field("_exceptionColor", &DebugScreen::_exceptionColor);
}
DEEPSHOT_REGISTER(DebugScreen);
