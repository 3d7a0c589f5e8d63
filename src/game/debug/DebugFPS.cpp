// The readout's refresh: rates, colours, memory and device lines, in the order the overlay
// shows them; between refreshes a frame costs a counter and a time comparison.
#include "game/debug/DebugFPS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// value with at most `decimals` decimals, trailing zeros and a leading zero dropped; empty for
// a value that rounds to zero.
std::string Format(double value, int decimals) {
    // Rounds by scaling: 16.666 with 2 decimals becomes 1666.6, then 1667, then 16.67.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    // Infinity and NaN also give an empty text. With 2 decimals 0.004 rounds to 0 and is empty as
    // well, so a caller's label can stand without a number.
    if (rounded == 0.0 || !std::isfinite(rounded)) {
        return {};
    }
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, rounded);
    std::string text = buffer;
    // Zeros are cut only behind a decimal point, or "60" would turn into "6". "16.50" becomes
    // "16.5", and "17.00" becomes "17." and then "17".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // Steps over a minus sign so that the zero is found behind it: "0.25" becomes ".25" and
    // "-0.50", already cut to "-0.5", becomes "-.5".
    const size_t digits = text[0] == '-' ? 1 : 0;
    if (text.compare(digits, 2, "0.") == 0) {
        text.erase(digits, 1);
    }
    return text;
}

} // namespace

// Halves round away from zero, so 59.5 gives "60", and anything nearer to zero than 0.5 gives an
// empty text.
std::string DebugFPS::FormatWhole(double value) {
    return Format(value, 0);
}

std::string DebugFPS::FormatHundredths(double value) {
    return Format(value, 2);
}

// The limits belong to the better status: exactly 10 is a warning and exactly 30 is good. The
// result refers to a member, so it lives only as long as this component.
const std::string& DebugFPS::FpsColor(float fps) const {
    return fps < 10.0f ? _errorColor : fps < 30.0f ? _warningColor : _goodColor;
}

// Here low is good, and the limits belong to the worse status: exactly 25 is a warning and exactly
// 50 an error.
const std::string& DebugFPS::MemColor(float totalMB) const {
    return totalMB < 25.0f ? _goodColor : totalMB < 50.0f ? _warningColor : _errorColor;
}

// When the component is disabled at this point no block is built. _text then stays null and Update
// returns at once, even if the component is enabled later.
void DebugFPS::Awake() {
    if (!enabled()) {
        return;
    }
    // Room for the whole readout up front, so that refreshes can reuse the buffer instead of
    // growing it.
    _stringBuilder.reserve(512);
    _debugController = engine::Ref<DebugController>(GetComponent<DebugController>());
    const DebugController::Block block = DebugController::MakeBlock("Debug FPS", _primaryFontSize);
    _rect = engine::Ref<engine::RectTransform>(block.rect);
    _button = engine::Ref<engine::Button>(block.button);
    _text = engine::Ref<engine::Text>(block.text);
    _button->onClick().AddListener([this] { ChangeAnchorPosition(); });
    if (DebugController* controller = _debugController.get()) {
        // The controller must have built its corners by now. If not, this call moves nothing, and
        // since _previousAnchor is set equal below, Update does not try again until _anchor
        // changes.
        controller->SetAnchorPosition(_anchor, _rect.get(), _text.get());
    }
    _previousAnchor = _anchor;
}

// Only notes the wish; Update sees that _anchor differs from _previousAnchor and moves the block.
// A centre corner maps to itself, so a tap there changes nothing.
void DebugFPS::ChangeAnchorPosition() {
    if (enabled()) {
        _anchor = DebugController::Opposite(_anchor);
    }
}

void DebugFPS::ApplyAnchor() {
    DebugController* controller = _debugController.get();
    // Leaving here keeps _previousAnchor old, so Update tries the move again on the next frame.
    if (controller == nullptr || _rect.get() == nullptr) {
        return;
    }
    // The readout stays nearest the screen edge when it shares a corner.
    controller->PlaceBlock(_anchor, *_rect.get(), _text.get(), true);
    _previousAnchor = _anchor;
}

void DebugFPS::Update() {
    engine::Text* text = _text.get();
    if (text == nullptr) {
        return;
    }
    if (_anchor != _previousAnchor) {
        ApplyAnchor();
    }
    if (std::trunc(text->fontSize()) != _primaryFontSize) {
        text->set_fontSize(_primaryFontSize);
    }
    // Counted before the time check, so the frame that triggers a refresh belongs to the interval
    // it closes.
    ++_frames;
    const float now = engine::Time::realtimeSinceStartup();
    // The strict comparison means that now lies after _lastInterval for any interval of zero or
    // more, which keeps the divisor in Refresh above zero.
    if (!(now > _lastInterval + _updateInterval)) {
        return;
    }
    Refresh(now);
}

