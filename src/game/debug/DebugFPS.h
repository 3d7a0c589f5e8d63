// The debug overlay's readout: frame rate and its average, memory, and the device lines that are
// switched on, rebuilt once per _updateInterval of real time into one reused text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/debug/DebugController.h"

#include <string>

class DebugFPS : public engine::Component {
    DEEPSHOT_REFLECT(DebugFPS);

public:
    // Builds the block and puts it into its corner (only when enabled).
    void Awake() override;
    // Applies a changed corner, counts the frame and refreshes once per interval.
    void Update() override;
    // The block's tap: to the opposite side, applied next frame.
    void ChangeAnchorPosition();

    // The status colour of a frame rate (below 10 error, below 30 warning) and of the reserved
    // memory in MB (below 25 good, below 50 warning).
    const std::string& FpsColor(float fps) const;
    const std::string& MemColor(float totalMB) const;
    // The number formats of the readout: "#" and "#.##" (no leading zero, nothing for zero).
    static std::string FormatWhole(double value);
    static std::string FormatHundredths(double value);

    DebugController::AnchorType anchor() const { return _anchor; }
    // The block's label; null when disabled at creation.
    engine::Text* text() const { return _text.get(); }
    engine::RectTransform* rect() const { return _rect.get(); }

private:
    void ApplyAnchor();
    void Refresh(float now);
    void AppendDeviceLines();

    DebugController::AnchorType _anchor = DebugController::AnchorType::TopLeft;
    DebugController::AnchorType _previousAnchor = DebugController::AnchorType::TopLeft;
    // Name of the block's font; none sets the text in bold.
    std::string _fontAsset;
    float _updateInterval = 1.0f;
    float _lastInterval = 0.0f;
    int _frames = 0;
    std::string _goodColor = "<#5BF96FFF>";
    std::string _warningColor = "<#ECE058FF>";
    std::string _errorColor = "<#F95B5BFF>";
    std::string _deviceColor = "<#C3C3C3FF>";
    std::string _fpsColor, _fpsAvgColor, _memColor;
    float _framesAvg = 0.0f;
    float _framesAvgTick = 0.0f;
    float _primaryFontSize = 4.5f;
    float _secondaryFontSize = 4.5f;
    bool _fpsData = true;
    bool _memory = true;
    bool _platform = false;
    bool _cpuModel = false;
    bool _gpuModel = false;
    bool _gpuApi = false;
    bool _gpuSpec = false;
    bool _ramSize = false;
    bool _screenData = false;
    bool _deviceModel = false;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _text;
    std::string _stringBuilder;
    engine::Ref<DebugController> _debugController;
};
