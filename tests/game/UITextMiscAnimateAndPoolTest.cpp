// Floating texts: where DisplayText puts the label, its rise, growth and fade, and its single
// return to the Text pool.
#include "game/presentation/UITextMiscAnimateAndPool.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"
#include "game/presentation/PoolController.h"

#include <string>

namespace {

using AnimationType = UITextMiscAnimateAndPool::AnimationType;
using PoolType = PoolController::PoolType;

// A main camera at the origin and a 400 x 800 canvas; texts go over the world point (1.25, 2.5).
class UITextMiscAnimateAndPoolTest : public EngineFixture {
protected:
    PoolController* pools = nullptr;
    engine::Transform* hud = nullptr;
    engine::GameObject* label = nullptr; // the Text pool's only copy

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Camera::SetTargetSize(100, 200);
        auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 5}]},
            {"name": "Canvas", "rect": true, "sizeDelta": [400, 800], "children": [
                {"name": "HUD", "rect": true, "sizeDelta": [400, 800]}]},
            {"name": "Templates", "children": [
                {"name": "FloatingText", "rect": true, "active": false, "components": [
                    {"type": "Text"}, {"type": "UITextMiscAnimateAndPool"}]}]},
            {"name": "PoolController", "components": [{"type": "PoolController",
                "_uiCanvasRect": "Canvas",
                "_poolDictionary": [{"Type": "Text", "ObjectTemplate": "Templates/FloatingText",
                                     "Amount": 1, "CanGrow": false}]}]}]})"),
                                              "Game.json");
        hud = roots[1]->transform()->Find("HUD");
        pools = PoolController::Instance();
        ASSERT_NE(pools, nullptr);
        label = pools->FindPoolData(PoolType::Text)->PooledObjectList.at(0).get();
    }

    void Display(const std::string& content, AnimationType type) {
        pools->DisplayText(content, 48, {1.0f, 0.5f, 0.0f, 1.0f}, hud, {1.25f, 2.5f}, type);
    }
    engine::RectTransform* Rect() const {
        return static_cast<engine::RectTransform*>(label->transform());
    }
    engine::Text* Label() const { return label->GetComponent<engine::Text>(); }
    engine::Transform* Container() const {
        return pools->FindPoolData(PoolType::Text)->ContainerTransform.get();
    }
    // Where the label over the world point should start: its viewport place on the canvas.
    static engine::Vector2 Start() {
        engine::Vector3 v = engine::Camera::main()->WorldToViewportPoint({1.25f, 2.5f, 0.0f});
        return {v.x * 400.0f - 200.0f, v.y * 800.0f - 400.0f};
    }
};

} // namespace

TEST_F(UITextMiscAnimateAndPoolTest, DisplayTextDressesTheLabelAndPlacesItOverTheWorldPoint) {
    Rect()->set_localScale({3, 3, 3});
    Display("+5", AnimationType::PositionToUp);
    EXPECT_TRUE(label->activeInHierarchy());
    EXPECT_EQ(label->transform()->parent(), hud);
    EXPECT_EQ(Label()->text(), "+5");
    EXPECT_FLOAT_EQ(Label()->fontSize(), 48.0f);
    EXPECT_EQ(Label()->color(), engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(Rect()->localScale(), engine::Vector3(1, 1, 1));
    ASSERT_GT(Start().x, 0.0f); // right of and above the centre
    ASSERT_GT(Start().y, 0.0f);
    EXPECT_NEAR(Rect()->anchoredPosition().x, Start().x, 1e-3);
    EXPECT_NEAR(Rect()->anchoredPosition().y, Start().y, 1e-3);
}

TEST_F(UITextMiscAnimateAndPoolTest, LabelRisesGrowsAndFadesThenReturnsToItsPoolOnTime) {
    struct Case {
        AnimationType type;
        int frames; // at 60 frames a second
        float endX;
        float endY;
    };
    // The random rise goes to an absolute x rolled in [-30, 30]; 0.75 of the way is 15.
    const Case cases[] = {{AnimationType::PositionToUp, 60, Start().x, Start().y + 30.0f},
                          {AnimationType::PositionToRandomUp, 30, 15.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        engine::Random::Script({0.75f});
        Display("+5", c.type);
        Step(c.frames - 1);
        EXPECT_TRUE(label->activeInHierarchy());
        EXPECT_EQ(label->transform()->parent(), hud);
        EXPECT_NEAR(Rect()->anchoredPosition().x, c.endX, 0.25f);
        EXPECT_NEAR(Rect()->anchoredPosition().y, c.endY, 0.25f);
        EXPECT_NEAR(Rect()->localScale().x, 1.1f, 1e-3);
        EXPECT_NEAR(Label()->color().a, 0.0f, 0.01f);
        Step(1);
        EXPECT_FALSE(label->activeSelf());
        EXPECT_EQ(label->transform()->parent(), Container());
        EXPECT_NEAR(Rect()->localScale().x, 1.1f, 1e-6);
        EXPECT_NEAR(Label()->color().a, 0.0f, 1e-6);
        engine::Random::ClearScript();
    }
}

TEST_F(UITextMiscAnimateAndPoolTest, ReturnAllMidRiseStopsTheTaskSoAReusedLabelIsLeftAlone) {
    Display("first", AnimationType::PositionToUp);
    Step(30);
    pools->ReturnAllPooledObjects(PoolType::Text);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(label->transform()->parent(), Container());

    Display("second", AnimationType::PositionToUp);
    Step(15);
    // Only the second fade moves the alpha: a quarter into its out-quad curve, (1 - 0.25)^2
    // is left. The first fade, had it played on, would have dragged it well below.
    EXPECT_TRUE(label->activeInHierarchy());
    EXPECT_NEAR(Label()->color().a, 0.75f * 0.75f, 1e-3);
    Step(15);
    // The first rise would have ended, and returned the label, by now.
    EXPECT_TRUE(label->activeInHierarchy());
    EXPECT_EQ(label->transform()->parent(), hud);
    Step(30);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(Container()->childCount(), 1);
}

TEST_F(UITextMiscAnimateAndPoolTest, EmptyTextPoolThatMayNotGrowShowsNothing) {
    Display("first", AnimationType::PositionToUp);
    Display("second", AnimationType::PositionToRandomUp);
    EXPECT_EQ(Label()->text(), "first");
    EXPECT_EQ(pools->FindPoolData(PoolType::Text)->PooledObjectList.size(), 1u);
    EXPECT_EQ(hud->childCount(), 1);
}
