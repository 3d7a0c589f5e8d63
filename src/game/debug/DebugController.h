// The debug overlay's frame: six corner containers on its own canvas (top left, centre and right,
// bottom left, centre and right) that hold the readout and the message list, each container
// shown only while it holds a block. The overlay shows in debug builds only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

#include <array>
#include <cstdint>

class DebugController : public engine::Component, public Singleton<DebugController> {
    DEEPSHOT_REFLECT(DebugController);

public:
    enum class AnchorType : int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomCenter = 4,
        BottomRight = 5
    };
    static constexpr int CornerCount = 6;

    // Takes Instance when empty; lays the root over the canvas and builds the six containers.
    void Awake() override;
    // Outside debug builds the overlay's canvas is put away and its blocks stop.
    void Start() override;

    // Puts a block into the container of aPosition, aligns its text to that side and puts away
    // every container left empty. The form without a label leaves the text alone.
    void SetAnchorPosition(AnchorType aPosition, engine::RectTransform* rect, engine::Text* text);
    void SetAnchorPosition(AnchorType aPosition, engine::RectTransform* rect);
    // SetAnchorPosition, then the block goes first in its corner when at the top (or, with
    // edgeFirst false, when at the bottom), so that blocks sharing a corner keep their order.
    void PlaceBlock(AnchorType aPosition, engine::RectTransform& rect, engine::Text* text,
                    bool edgeFirst);

    // A block of the overlay: an object of its own holding a label, and the button a tap on it
    // presses (each block moves itself to the opposite corner).
    struct Block {
        engine::RectTransform* rect;
        engine::Button* button;
        engine::Text* text;
    };
    static Block MakeBlock(const char* name, float fontSize);

    // A tap's move: left and right swap, the centre corners stay.
    static AnchorType Opposite(AnchorType anchor);
    static bool IsTop(AnchorType anchor) { return static_cast<int32_t>(anchor) < 3; }
    // The container of a corner; null before Awake.
    engine::GameObject* Container(AnchorType anchor) const {
        return _corners[static_cast<size_t>(anchor)].object.get();
    }

private:
    // One corner container (the rules' _topLeftObject, _topLeftRect, _topLeftImage and so on).
    struct Corner {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Image> image;
    };
    void BuildCorner(AnchorType anchor);

    bool _displayBackgrounds = true;
    float _backgroundAlpha = 0.35f;
    engine::Ref<engine::GameObject> _debugObject;
    engine::Ref<engine::RectTransform> _debugRect;
    engine::Ref<engine::Canvas> _debugCanvas;
    std::array<Corner, CornerCount> _corners;
};

DEEPSHOT_ENUM_NAMES(DebugController::AnchorType, {DebugController::AnchorType::TopLeft, "TopLeft"},
                    {DebugController::AnchorType::TopCenter, "TopCenter"},
                    {DebugController::AnchorType::TopRight, "TopRight"},
                    {DebugController::AnchorType::BottomLeft, "BottomLeft"},
                    {DebugController::AnchorType::BottomCenter, "BottomCenter"},
                    {DebugController::AnchorType::BottomRight, "BottomRight"});
