// Pivot changes that keep a UI rectangle's corners in place, and the anchor presets.
#include "game/util/RectExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "fixtures/EngineFixture.h"

#include <array>
#include <string>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// The tests compare world corners before and after a change, because a pivot move alters the local
// numbers even when the rectangle stays where it is.
class RectExtensionTest : public EngineFixture {
protected:
    static RectTransform* MakeRect(const std::string& name, RectTransform* parent = nullptr) {
        // The unchecked cast relies on the second argument of Create, which asks for an object
        // with a RectTransform.
        auto* rect = static_cast<RectTransform*>(GameObject::Create(name, true)->transform());
        if (parent != nullptr) {
            rect->SetParent(parent, false);
        }
        return rect;
    }
    // World corners: bottom-left, bottom-right, top-right, top-left.
    static std::array<Vector3, 4> Corners(const RectTransform& rect) {
        // The local rectangle is measured from the pivot, so its x and y differ after a pivot
        // change. Only the transformed points can be compared.
        engine::Rect r = rect.rect();
        return {rect.TransformPoint({r.x, r.y, 0}), rect.TransformPoint({r.x + r.width, r.y, 0}),
                rect.TransformPoint({r.x + r.width, r.y + r.height, 0}),
                rect.TransformPoint({r.x, r.y + r.height, 0})};
    }
    // Allows a thousandth of a unit for rounding in the scale and rotation steps. Rotation here is
    // about z alone, so z is not compared.
    static void ExpectSameCorners(const std::array<Vector3, 4>& a,
                                  const std::array<Vector3, 4>& b) {
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(a[i].x, b[i].x, 1e-3f);
            EXPECT_NEAR(a[i].y, b[i].y, 1e-3f);
        }
    }
};

} // namespace

TEST_F(RectExtensionTest, SetPivotShiftsTheLocalPositionByTheSizeOfTheMove) {
    RectTransform* canvas = MakeRect("Canvas");
    canvas->set_rootSize({540, 960});
    RectTransform* rect = MakeRect("Panel", canvas);
    rect->set_sizeDelta({100, 50});
    rect->set_anchoredPosition({10, 20});
    // Position and corners must be read before the call, which changes the rectangle in place.
    Vector3 before = rect->localPosition();
    auto corners = Corners(*rect);

    RectExtension::SetPivot(*rect, {0, 0});

    EXPECT_EQ(rect->pivot(), Vector2(0, 0));
    // The pivot goes from the centre to the bottom-left corner, half of the 100 by 50 size, so the
    // local position drops by 50 and 25.
    EXPECT_EQ(rect->localPosition(), before - Vector3(50, 25, 0));
    ExpectSameCorners(Corners(*rect), corners);
}

