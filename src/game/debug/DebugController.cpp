// The overlay's corner containers: their anchors, pivots, layout, fitter and backgrounds, the
// moves of blocks between them, and the overlay's switch by build type.
#include "game/debug/DebugController.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/GameController.h"
#include "game/debug/DebugFPS.h"
#include "game/debug/DebugScreen.h"
#include "game/util/RectExtension.h"

namespace {

// Indexed by the numeric value of AnchorType, so the order here and in CornerPivots must follow
// that enum: value 3 is BottomLeft, "Bottom Left" and pivot {0, 0}.
constexpr const char* CornerNames[DebugController::CornerCount] = {
    "Top Left", "Top Center", "Top Right", "Bottom Left", "Bottom Center", "Bottom Right"};
constexpr engine::Vector2 CornerPivots[DebugController::CornerCount] = {
    {0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};

// Sets only the anchor; BuildCorner adds the matching pivot and the zero offset.
void SetCornerAnchor(DebugController::AnchorType anchor, engine::RectTransform& rect) {
    using A = DebugController::AnchorType;
    switch (anchor) {
    case A::TopLeft:
        return RectExtension::SetTopLeftAnchor(rect);
    case A::TopCenter:
        return RectExtension::SetTopCenterAnchor(rect);
    case A::TopRight:
        return RectExtension::SetTopRightAnchor(rect);
    case A::BottomLeft:
        return RectExtension::SetBottomLeftAnchor(rect);
    case A::BottomCenter:
        return RectExtension::SetBottomCenterAnchor(rect);
    case A::BottomRight:
        return RectExtension::SetBottomRightAnchor(rect);
    }
}

} // namespace

// Hands back raw pointers to a block that has no corner yet. The caller keeps them in Refs and
// places the block with SetAnchorPosition or PlaceBlock.
DebugController::Block DebugController::MakeBlock(const char* name, float fontSize) {
    engine::GameObject* object = engine::GameObject::Create(name, true);
    auto* button = object->AddComponent<engine::Button>();
    auto* text = object->AddComponent<engine::Text>();
    text->set_wrap(false);
    text->set_fontSize(fontSize);
    return {object->rectTransform(), button, text};
}

// Swaps the side and keeps the row, so two calls lead back to the start: TopLeft gives TopRight,
// which gives TopLeft.
DebugController::AnchorType DebugController::Opposite(AnchorType anchor) {
    switch (anchor) {
    case AnchorType::TopLeft:
        return AnchorType::TopRight;
    case AnchorType::TopRight:
        return AnchorType::TopLeft;
    case AnchorType::BottomLeft:
        return AnchorType::BottomRight;
    case AnchorType::BottomRight:
        return AnchorType::BottomLeft;
    case AnchorType::TopCenter:
    case AnchorType::BottomCenter:
        break;
    }
    return anchor;
}

// An instance that did not become Instance leaves before building anything. Its corners stay null,
// and SetAnchorPosition then moves nothing.
void DebugController::Awake() {
    TakeInstanceIfEmpty(this);
    if (Instance() != this) {
        return;
    }
    _debugCanvas =
        engine::Ref<engine::Canvas>(gameObject()->GetComponentInChildren<engine::Canvas>(true));
    if (engine::Canvas* canvas = _debugCanvas.get()) {
        canvas->set_worldCamera(engine::Camera::main());
    }
    // Without a _debugObject that has a RectTransform there is nothing to hang the corners on, so
    // none is built and blocks are not placed.
    engine::GameObject* root = _debugObject.get();
    engine::RectTransform* rect = root != nullptr ? root->rectTransform() : nullptr;
    if (rect == nullptr) {
        return;
    }
    _debugRect = engine::Ref<engine::RectTransform>(rect);
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta({0.0f, 0.0f});
    RectExtension::SetStretchStretchAnchor(*rect);
    rect->set_pivot({0.5f, 0.5f});
    rect->set_localScale({1.0f, 1.0f, 1.0f});
    // The cast relies on AnchorType running from 0 to CornerCount - 1 without gaps.
    for (int i = 0; i < CornerCount; ++i) {
        BuildCorner(static_cast<AnchorType>(i));
    }
}

void DebugController::BuildCorner(AnchorType anchor) {
    const auto index = static_cast<size_t>(anchor);
    engine::GameObject* object = engine::GameObject::Create(CornerNames[index], true);
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->SetParent(_debugRect.get(), false);
    SetCornerAnchor(anchor, *rect);
    // The pivot lies at the same corner as the anchor. With a zero offset the container touches
    // its screen edge and grows inwards when the fitter resizes it: the top right pivot {1, 1}
    // makes it grow left and down.
    rect->set_pivot(CornerPivots[index]);
    rect->set_anchoredPosition({0.0f, 0.0f});
    auto* layout = object->AddComponent<engine::VerticalLayoutGroup>();
    layout->set_padding({2.0f, 2.0f, 2.0f, 2.0f});
    layout->set_spacing(1.0f);
    layout->set_childAlignment(engine::TextAlignment::TopLeft);
    layout->set_childControlWidth(true);
    layout->set_childControlHeight(true);
    layout->set_childForceExpandWidth(true);
    layout->set_childForceExpandHeight(true);
    auto* fitter = object->AddComponent<engine::ContentSizeFitter>();
    fitter->set_horizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->set_verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* image = object->AddComponent<engine::Image>();
    // The alpha is read only here, so changing _backgroundAlpha after Awake does not recolour a
    // built container.
    image->set_color({0.0f, 0.0f, 0.0f, _backgroundAlpha});
    // The background must not catch taps; the buttons of the blocks take them.
    image->set_raycastTarget(false);
    if (!_displayBackgrounds) {
        image->set_enabled(false);
    }
    // A new container holds no block, so it starts hidden. SetAnchorPosition shows it when the
    // first block arrives.
    object->SetActive(false);
    _corners[index] = {engine::Ref<engine::GameObject>(object),
                       engine::Ref<engine::RectTransform>(rect), engine::Ref<engine::Image>(image)};
}

// A missing GameController counts as a build without debugging, so the overlay is put away in that
// case too. The containers and blocks stay built; only the canvas and the two components are
// switched off.
void DebugController::Start() {
    const GameController* game = GameController::Instance();
    if (game != nullptr && game->Build() == GameController::BuildType::DebugBuild) {
        return;
    }
    if (engine::Canvas* canvas = _debugCanvas.get()) {
        canvas->gameObject()->SetActive(false);
    }
    if (auto* fps = GetComponent<DebugFPS>()) {
        fps->set_enabled(false);
    }
    if (auto* screen = GetComponent<DebugScreen>()) {
        screen->set_enabled(false);
    }
}

// The label is aligned first, so it changes even when the container is null and the block itself
// stays where it was.
void DebugController::SetAnchorPosition(AnchorType aPosition, engine::RectTransform* rect,
                                        engine::Text* text) {
    if (text != nullptr) {
        const bool left = aPosition == AnchorType::TopLeft || aPosition == AnchorType::BottomLeft ||
                          aPosition == AnchorType::BottomCenter;
        text->set_alignment(left ? engine::TextAlignment::TopLeft
                                 : engine::TextAlignment::TopRight);
    }
    SetAnchorPosition(aPosition, rect);
}

void DebugController::PlaceBlock(AnchorType aPosition, engine::RectTransform& rect,
                                 engine::Text* text, bool edgeFirst) {
    // Moving comes first, because the sibling order set below has to apply among the children of
    // the new container.
    SetAnchorPosition(aPosition, &rect, text);
    // The first sibling is the top row of a vertical layout. With edgeFirst true a block in a top
    // corner goes first, while in BottomRight IsTop is false, the two differ and it goes last,
    // which is the row nearest the bottom edge. With edgeFirst false both cases turn round.
    if (IsTop(aPosition) == edgeFirst) {
        rect.SetAsFirstSibling();
    } else {
        rect.SetAsLastSibling();
    }
}

// The index is not range checked, so aPosition must be one of the six enum values. A null block or
// a corner not yet built leaves everything unchanged.
void DebugController::SetAnchorPosition(AnchorType aPosition, engine::RectTransform* rect) {
    const Corner& corner = _corners[static_cast<size_t>(aPosition)];
    engine::GameObject* container = corner.object.get();
    if (container == nullptr || rect == nullptr) {
        return;
    }
    if (!container->activeSelf()) {
        container->SetActive(true);
    }
    // The block must be inside its new container before the loop below counts children; otherwise
    // the container just shown would still be empty and be hidden again. Moving a lone block from
    // TopLeft to TopRight leaves TopLeft with 0 children, so it is hidden, while a corner that
    // still holds another block stays.
    rect->SetParent(corner.rect.get(), false);
    for (const Corner& other : _corners) {
        engine::GameObject* object = other.object.get();
        if (object != nullptr && object->childCount() == 0) {
            object->SetActive(false);
        }
    }
}

// Lists the settings only; the canvas, the root rect and the corners are worked out in Awake.
template <>
void engine::ComponentRegistration<DebugController>::Describe(TypeBuilder<DebugController>& b) {
    b.Field("_displayBackgrounds", &DebugController::_displayBackgrounds)
        .Field("_backgroundAlpha", &DebugController::_backgroundAlpha)
        .Field("_debugObject", &DebugController::_debugObject);
}
DEEPSHOT_REGISTER(DebugController);
