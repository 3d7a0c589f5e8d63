// ContentSizeFitter sizing and registration.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

// Copies the min or preferred size that LayoutUtility reports for the object into its own rect,
// one axis per call. Enabling, disabling or changing a mode does not size anything itself: it
// marks the rect with LayoutRebuilder, and the size changes when SetLayout is next called.
void ContentSizeFitter::SetLayout(int axis) {
    auto* rt = gameObject()->rectTransform();
    FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (rt == nullptr || mode == FitMode::Unconstrained) {
        return;
    }
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                          : LayoutUtility::GetPreferredSize(*rt, axis);
    LayoutUtility::SetSizeWithCurrentAnchors(*rt, axis, size);
}

void ContentSizeFitter::OnEnable() {
    QueueLayout();
}

void ContentSizeFitter::OnDisable() {
    QueueLayout();
}

void ContentSizeFitter::QueueLayout() {
    // A fitter that has no object yet, or whose object has no RectTransform, marks nothing.
    if (auto* rt = gameObject() != nullptr ? gameObject()->rectTransform() : nullptr) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

template <>
void ComponentRegistration<ContentSizeFitter>::Describe(TypeBuilder<ContentSizeFitter>& b) {
    b.Field("horizontalFit", &ContentSizeFitter::_horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::_verticalFit);
}
DEEPSHOT_REGISTER(ContentSizeFitter);

} // namespace engine
