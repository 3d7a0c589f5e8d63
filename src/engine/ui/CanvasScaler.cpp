// Scale factor arithmetic and registration of CanvasScaler.
#include "engine/ui/CanvasScaler.h"

#include "engine/render/Display.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

// Turns the scale mode, reference size and match into the one factor that Canvas::UpdateLayout
// asks for through ScaleFactorFor. Each setter stores its value before calling Apply, because
// Apply lays the canvas out at once and that layout reads the fields back.
void CanvasScaler::set_uiScaleMode(ScaleMode mode) {
    _uiScaleMode = mode;
    Apply();
}

void CanvasScaler::set_referenceResolution(Vector2 resolution) {
    _referenceResolution = resolution;
    Apply();
}

void CanvasScaler::set_matchWidthOrHeight(float match) {
    _matchWidthOrHeight = match;
    Apply();
}

void CanvasScaler::set_scaleFactor(float factor) {
    _scaleFactor = factor;
    Apply();
}

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) {
        // A factor of zero or less falls back to 1, since the canvas divides the screen size by
        // the result.
        return _scaleFactor > 0.0f ? _scaleFactor : 1.0f;
    }
    if (screenWidth <= 0 || screenHeight <= 0 || _referenceResolution.x <= 0.0f ||
        _referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Blending the logarithms keeps the factor fair: a screen twice as wide and half as tall
    // scales by 1 at match 0.5.
    float logWidth = std::log(static_cast<float>(screenWidth) / _referenceResolution.x);
    float logHeight = std::log(static_cast<float>(screenHeight) / _referenceResolution.y);
    // For 1080x960 against 540x960 the logs are 0.69 and 0, so match 0.5 gives exp(0.35), about
    // 1.41.
    return std::exp(logWidth + (logHeight - logWidth) * _matchWidthOrHeight);
}

void CanvasScaler::Apply() {
    // Without an object there is no canvas to look up, so the setter only stores its value.
    if (gameObject() == nullptr) {
        return;
    }
    if (Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
        canvas->UpdateLayout(Display::width(), Display::height());
    }
}

template <> void ComponentRegistration<CanvasScaler>::Describe(TypeBuilder<CanvasScaler>& b) {
    b.Field("uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::_scaleFactor);
}
DEEPSHOT_REGISTER(CanvasScaler);

} // namespace engine
