// The tween animator components, every kind through the same table: start (once), the cycle and
// its loop, stop and the jump back to the source value, a single cycle, real time at time scale
// 0, and a target destroyed mid-cycle; then the two default timings the menus rely on.
#include "game/presentation/TweenAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneFile.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Values = std::vector<float>;

// Runs a table of animator kinds through the same life-cycle tests in real engine frames. Cases()
// gives a row's components, its timings and a probe that reads the animated value as a list of
// floats, so one comparison serves scales, colours, positions and sprites. Build() makes a scene
// for a row and notes the source value, Start() begins the animation and notes the clock, and At()
// runs frames to a moment counted from there. The calls must come in that order, since At()
// depends on the noted start and the comparisons on the noted source.
Values Of(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}
// Alpha is part of the value, so a fade that leaves red, green and blue alone still counts as a
// change.
Values Of(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The cast is unchecked: the object must have been built with "rect" set, as Target is.
engine::RectTransform* Rect(engine::GameObject* o) {
    return static_cast<engine::RectTransform*>(o->transform());
}

// One row of the table. The times belong to the settings in fields, so changing a duration or a
// delay there means working out cycleSeconds, peakAt and restAt again.
struct Case {
    const char* kind;
    // Components beside the animator, and the animator's own fields.
    Json siblings;
    // These are merged with a test's overrides in Build(), where an override wins over the row.
    Json fields;
    // The animated value of the target object.
    std::function<Values(engine::GameObject*)> probe;
    float cycleSeconds; // from one cycle's start to the next
    float peakAt;       // seconds into a cycle where the value is far from the source
    // Seconds into the first cycle where it rests at the source again; none: it never rests
    // there (a turn, a walk that ends elsewhere).
    std::optional<float> restAt;
};

Values Scale(engine::GameObject* o) {
    return Of(o->transform()->localScale());
}
Values ImageColor(engine::GameObject* o) {
    return Of(o->GetComponent<engine::Image>()->color());
}
Values TextColor(engine::GameObject* o) {
    return Of(o->GetComponent<engine::Text>()->color());
}

// Colour, alpha and sprite kinds need a component on the same object to act on; the probes fetch
// it without a null check.
const Json ImageOnly = Json::array({{{"type", "Image"}}});
const Json TextOnly = Json::array({{{"type", "Text"}, {"text", "tap"}}});

// Builds the rows afresh on each call, so a test may take its own copy.
std::vector<Case> Cases() {
    // A cycle of the walk lasts 0.3 + 0.2 + 0.4 + 0.4 = 1.3 s. P1 is reached at 0.5 s and P2, the
    // farthest at x 30, at 0.9 s, which is the row's peakAt. The walk ends on P3 at x 12, not at
    // the source, so its rows have no restAt.
    const Json walk =
        Json::array({{{"Position", "Points/P1"}, {"DelayUntilStart", 0.3}, {"Duration", 0.2}},
                     {{"Position", "Points/P2"}, {"Duration", 0.4}},
                     {{"Position", "Points/P3"}, {"Duration", 0.4}}});
    return {
        // Defaults: out to 1.04 and back in 0.8 s, 1 s of rest.
        {"UIRectScaleAnimator", Json::array(), Json::object(), Scale, 1.8f, 0.4f, 1.3f},
        {"TransformScaleAnimator",
         Json::array(),
         {{"_animationScale", {2, 3}}},
         Scale,
         1.8f,
         0.4f,
         1.3f},
        {"UIRectPunchScaleAnimator",
         Json::array(),
         {{"_animationPunchScale", {0.5, 0.5, 0.5}}, {"_nextAnimationDelay", 0.5}},
         Scale,
         0.95f,
         0.05f,
         0.7f},
        {"TransformPunchScaleAnimator",
         Json::array(),
         {{"_animationPunchScale", {0.5, 0.5, 0.5}}, {"_nextAnimationDelay", 0.5}},
         Scale,
         0.95f,
         0.05f,
         0.7f},
        // Defaults: 4 steps of 0.2 s, 0.05 s, 0.8 s of rest.
        {"UIRectDoubleScaleAnimator", Json::array(), Json::object(), Scale, 1.65f, 0.6f, 1.2f},
        {"UIRectRotationAnimator", Json::array(), Json::object(),
         [](engine::GameObject* o) { return Of(o->transform()->eulerAngles()); }, 1.8f, 0.4f, 1.3f},
        {"UIRectFullRotationAnimator",
         Json::array(),
         {{"_duration", 1.0}},
         [](engine::GameObject* o) {
             // A whole turn looks like none: the value is the pose within one turn.
             float z = std::fmod(o->transform()->eulerAngles().z, 360.0f);
             // The sign is dropped so the direction of the turn does not matter, and anything
             // within half a degree of a full turn reads as 0: 359.8 gives 0, while -180 gives
             // 180.
             return Values{std::fabs(z) > 359.5f ? 0.0f : std::fabs(z)};
         },
         1.0f,
         0.5f,
         std::nullopt},
        {"UIRectSizeDeltaAnimator",
         Json::array(),
         {{"_animationSizeDelta", {80, 10}}},
         [](engine::GameObject* o) {
             // Build() gives Target a size of 40 by 40, so on the way to 80 by 10 one side grows
             // while the other shrinks.
             engine::Vector2 s = Rect(o)->sizeDelta();
             return Values{s.x, s.y};
         },
         1.8f,
         0.4f,
         1.3f},
        {"UIImageColorAnimator", ImageOnly, Json::object(), ImageColor, 1.8f, 0.4f, 1.3f},
        {"UIImageSpriteAnimator",
         ImageOnly,
         {{"_animationSprite", "RateStar"}},
         [](engine::GameObject* o) {
             // A sprite has no distance to measure, so it is turned into 1 for the animated sprite
             // and 0 for anything else, which Near() can compare like the other values.
             const auto& sprite = o->GetComponent<engine::Image>()->sprite();
             return Values{sprite == engine::SpriteLibrary::Get("RateStar") ? 1.0f : 0.0f};
         },
         1.8f,
         0.6f,
         1.3f},
        {"UITextAlphaAnimator", TextOnly, Json::object(), TextColor, 1.8f, 0.4f, 1.3f},
        {"UITextColorAnimator", TextOnly, Json::object(), TextColor, 1.8f, 0.4f, 1.3f},
        {"TransformWorldPositionAnimator",
         Json::array(),
         {{"_transformWorldPositionAnimatorDataArray", walk}},
         [](engine::GameObject* o) { return Of(o->transform()->position()); },
         1.3f,
         0.9f,
         std::nullopt},
        {"UIRectAnchoredPositionAnimator",
         ImageOnly,
         {{"_uiRectAnchoredPositionAnimatorDataArray", walk}},
         [](engine::GameObject* o) {
             // The same walk serves this kind and the world position kind because the waypoints
             // carry their x both as position and as anchoredPosition.
             engine::Vector2 p = Rect(o)->anchoredPosition();
             return Values{p.x, p.y};
         },
         1.3f,
         0.9f,
         std::nullopt},
    };
}

// Compares component by component: one component beyond the tolerance is enough to differ, and
// lists of different length are never near.
bool Near(const Values& a, const Values& b, float tolerance = 1e-3f) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i] - b[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

// Puts the values in failure messages, where a bare true or false would not tell how far off they
// were.
std::string Show(const Values& v) {
    std::string out;
    for (float x : v) {
        out += std::to_string(x) + " ";
    }
    return out;
}

// Holds the scene of the row being tested. The tests loop over the rows inside one test body, so
// SetUp runs once for all of them and Build() has to renew the object, the animator and the source
// for each row.
class TweenAnimatorTest : public EngineFixture {
protected:
    // The animated object "Target" and three waypoints; the animator's settings over fields.
    void Build(const Case& c, Json overrides = Json::object()) {
        // The row before may have been left animating, and the checks on task and tween counts
        // need a fresh start.
        engine::Loop::Reset();
        Json fields = c.fields;
        // Overrides go in after the row's own fields so that they win, and the type is written
        // last so that neither can replace it.
        fields.update(overrides);
        fields["type"] = c.kind;
        Json components = c.siblings;
        components.push_back(fields);
        auto point = [](const char* name, float x) {
            return Json{{"name", name},
                        {"rect", true},
                        {"position", {x, 0, 0}},
                        {"anchoredPosition", {x, 0}}};
        };
        Json target = {{"name", "Target"},
                       {"rect", true},
                       {"sizeDelta", {40, 40}},
                       {"components", components}};
        engine::SceneFile::Build(
            {{"objects",
              {target,
               {{"name", "Points"},
                {"children", {point("P1", 0), point("P2", 30), point("P3", 12)}}}}}},
            "TweenAnimatorTest");
        // The scene runs one frame before the source is read. With _animateOnStart set the
        // animation is already under way by then, so the source is not a rest value in that case.
        Step();
        object = engine::ObjectStore::Find("Target");
        animator = object->GetComponent<TweenAnimator>();
        ASSERT_NE(animator, nullptr) << c.kind;
        source = c.probe(object);
    }
    // Starts it and notes the moment: At() counts from here.
    void Start() {
        animator->StartAnimation();
        // Real time is used because it keeps counting at time scale 0, where one of the tests
        // runs.
        started = engine::Time::realtimeAsDouble();
    }
    // Runs frames until `seconds` after Start().
    void At(double seconds) {
        // Moments are absolute from Start(), so calls do not add up: At(0.4) followed by At(1.3)
        // runs about 0.9 s more. A moment already past runs no frames.
        double left = started + seconds - engine::Time::realtimeAsDouble();
        if (left > 0.0) {
            StepSeconds(left);
        }
    }
    Values Now(const Case& c) const { return c.probe(object); }

    // The pointer is dead once the object is destroyed; the destroy test reads only the scheduler
    // and tween counts after that.
    engine::GameObject* object = nullptr;
    TweenAnimator* animator = nullptr;
    Values source;
    double started = 0.0;
};

TEST_F(TweenAnimatorTest, EachKindStartsOnceCyclesAndLoops) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.kind);
        Build(c);
        // Counted after Build() so that tasks belonging to the scene itself do not matter, only
        // the difference the animator makes.
        const size_t tasks = engine::TaskScheduler::Count();
        animator->StopAnimation(); // never started: nothing happens
        EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
        Start();
        animator->StartAnimation();
        // Two starts add a single task: the second call, made while animating, must not begin a
        // parallel cycle.
        EXPECT_EQ(engine::TaskScheduler::Count(), tasks + 1);
        EXPECT_TRUE(animator->Animating());
        At(c.peakAt);
        EXPECT_FALSE(Near(Now(c), source)) << Show(Now(c));
        if (c.restAt) {
            At(*c.restAt);
            EXPECT_TRUE(Near(Now(c), source)) << Show(Now(c));
        }
        // The same point one cycle later: for a 1.8 s cycle with its peak at 0.4 s this is 2.2 s.
        At(c.cycleSeconds + c.peakAt);
        EXPECT_FALSE(Near(Now(c), source)) << "no second cycle: " << Show(Now(c));
        EXPECT_TRUE(animator->Animating());
    }
}

