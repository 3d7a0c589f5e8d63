// Canvas layout over the screen and the scaler's factor, as scene files and screens set them.
#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasScaler.h"
#include "fixtures/EngineFixture.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::GameObject;
using engine::RectTransform;

class CanvasTest : public EngineFixture {
protected:
    // Scaler and canvas share one object, and nothing here links them by hand; the tests rely on
    // the canvas finding the scaler there.
    void SetUp() override {
        EngineFixture::SetUp();
        _canvasObject = GameObject::Create("Canvas", true);
        _scaler = _canvasObject->AddComponent<CanvasScaler>();
        _canvas = _canvasObject->AddComponent<Canvas>();
    }
    RectTransform* CanvasRect() const {
        // The cast holds because SetUp creates the object with a RectTransform.
        return static_cast<RectTransform*>(_canvasObject->transform());
    }

    GameObject* _canvasObject = nullptr;
    CanvasScaler* _scaler = nullptr;
    Canvas* _canvas = nullptr;
};

} // namespace

TEST_F(CanvasTest, ScaleFactorFollowsTheScreenAgainstThePortraitReference) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // The width and height ratios against 540x960 are blended as powers, not averaged: 1080x2340
    // has ratios 2 and 2.4375, and match 0.5 gives the square root of their product, 2.20794.
    // Match 0 takes the width ratio alone and match 1 the height ratio. In the last row the ratios
    // 2 and 0.5 cancel out to 1, where a plain average would give 1.25.
    const Case cases[] = {
        {540, 960, 0.5f, 1.0f},   {1080, 2340, 0.5f, 2.20794f}, {768, 1024, 0.5f, 1.23168f},
        {1080, 2340, 0.0f, 2.0f}, {1080, 2340, 1.0f, 2.4375f},  {1080, 480, 0.5f, 1.0f},
    };
    GameObject* fill = GameObject::Create("Fill", true);
    auto* fillRect = static_cast<RectTransform*>(fill->transform());
    fillRect->SetParent(CanvasRect(), false);
    fillRect->set_anchorMin({0, 0});
    fillRect->set_anchorMax({1, 1});
    fillRect->set_sizeDelta({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        _scaler->set_matchWidthOrHeight(c.match);
        _canvas->UpdateLayout(c.width, c.height);
        EXPECT_NEAR(_canvas->scaleFactor(), c.scale, 1e-4f);
        // The scaler's own calculation has to agree with the factor the canvas took over.
        EXPECT_NEAR(_scaler->ScaleFactorFor(c.width, c.height), c.scale, 1e-4f);
        engine::Vector2 size = CanvasRect()->size();
        // The canvas measures itself in scaled units: 1080x2340 at 2.20794 is about 489 by 1060
        // units, which the scale turns back into the full screen.
        EXPECT_NEAR(size.x, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(size.y, c.height / c.scale, 1e-2f);
        // A stretched child spans the screen exactly, in pixels from the bottom-left corner.
        engine::Rect r = fillRect->rect();
        // The rect is in the child's own units, so its corners go through TransformPoint, which
        // brings in the canvas scale, before they are compared with pixels.
        engine::Vector3 low = fillRect->TransformPoint({r.x, r.y, 0});
        engine::Vector3 high = fillRect->TransformPoint({r.x + r.width, r.y + r.height, 0});
        EXPECT_NEAR(low.x, 0.0f, 1e-2f);
        EXPECT_NEAR(low.y, 0.0f, 1e-2f);
        EXPECT_NEAR(high.x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(high.y, static_cast<float>(c.height), 1e-2f);
    }
}

TEST_F(CanvasTest, ScalerChangesReachTheCanvasAtOnce) {
    // No display is open: the default portrait screen of 540x960 applies.
    EXPECT_FLOAT_EQ(_canvas->scaleFactor(), 1.0f);
    // Halving the reference doubles both ratios, 540 / 270 and 960 / 480. No UpdateLayout follows,
    // so the setter itself has to bring the canvas up to date.
    _scaler->set_referenceResolution({270, 480});
    EXPECT_FLOAT_EQ(_canvas->scaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(CanvasRect()->size().x, 270.0f);
    _scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    _scaler->set_scaleFactor(3.0f);
    EXPECT_FLOAT_EQ(_canvas->scaleFactor(), 3.0f);
    // 960 pixels at factor 3 leave 320 units of height; the reference resolution no longer counts
    // in this mode.
    EXPECT_FLOAT_EQ(CanvasRect()->size().y, 320.0f);
    _scaler->set_enabled(false);
    // With the scaler disabled the canvas has to fall back to one unit per pixel, though the
    // scaler still holds a factor of 3.
    _canvas->UpdateLayout(540, 960);
    EXPECT_FLOAT_EQ(_canvas->scaleFactor(), 1.0f);
}

TEST_F(CanvasTest, SceneFilesSetCanvasAndScalerFields) {
    // The canvas hangs below an object without a rect, so its layout cannot lean on a parent's
    // size.
    auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
        {"name": "Holder", "children": [
            {"name": "UI", "rect": true, "components": [
                {"type": "Canvas", "sortingOrder": 3},
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                 "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}]}]}]})"),
                                          "test.json");
    auto* canvas = roots[0]->transform()->Find("UI")->gameObject()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    // Laid out at creation, under a plain parent, before any frame is drawn.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // Both ratios are one half, 540 / 1080 and 960 / 1920, so 540 pixels make 1080 units.
    EXPECT_FLOAT_EQ(canvas->rectTransform()->size().x, 1080.0f);
    // The position is in pixels, not units: the middle of the 540 wide screen.
    EXPECT_FLOAT_EQ(canvas->transform()->position().x, 270.0f);
}
