// The on-screen list of the latest logged messages, oldest first, each wrapped in the colour
// tag of its kind and capped at _maxMessages.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

class DebugScreen : public engine::Component {
    DEEPSHOT_REFLECT(DebugScreen);

public:
    // Adds an exception message; does nothing while disabled.
    void LogException(const std::string& message);

    // The kept messages, oldest first, each already coloured and ending in "\n".
    const std::vector<std::string>& textArray() const { return _textArray; }

private:
    void AddMessage(const std::string& colorTag, const std::string& message);

    int _maxMessages = 4;
    std::string _exceptionColor = "<#E35BF9FF>";
    std::vector<std::string> _textArray;
};