TEST_F(TweenAnimatorTest, EachKindStopsAtItsSourceValueAndAgainOnASecondStop) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.kind);
        Build(c);
        Start();
        At(c.peakAt);
        animator->StopAnimation();
        // The value is read after two frames rather than straight after the stop, so the jump back
        // has frames to take effect.
        Step(2);
        EXPECT_FALSE(animator->Animating());
        EXPECT_TRUE(Near(Now(c), source)) << Show(Now(c));
        // It stays put, and a stop when idle jumps back again.
        At(c.cycleSeconds + c.peakAt);
        EXPECT_TRUE(Near(Now(c), source)) << Show(Now(c));
        EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
        animator->StopAnimation();
        Step(2);
        EXPECT_TRUE(Near(Now(c), source));
        // And it can start over.
        Start();
        // Start() noted a new moment, so this counts from the restart. From the first start the
        // moment would be long past and no frame would run.
        At(c.peakAt);
        EXPECT_FALSE(Near(Now(c), source)) << Show(Now(c));
    }
}

TEST_F(TweenAnimatorTest, EachKindWithoutRepeatPlaysOneCycleAndEndsAtItsSourceValue) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.kind);
        Build(c, {{"_repeat", false}});
        Start();
        At(c.peakAt);
        EXPECT_FALSE(Near(Now(c), source));
        // Two frames at 60 per second are allowed for the end to be noticed. The walks must be
        // back at the source too, although their last waypoint is elsewhere.
        At(c.cycleSeconds + 2.0 / 60.0);
        EXPECT_FALSE(animator->Animating());
        EXPECT_TRUE(Near(Now(c), source)) << Show(Now(c));
        At(c.cycleSeconds + c.peakAt);
        EXPECT_TRUE(Near(Now(c), source)) << "a second cycle: " << Show(Now(c));
    }
}

