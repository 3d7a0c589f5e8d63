// The message list of the debug overlay: its block, its corner moves and the kept messages.
#include "game/debug/DebugScreen.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

// Builds a tappable text block in Awake and keeps its label in step with a capped list of coloured
// messages. The four log methods all funnel into AddMessage, which trims the list, appends and
// rewrites the whole label. A tap only flips _anchor; Update sees that it differs from
// _previousAnchor and lets ApplyAnchor move the block. The block exists only if Awake ran while
// enabled, so later code checks the references before using them.
void DebugScreen::Awake() {
    if (!enabled()) {
        return;
    }
    _textArray.clear();
    _debugController = engine::Ref<DebugController>(GetComponent<DebugController>());
    const DebugController::Block block = DebugController::MakeBlock("Debug Screen", _fontSize);
    _rect = engine::Ref<engine::RectTransform>(block.rect);
    _button = engine::Ref<engine::Button>(block.button);
    _text = engine::Ref<engine::Text>(block.text);
    _button->onClick().AddListener([this] { ChangeAnchorPosition(); });
    if (DebugController* controller = _debugController.get()) {
        controller->SetAnchorPosition(_anchor, _rect.get(), _text.get());
        if (DebugController::IsTop(_anchor)) {
            _rect->SetAsLastSibling();
        } else {
            _rect->SetAsFirstSibling();
        }
    }
    // Matching the two here keeps the first Update from placing the block a second time.
    _previousAnchor = _anchor;
}

void DebugScreen::ChangeAnchorPosition() {
    if (enabled()) {
        _anchor = DebugController::Opposite(_anchor);
    }
}

void DebugScreen::ApplyAnchor() {
    DebugController* controller = _debugController.get();
    // Returning before _previousAnchor is updated leaves the two anchors different, so Update
    // tries again on the next frame.
    if (controller == nullptr || _rect.get() == nullptr) {
        return;
    }
    // The other way round from the readout, which keeps to the screen edge.
    controller->PlaceBlock(_anchor, *_rect.get(), _text.get(), false);
    _previousAnchor = _anchor;
}

void DebugScreen::Update() {
    if (_anchor != _previousAnchor) {
        ApplyAnchor();
    }
}

void DebugScreen::Log(const std::string& message) {
    AddMessage(_normalColor, message);
}

void DebugScreen::LogWarning(const std::string& message) {
    AddMessage(_warningColor, message);
}

void DebugScreen::LogError(const std::string& message) {
    AddMessage(_errorColor, message);
}

void DebugScreen::LogException(const std::string& message) {
    AddMessage(_exceptionColor, message);
}

void DebugScreen::AddMessage(const std::string& colorTag, const std::string& message) {
    if (!enabled()) {
        return;
    }
    // With a limit of 4, the fifth message pushes out the first and the list stays at 4. The empty
    // check keeps erase valid for a limit of 0 or less, where the list then holds just the newest
    // message.
    if (!_textArray.empty() && static_cast<int>(_textArray.size()) >= _maxMessages) {
        _textArray.erase(_textArray.begin());
    }
    // The closing tag pairs with the opening one in colorTag, so a colour does not run on into the
    // next entry.
    _textArray.push_back(colorTag + message + "</color>\n");
    if (engine::Text* text = _text.get()) {
        std::string joined;
        for (const std::string& entry : _textArray) {
            joined += entry;
        }
        text->set_text(joined);
    }
}

template <> void engine::ComponentRegistration<DebugScreen>::Describe(TypeBuilder<DebugScreen>& b) {
    b.Field("_anchor", &DebugScreen::_anchor)
        .Field("_maxMessages", &DebugScreen::_maxMessages)
        .Field("_fontSize", &DebugScreen::_fontSize)
        .Field("_normalColor", &DebugScreen::_normalColor)
        .Field("_warningColor", &DebugScreen::_warningColor)
        .Field("_errorColor", &DebugScreen::_errorColor)
        .Field("_exceptionColor", &DebugScreen::_exceptionColor);
}
DEEPSHOT_REGISTER(DebugScreen);
