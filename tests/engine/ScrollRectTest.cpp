// ScrollRect: the content follows a drag on the enabled axes, glides on after release slower
// and slower, stops at the viewport's edges (Clamped) or springs back into them (Elastic), and
// reports its normalized position.
#include "engine/ui/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "fixtures/EngineFixture.h"

#include <cmath>
#include <vector>

namespace {

using engine::GameObject;
using engine::InputScript;
using engine::RectTransform;
using engine::ScrollRect;
using engine::TouchPhase;
using engine::Vector2;

class ScrollRectTest : public EngineFixture {
protected:
    // A 200 x 200 viewport at the screen's top-left holding 400 x 1000 content whose top-left
    // corner starts at the viewport's.
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        GameObject* view = GameObject::Create("View", true);
        auto* vr = static_cast<RectTransform*>(view->transform());
        vr->SetParent(canvas->transform(), false);
        vr->set_sizeDelta({200, 200});
        vr->set_position({100, 860, 0});
        view->AddComponent<engine::Image>();
        GameObject* content = GameObject::Create("Content", true);
        _content = static_cast<RectTransform*>(content->transform());
        _content->SetParent(vr, false);
        _content->set_anchorMin({0, 1});
        _content->set_anchorMax({0, 1});
        _content->set_pivot({0, 1});
        _content->set_sizeDelta({400, 1000});
        _content->set_anchoredPosition({0, 0});
        _scroll = view->AddComponent<ScrollRect>();
        _scroll->set_content(_content);
        Step();
    }
    // A finger pressed at from, moved by step each frame for frames frames, then lifted there.
    static void Fling(Vector2 from, Vector2 step, int frames) {
        InputScript::Touch(0, TouchPhase::Began, from);
        Step();
        Vector2 p = from;
        for (int i = 0; i < frames; ++i) {
            p = p + step;
            InputScript::Touch(0, TouchPhase::Moved, p);
            Step();
        }
        InputScript::Touch(0, TouchPhase::Ended, p);
        Step();
    }
    Vector2 position() const { return _content->anchoredPosition(); }

    RectTransform* _content = nullptr;
    ScrollRect* _scroll = nullptr;
};

} // namespace

TEST_F(ScrollRectTest, TheContentFollowsTheFingerOnTheEnabledAxesOnly) {
    struct Case {
        const char* name;
        bool horizontal, vertical;
        Vector2 expected;
    };
    // The finger goes 30 px left and 50 px up past the threshold point: the content with it.
    const Case cases[] = {
        {"both", true, true, {-30, 50}},
        {"vertical", false, true, {0, 50}},
        {"horizontal", true, false, {-30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _content->set_anchoredPosition({0, 0});
        _scroll->set_horizontal(c.horizontal);
        _scroll->set_vertical(c.vertical);
        _scroll->set_inertia(false);
        InputScript::Touch(0, TouchPhase::Began, {150, 150});
        Step();
        InputScript::Touch(0, TouchPhase::Moved, {150, 130}); // starts the drag here
        Step();
        InputScript::Touch(0, TouchPhase::Moved, {120, 80});
        Step();
        EXPECT_TRUE(_scroll->isDragging());
        EXPECT_NEAR(position().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(position().y, c.expected.y, 1e-3f);
        InputScript::Touch(0, TouchPhase::Ended, {120, 80});
        Step(3);
        EXPECT_FALSE(_scroll->isDragging());
        EXPECT_NEAR(position().y, c.expected.y, 1e-3f); // no inertia: it stays
    }
}

TEST_F(ScrollRectTest, AfterReleaseTheContentGlidesSlowerEachFrameAndStopsAtTheClampedEdge) {
    _scroll->set_horizontal(false);
    _scroll->set_movementType(ScrollRect::MovementType::Clamped);
    std::vector<Vector2> reported;
    _scroll->onValueChanged().AddListener([&reported](Vector2 v) { reported.push_back(v); });

    Fling({100, 190}, {0, -15}, 8);
    float released = position().y;
    float speed = _scroll->velocity().y;
    ASSERT_GT(speed, 100.0f);
    float last = released;
    float lastStep = 1e9f;
    for (int i = 0; i < 30; ++i) {
        Step();
        float stepped = position().y - last;
        EXPECT_GT(stepped, 0.0f) << "frame " << i;
        EXPECT_LT(stepped, lastStep) << "frame " << i;
        last = position().y;
        lastStep = stepped;
    }
    EXPECT_LT(_scroll->velocity().y, speed);

    // Flung hard toward the end, the content stops with its bottom on the viewport's bottom.
    for (int i = 0; i < 3; ++i) {
        Fling({100, 190}, {0, -40}, 4);
    }
    Step(600);
    EXPECT_NEAR(position().y, 800.0f, 1e-3f);
    EXPECT_EQ(_scroll->velocity().y, 0.0f);
    EXPECT_NEAR(_scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.0f, 1e-5f);
    size_t events = reported.size();
    Step(5);
    EXPECT_EQ(reported.size(), events); // nothing moves, nothing is reported
}

TEST_F(ScrollRectTest, ElasticContentPulledPastAnEdgeLagsTheFingerAndSpringsBack) {
    _scroll->set_horizontal(false);
    ASSERT_EQ(_scroll->movementType(), ScrollRect::MovementType::Elastic);
    EXPECT_NEAR(_scroll->verticalNormalizedPosition(), 1.0f, 1e-5f); // the top shows

    InputScript::Touch(0, TouchPhase::Began, {100, 20});
    Step();
    InputScript::Touch(0, TouchPhase::Moved, {100, 40});
    Step();
    InputScript::Touch(0, TouchPhase::Moved, {100, 140}); // 100 px down past the top
    Step();
    float pulled = position().y;
    EXPECT_LT(pulled, -20.0f);
    EXPECT_GT(pulled, -100.0f);
    InputScript::Touch(0, TouchPhase::Ended, {100, 140});
    Step();
    StepSeconds(2.0);
    EXPECT_NEAR(position().y, 0.0f, 0.5f);
    EXPECT_EQ(_scroll->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, NormalizedPositionPlacesTheContentBetweenItsEdges) {
    struct Case {
        Vector2 normalized;
        Vector2 anchored; // content's hidden part is 200 wide and 800 tall
    };
    const Case cases[] = {{{0, 1}, {0, 0}}, {{1, 0}, {-200, 800}}, {{0.5f, 0.25f}, {-100, 600}}};
    for (const Case& c : cases) {
        _scroll->set_normalizedPosition(c.normalized);
        EXPECT_NEAR(position().x, c.anchored.x, 1e-3f);
        EXPECT_NEAR(position().y, c.anchored.y, 1e-3f);
        EXPECT_NEAR(_scroll->normalizedPosition().x, c.normalized.x, 1e-5f);
        EXPECT_NEAR(_scroll->normalizedPosition().y, c.normalized.y, 1e-5f);
    }
}