TEST_F(TweenAnimatorTest, AtTimeScaleZeroOnlyKindsSetToAnimateOnPausePlay) {
    for (const Case& c : Cases()) {
        for (bool onPause : {false, true}) {
            SCOPED_TRACE(std::string(c.kind) + (onPause ? " on pause" : " scaled"));
            Build(c, {{"_animateOnPause", onPause}});
            // Set after Build(), so the scene's first frame still runs at normal speed and only
            // the animation meets the stopped clock.
            engine::Time::set_timeScale(0.0f);
            Start();
            At(c.peakAt);
            // One check covers both passes: a scaled animator must still be at its source, and one
            // set to animate on pause must have left it.
            EXPECT_EQ(Near(Now(c), source), !onPause) << Show(Now(c));
            engine::Time::set_timeScale(1.0f);
        }
    }
}

TEST_F(TweenAnimatorTest, EachKindWhoseTargetIsDestroyedMidCycleLeavesNothingRunning) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.kind);
        Build(c);
        const size_t tasks = engine::TaskScheduler::Count();
        Start();
        At(c.peakAt);
        engine::Destroy(object);
        // Two whole cycles give a task that outlived its target time to wake and show up in the
        // counts.
        At(2.0 * c.cycleSeconds);
        EXPECT_EQ(engine::TaskScheduler::Count(), tasks);
        EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
    }
}

