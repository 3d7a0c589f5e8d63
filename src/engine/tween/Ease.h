// The named easing curves (linear, sine, quad, cubic, quart, quint, expo, circ, elastic, back,
// bounce; each in, out and in-out) and the one function that evaluates them.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

namespace engine {

enum class Ease : int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr float DefaultBackOvershoot = 1.70158f;

// Eased progress for t in [0, 1] (clamped); 0 at 0 and 1 at 1, in between it may leave [0, 1].
// overshoot shapes the back curves; amplitude (below 1 counts as 1) and period (0 picks the
// standard 0.3, or 0.45 for in-out) shape the elastic ones. The Penner formulas.
float EvaluateEase(Ease ease, float t, float overshoot = DefaultBackOvershoot,
                   float amplitude = 1.0f, float period = 0.0f);

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::Ease, {engine::Ease::Linear, "Linear"},
                    {engine::Ease::InSine, "InSine"}, {engine::Ease::OutSine, "OutSine"},
                    {engine::Ease::InOutSine, "InOutSine"}, {engine::Ease::InQuad, "InQuad"},
                    {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"},
                    {engine::Ease::InCubic, "InCubic"}, {engine::Ease::OutCubic, "OutCubic"},
                    {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InQuart, "InQuart"},
                    {engine::Ease::OutQuart, "OutQuart"}, {engine::Ease::InOutQuart, "InOutQuart"},
                    {engine::Ease::InQuint, "InQuint"}, {engine::Ease::OutQuint, "OutQuint"},
                    {engine::Ease::InOutQuint, "InOutQuint"}, {engine::Ease::InExpo, "InExpo"},
                    {engine::Ease::OutExpo, "OutExpo"}, {engine::Ease::InOutExpo, "InOutExpo"},
                    {engine::Ease::InCirc, "InCirc"}, {engine::Ease::OutCirc, "OutCirc"},
                    {engine::Ease::InOutCirc, "InOutCirc"}, {engine::Ease::InElastic, "InElastic"},
                    {engine::Ease::OutElastic, "OutElastic"},
                    {engine::Ease::InOutElastic, "InOutElastic"}, {engine::Ease::InBack, "InBack"},
                    {engine::Ease::OutBack, "OutBack"}, {engine::Ease::InOutBack, "InOutBack"},
                    {engine::Ease::InBounce, "InBounce"}, {engine::Ease::OutBounce, "OutBounce"},
                    {engine::Ease::InOutBounce, "InOutBounce"});
