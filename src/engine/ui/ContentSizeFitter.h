// Sizes its own rect to what the object asks of the layout: the min or preferred size of its
// Text (the laid-out text) or layout group (its children), per axis. The rect grows and shrinks
// about its pivot; the anchors stay as they are.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <cstdint>

namespace engine {

class ContentSizeFitter : public Component {
    DEEPSHOT_REFLECT(ContentSizeFitter);

public:
    enum class FitMode : int32_t { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return _horizontalFit; }
    void set_horizontalFit(FitMode m) {
        _horizontalFit = m;
        QueueLayout();
    }
    FitMode verticalFit() const { return _verticalFit; }
    void set_verticalFit(FitMode m) {
        _verticalFit = m;
        QueueLayout();
    }

    // Sizes the rect along one axis (0 x, 1 y); LayoutRebuilder calls it, x first.
    void SetLayout(int axis);

    // A fitter that starts or stops sizing its rect changes the layout.
    void OnEnable() override;
    void OnDisable() override;

private:
    void QueueLayout();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::ContentSizeFitter::FitMode,
                    {engine::ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                    {engine::ContentSizeFitter::FitMode::MinSize, "MinSize"},
                    {engine::ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"});