TEST_F(TweenAnimatorTest, AnimateOnStartBeginsBeforeTheFirstFrame) {
    // The first row is UIRectScaleAnimator with its default fields, so the value grows from the
    // source.
    const Case c = Cases().front();
    Build(c, {{"_animateOnStart", true}});
    EXPECT_TRUE(animator->Animating());
    // Start() was not called and no moment was noted, so the test counts frames instead of using
    // At().
    Step(12);
    EXPECT_GT(Now(c)[0], source[0]);
}

TEST_F(TweenAnimatorTest, DefaultPulsesBeginEvery1Point8AndDoublePulsesEvery1Point65Seconds) {
    for (const Case& c : Cases()) {
        const std::string kind = c.kind;
        if (kind != "UIRectScaleAnimator" && kind != "UIRectDoubleScaleAnimator") {
            continue;
        }
        SCOPED_TRACE(kind);
        Build(c);
        Start();
        // Still at rest just before the next cycle, moving just after it began.
        At(c.cycleSeconds - 0.03);
        EXPECT_TRUE(Near(Now(c), source)) << Show(Now(c));
        // Together with the check before it, this pins the start of the second cycle to a window
        // of 0.11 s: between 1.77 and 1.88 s for the 1.8 s pulse, and between 1.62 and 1.73 s for
        // the double one.
        At(c.cycleSeconds + 0.08);
        EXPECT_GT(Now(c)[0], source[0] + 1e-3f);
    }
}

} // namespace
