// Scale rule of the canvas on the same object: a constant factor, or a factor that follows the
// screen size against a reference resolution (the game's screens use match 0.5).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {

class CanvasScaler : public Component {
    DEEPSHOT_REFLECT(CanvasScaler);

public:
    enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode() const { return _uiScaleMode; }
    void set_uiScaleMode(ScaleMode mode);
    // Canvas units of the screen the layouts were made for.
    Vector2 referenceResolution() const { return _referenceResolution; }
    void set_referenceResolution(Vector2 resolution);
    // 0 follows the width, 1 the height, between blends them logarithmically.
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void set_matchWidthOrHeight(float match);
    // The factor used by ConstantPixelSize.
    float scaleFactor() const { return _scaleFactor; }
    void set_scaleFactor(float factor);

    // Screen pixels per canvas unit on a screen of that size; 1 when a size is not positive.
    float ScaleFactorFor(int screenWidth, int screenHeight) const;

private:
    // Lays the canvas out again so a change shows in its sizes at once, not at the next frame.
    void Apply();

    ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{540.0f, 960.0f};
    float _matchWidthOrHeight = 0.5f;
    float _scaleFactor = 1.0f;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::CanvasScaler::ScaleMode,
                    {engine::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                    {engine::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