void DebugFPS::Refresh(float now) {
    // For example 60 frames in 1.02 s give about 58.8, shown as "59" with 17 ms per frame.
    const float fps = static_cast<float>(_frames) / (now - _lastInterval);
    const float ms = 1000.0f / std::max(fps, 0.00001f);
    // The average is the mean of the rates of all refreshes so far, each with equal weight and
    // never reset. Rates of 60 and 31 sum to 91 over 2 refreshes, and 45.5 is cut to 45.
    _framesAvg += fps;
    _framesAvgTick += 1.0f;
    const float avg = std::trunc(_framesAvg / _framesAvgTick);
    // avg can be 0 after the cut, for example from 0.8. The lower bound then gives a huge but
    // finite time instead of a division by zero.
    const float avgMs = 1000.0f / std::max(avg, 0.00001f);
    _fpsColor = FpsColor(fps);
    _fpsAvgColor = FpsColor(avg);

    // An alias of the member that AppendDeviceLines also appends to, so the order of the calls is
    // the order of the lines.
    std::string& s = _stringBuilder;
    s.clear();
    if (_fontAsset.empty()) {
        s += "<b>";
    }
    if (_fpsData) {
        s += _fpsColor + "FPS: " + FormatWhole(fps) + " [" + FormatHundredths(ms) + " MS]\n";
        s += _fpsAvgColor + "AVG: " + FormatWhole(avg) + " [" + FormatHundredths(avgMs) + " MS]\n";
    }
    if (_memory) {
        constexpr double Mebibyte = 1024.0 * 1024.0;
        const double total =
            static_cast<double>(engine::DeviceFacts::ReservedMemoryBytes()) / Mebibyte;
        const double alloc =
            static_cast<double>(engine::DeviceFacts::AllocatedMemoryBytes()) / Mebibyte;
        // Both memory lines take their colour from the reserved total: 52428800 bytes are 50 MB
        // and show in the error colour, however little is allocated.
        _memColor = MemColor(static_cast<float>(total));
        s += _memColor + "MEM TOTAL: " + FormatHundredths(total) + " MB\n";
        s += _memColor + "MEM ALLOC: " + FormatHundredths(alloc) + " MB\n";
    }
    s += _deviceColor + "<size=" + FormatHundredths(_secondaryFontSize) + ">";
    AppendDeviceLines();
    if (_fontAsset.empty()) {
        s += "</b>";
    }
    _text->set_text(s);
    // The next interval starts at the actual time of this refresh, so a late refresh is not
    // followed by extra ones to catch up.
    _frames = 0;
    _lastInterval = now;
}

void DebugFPS::AppendDeviceLines() {
    // With every device line switched off the facts are not read at all; otherwise they are read
    // once per refresh.
    if (!(_platform || _cpuModel || _gpuModel || _gpuApi || _gpuSpec || _ramSize || _screenData ||
          _deviceModel)) {
        return;
    }
    const engine::DeviceFacts f = engine::DeviceFacts::Read();
    std::string& s = _stringBuilder;
    if (_platform) {
        s += "OS: " + f.operatingSystem + " [" + f.platformName + "]\n";
    }
    if (_cpuModel) {
        s += "CPU: " + f.processorType + " [" + std::to_string(f.processorCount) + " cores]\n";
    }
    if (_gpuModel) {
        s += "GPU: " + f.graphicsDeviceName + "\n";
    }
    if (_gpuApi) {
        s += "GPU: " + f.graphicsApiVersion + " [" + f.graphicsApiName + "]\n";
    }
    if (_gpuSpec) {
        s += "GPU: SM: ";
        // The level holds major and minor version as two digits: 45 is shown as "4.5" and 50 as
        // "5.0". Other lengths cannot be split this way.
        if (f.shaderLevel >= 10 && f.shaderLevel <= 99) {
            s += std::to_string(f.shaderLevel / 10) + "." + std::to_string(f.shaderLevel % 10);
        } else {
            s += "N/A";
        }
        s += ", VRAM: ";
        s += f.graphicsMemoryMB > 0 ? std::to_string(f.graphicsMemoryMB) + " MB\n" : "N/A\n";
    }
    // An unknown size drops the whole line, unlike the video memory above, which shows "N/A".
    if (_ramSize && f.systemMemoryMB > 0) {
        s += "RAM: " + std::to_string(f.systemMemoryMB) + " MB\n";
    }
    if (_screenData) {
        s += "SCR: " + std::to_string(f.screenWidth) + "x" + std::to_string(f.screenHeight) + "@" +
             std::to_string(f.refreshRate) + "Hz [window size: " + std::to_string(f.windowWidth) +
             "x" + std::to_string(f.windowHeight);
        // The density goes inside the bracket that is closed below, and is left out when it is not
        // known.
        if (f.dpi > 0.0f) {
            s += ", DPI: " + FormatWhole(f.dpi);
        }
        s += "]\n";
    }
    if (_deviceModel) {
        s += "Model: " + f.deviceModel + "\n";
    }
}

// Lists the settings, including the starting corner. Counters, averages and the references made in
// Awake are run-time state and stay out.
template <> void engine::ComponentRegistration<DebugFPS>::Describe(TypeBuilder<DebugFPS>& b) {
    b.Field("_anchor", &DebugFPS::_anchor)
        .Field("_fontAsset", &DebugFPS::_fontAsset)
        .Field("_updateInterval", &DebugFPS::_updateInterval)
        .Field("_goodColor", &DebugFPS::_goodColor)
        .Field("_warningColor", &DebugFPS::_warningColor)
        .Field("_errorColor", &DebugFPS::_errorColor)
        .Field("_deviceColor", &DebugFPS::_deviceColor)
        .Field("_primaryFontSize", &DebugFPS::_primaryFontSize)
        .Field("_secondaryFontSize", &DebugFPS::_secondaryFontSize)
        .Field("_fpsData", &DebugFPS::_fpsData)
        .Field("_memory", &DebugFPS::_memory)
        .Field("_platform", &DebugFPS::_platform)
        .Field("_cpuModel", &DebugFPS::_cpuModel)
        .Field("_gpuModel", &DebugFPS::_gpuModel)
        .Field("_gpuApi", &DebugFPS::_gpuApi)
        .Field("_gpuSpec", &DebugFPS::_gpuSpec)
        .Field("_ramSize", &DebugFPS::_ramSize)
        .Field("_screenData", &DebugFPS::_screenData)
        .Field("_deviceModel", &DebugFPS::_deviceModel);
}
DEEPSHOT_REGISTER(DebugFPS);