// The shift of the position must account for the rectangle's real size, its scale and its own
// rotation. In the scaled case the pivot moves by (0.5, -0.25) on 120 by 80 with scale (2, 0.5), a
// shift of (120, -10).
TEST_F(RectExtensionTest, SetPivotKeepsTheCornersWhenScaledRotatedOrStretched) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, sizeDelta;
        Vector3 scale;
        float angle, parentAngle;
        Vector2 from, to;
    };
    const Case cases[] = {
        {"scaled",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {120, 80},
         {2, 0.5f, 1},
         0,
         0,
         {0.5f, 0.5f},
         {1, 0.25f}},
        {"rotated", {0, 1}, {0, 1}, {100, 50}, {1, 1, 1}, 30, 0, {0.5f, 0.5f}, {1, 1}},
        {"scaled and rotated",
         {1, 0},
         {1, 0},
         {64, 32},
         {1.5f, 3, 1},
         -75,
         0,
         {0, 0},
         {0.7f, 0.2f}},
        {"under a rotated parent",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {1, 1, 1},
         20,
         45,
         {0.5f, 0.5f},
         {0, 1}},
        {"stretched", {0, 0}, {1, 1}, {-20, -10}, {1, 1, 1}, 0, 0, {0.5f, 0.5f}, {0.2f, 0.9f}},
        {"top stretch", {0, 1}, {1, 1}, {-40, 90}, {1, 1, 1}, 0, 0, {0.5f, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* canvas = MakeRect("Canvas");
        canvas->set_rootSize({400, 300});
        // The rotation of the parent must not enter the shift, because the local position is
        // already expressed in the parent's space.
        canvas->set_localEulerAngles({0, 0, c.parentAngle});
        RectTransform* rect = MakeRect("Panel", canvas);
        rect->set_anchorMin(c.anchorMin);
        rect->set_anchorMax(c.anchorMax);
        rect->set_pivot(c.from);
        // On a stretched axis the size delta is added to the parent's size. The stretched case is
        // therefore 400 - 20 by 300 - 10, or 380 by 290, and a shift computed from the delta alone
        // would move the corners.
        rect->set_sizeDelta(c.sizeDelta);
        rect->set_anchoredPosition({13, -7});
        rect->set_localScale(c.scale);
        rect->set_localEulerAngles({0, 0, c.angle});
        auto corners = Corners(*rect);

        RectExtension::SetPivot(*rect, c.to);

        EXPECT_EQ(rect->pivot(), c.to);
        ExpectSameCorners(Corners(*rect), corners);
    }
}

// A preset writes the two anchors and leaves the other numbers as they are. It does not adjust
// position or size to hold the rectangle in place.
TEST_F(RectExtensionTest, AnchorPresetsSetOnlyTheAnchors) {
    struct Case {
        const char* name;
        void (*preset)(RectTransform&);
        Vector2 min, max;
    };
    // Equal min and max on an axis pin the rectangle to one point there, while 0 to 1 stretches
    // it. TopStretch, (0, 1) to (1, 1), spans the full width along the top edge.
    const Case cases[] = {
        {"TopLeft", RectExtension::SetTopLeftAnchor, {0, 1}, {0, 1}},
        {"TopCenter", RectExtension::SetTopCenterAnchor, {0.5f, 1}, {0.5f, 1}},
        {"TopRight", RectExtension::SetTopRightAnchor, {1, 1}, {1, 1}},
        {"TopStretch", RectExtension::SetTopStretchAnchor, {0, 1}, {1, 1}},
        {"MiddleLeft", RectExtension::SetMiddleLeftAnchor, {0, 0.5f}, {0, 0.5f}},
        {"MiddleCenter", RectExtension::SetMiddleCenterAnchor, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"MiddleRight", RectExtension::SetMiddleRightAnchor, {1, 0.5f}, {1, 0.5f}},
        {"MiddleStretch", RectExtension::SetMiddleStretchAnchor, {0, 0.5f}, {1, 0.5f}},
        {"BottomLeft", RectExtension::SetBottomLeftAnchor, {0, 0}, {0, 0}},
        {"BottomCenter", RectExtension::SetBottomCenterAnchor, {0.5f, 0}, {0.5f, 0}},
        {"BottomRight", RectExtension::SetBottomRightAnchor, {1, 0}, {1, 0}},
        {"BottomStretch", RectExtension::SetBottomStretchAnchor, {0, 0}, {1, 0}},
        {"StretchLeft", RectExtension::SetStretchLeftAnchor, {0, 0}, {0, 1}},
        {"StretchCenter", RectExtension::SetStretchCenterAnchor, {0.5f, 0}, {0.5f, 1}},
        {"StretchRight", RectExtension::SetStretchRightAnchor, {1, 0}, {1, 1}},
        {"StretchStretch", RectExtension::SetStretchStretchAnchor, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect(c.name);
        // None of these anchor values occurs in a preset, so a component that a preset failed to
        // write would show up.
        rect->set_anchorMin({0.2f, 0.3f});
        rect->set_anchorMax({0.4f, 0.6f});
        rect->set_pivot({0.3f, 0.7f});
        rect->set_anchoredPosition({12, -8});
        rect->set_sizeDelta({90, 40});

        c.preset(*rect);

        EXPECT_EQ(rect->anchorMin(), c.min);
        EXPECT_EQ(rect->anchorMax(), c.max);
        EXPECT_EQ(rect->pivot(), Vector2(0.3f, 0.7f));
        EXPECT_EQ(rect->anchoredPosition(), Vector2(12, -8));
        EXPECT_EQ(rect->sizeDelta(), Vector2(90, 40));
    }
}
