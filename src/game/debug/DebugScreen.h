// The debug overlay's message list: the latest logged messages, oldest first, each wrapped in
// the colour tag of its kind and capped at _maxMessages, shown in one corner block.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/debug/DebugController.h"

#include <string>
#include <vector>

class DebugScreen : public engine::Component {
    DEEPSHOT_REFLECT(DebugScreen);

public:
    // Builds the block and puts it into its corner (only when enabled).
    void Awake() override;
    // Applies a changed corner.
    void Update() override;
    // The block's tap: to the opposite side, applied next frame.
    void ChangeAnchorPosition();

    // Add a message of that kind; each does nothing while disabled.
    void Log(const std::string& message);
    void LogWarning(const std::string& message);
    void LogError(const std::string& message);
    void LogException(const std::string& message);

    // The kept messages, oldest first, each already coloured and ending in "\n".
    const std::vector<std::string>& textArray() const { return _textArray; }
    DebugController::AnchorType anchor() const { return _anchor; }
    // The block's label; null when disabled at creation.
    engine::Text* text() const { return _text.get(); }
    engine::RectTransform* rect() const { return _rect.get(); }

private:
    void AddMessage(const std::string& colorTag, const std::string& message);
    void ApplyAnchor();

    DebugController::AnchorType _anchor = DebugController::AnchorType::TopLeft;
    DebugController::AnchorType _previousAnchor = DebugController::AnchorType::TopLeft;
    int _maxMessages = 4;
    float _fontSize = 6.0f;
    std::string _normalColor = "<#FFFFFFFF>";
    std::string _warningColor = "<#ECE058FF>";
    std::string _errorColor = "<#F95B5BFF>";
    std::string _exceptionColor = "<#E35BF9FF>";
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _text;
    std::vector<std::string> _textArray;
    engine::Ref<DebugController> _debugController;
};
