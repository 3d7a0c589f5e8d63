// Single tweens: easing to the end, time modes, delay, loops, callbacks, target lifetime,
// kill-by-target, punch, shake, From/relative, playback controls and safety inside callbacks.
#include "engine/tween/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "fixtures/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::Vector2;
using engine::Vector3;

namespace {

// Each test builds fresh scene objects, starts tweens on them through the DO functions, moves the
// engine clock with Step or StepSeconds, and then compares the objects' values, the handle and
// callback counters. A frame is 1/60 s, so durations turn into frame counts that can be worked out
// by hand, and many tests use Ease::Linear so that midway values can be too. Tests that run
// several cases in one body call Loop::Reset between them, so no object or tween carries over.
// Callbacks capture locals by reference, so those locals must outlive the tweens that call them.
class TweenTest : public EngineFixture {
protected:
    static engine::Transform* MakeTransform(const char* name = "target") {
        return engine::GameObject::Create(name)->transform();
    }
    static engine::RectTransform* MakeRect() {
        // static_cast checks nothing at run time, so this relies on the true argument making the
        // object with a RectTransform.
        return static_cast<engine::RectTransform*>(
            engine::GameObject::Create("rect", true)->transform());
    }
};

// Starts a tween from its own Update, the way game components do.
class StartsTweenInUpdate : public engine::Component {
public:
    TweenHandle tween;
    void Update() override {
        // A handle that has never been assigned is inactive, so the first Update starts the tween;
        // while it runs, later Updates leave it alone instead of stacking a second one.
        if (!tween.IsActive()) {
            tween = engine::DOMoveX(transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
        }
    }
};

} // namespace

TEST_F(TweenTest, OutBackOvershootsThenSettlesExactlyAtTheEndValue) {
    engine::Transform* t = MakeTransform();
    t->set_localScale({0, 0, 0});
    TweenHandle tween = engine::DOScale(t, 1.0f, 0.14f).SetEase(Ease::OutBack);
    float peak = 0.0f;
    int frames = 0;
    // The cap turns a tween that never ends into a wrong frame count instead of a hang.
    while (tween.IsActive() && frames < 100) {
        Step();
        peak = std::max(peak, t->localScale().x);
        ++frames;
    }
    // 0.14 s * 60 = 8.4, so the eighth frame is still short of the end and the ninth finishes it.
    EXPECT_EQ(frames, 9); // 0.14 s at 60 frames a second
    EXPECT_GT(peak, 1.05f);
    // Compared exactly, not nearly: the last frame must write the end value itself, not a rounded
    // result of the curve.
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, RealTimeTweenRunsAtTimeScaleZeroWhileAScaledOneStandsStill) {
    engine::Transform* real = MakeTransform("real");
    engine::Transform* scaled = MakeTransform("scaled");
    engine::DOMoveX(real, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    engine::DOMoveX(scaled, 1.0f, 0.5f).SetEase(Ease::Linear);
    engine::Time::set_timeScale(0.0f);
    StepSeconds(0.25);
    // 0.25 s of a 0.5 s linear move from 0 to 1 is half way.
    EXPECT_NEAR(real->position().x, 0.5f, 1e-4f);
    EXPECT_EQ(scaled->position().x, 0.0f);
    StepSeconds(0.5);
    EXPECT_EQ(real->position().x, 1.0f);
    EXPECT_EQ(scaled->position().x, 0.0f);
    // The scaled tween still has its whole 0.5 s to run, because the frozen frames gave it no
    // time.
    engine::Time::set_timeScale(1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(scaled->position().x, 1.0f);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartValueIsReadWhenItStarts) {
    engine::Transform* t = MakeTransform();
    TweenHandle tween = engine::DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    StepSeconds(0.25);
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    t->set_position({5, 0, 0}); // moved by someone else while the tween waits
    // One second has now passed: 0.5 s of delay and 0.5 s of motion. From the moved start that
    // gives 5 + (10 - 5) * 0.5 = 7.5; a start value read at creation would give 5.
    StepSeconds(0.75);
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
}

TEST_F(TweenTest, LoopTypesRepeatTheTweenAndCallStepCompletePerLoop) {
    struct Case {
        LoopType type;
        float aQuarterIntoTheSecondLoop;
        float atTheEnd;
    };
    // Expected x at 1.25 s and after the end. A quarter into loop two, Restart is at 0.25 again,
    // Yoyo is on its way back at 1 - 0.25 = 0.75, and Incremental builds on the first loop with 1
    // + 0.25 = 1.25.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.0f},
        {LoopType::Incremental, 1.25f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.type)));
        engine::Loop::Reset();
        engine::Transform* t = MakeTransform();
        int steps = 0, completes = 0;
        engine::DOMoveX(t, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        StepSeconds(1.25);
        EXPECT_NEAR(t->position().x, c.aQuarterIntoTheSecondLoop, 1e-4f);
        EXPECT_EQ(steps, 1);
        // The total is now 2.25 s, past the two loops of 1 s. The last loop counts as a step as
        // well as a completion, hence two steps and one complete.
        StepSeconds(1.0);
        EXPECT_EQ(t->position().x, c.atTheEnd);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, InfiniteLoopsRunOnAndOnlyDieWhenKilled) {
    engine::Transform* t = MakeTransform();
    int completes = 0, kills = 0;
    TweenHandle tween = engine::DOMoveX(t, 1.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Yoyo)
                            .OnComplete([&] { ++completes; })
                            .OnKill([&] { ++kills; });
    // Ten whole loops and a quarter. Ten is even, so Yoyo is on a forward leg and x is 0.25; after
    // an odd number it would be 0.75.
    StepSeconds(10.25);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(tween.CompletedLoops(), 10);
    EXPECT_NEAR(t->position().x, 0.25f, 1e-3f);
    tween.Complete(); // an endless tween has no end to jump to
    EXPECT_TRUE(tween.IsActive());
    // Passing true asks for completion before the kill, but without an end OnComplete stays
    // silent; OnKill still fires.
    tween.Kill(true);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, CallbacksFireOnceInOrderAndUpdateEveryStep) {
    engine::Transform* t = MakeTransform();
    std::vector<std::string> log;
    int updates = 0;
    engine::DOMoveX(t, 1.0f, 0.1f)
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    // Far more frames than the tween needs, so a callback that fired again after the end would
    // show up in the log.
    Step(30);
    EXPECT_EQ(log, (std::vector<std::string>{"step", "complete", "kill"}));
    // 0.1 s is six frames, and the finishing frame counts as an update too.
    EXPECT_EQ(updates, 6);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsWithoutTouchingIt) {
    engine::GameObject* doomed = engine::GameObject::Create("doomed");
    engine::Transform* t = doomed->transform();
    int updates = 0, completes = 0, kills = 0;
    TweenHandle tween = engine::DOMoveX(t, 10.0f, 1.0f)
                            .OnUpdate([&] { ++updates; })
                            .OnComplete([&] { ++completes; })
                            .OnKill([&] { ++kills; });
    Step(5);
    engine::Destroy(doomed);
    Step(1); // the object lives until the end of this frame, so the tween still moves it
    EXPECT_EQ(updates, 6);
    // Two seconds is longer than the tween's whole duration, so a tween that had survived its
    // target would also have completed by now and raised the counter.
    Step(120); // freed memory: the sanitizer catches any touch
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(completes, 0);
    // Losing the target counts as a kill and not as a completion, so cleanup placed in OnKill
    // still runs.
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    engine::Transform* a = MakeTransform("a");
    engine::Transform* b = MakeTransform("b");
    engine::DOMoveX(a, 10.0f, 1.0f);
    engine::DOScale(a, 2.0f, 1.0f);
    int bCompletes = 0;
    engine::DOMoveX(b, 10.0f, 1.0f).OnComplete([&] { ++bCompletes; });
    engine::DOScale(b, 3.0f, 1.0f);
    // Six frames are 0.1 s of 1 s, so all four tweens are part way when they are killed.
    Step(6);
    Vector3 aPosition = a->position();
    Vector3 aScale = a->localScale();

    // The return value is the number of tweens stopped. Without the second argument the values
    // stay where they were, which the snapshots above check after another second.
    EXPECT_EQ(engine::DOKill(a), 2);
    // With true, each tween first jumps to its end value and reports completion, so b is at its
    // goal before another frame runs.
    EXPECT_EQ(engine::DOKill(b, true), 2);
    EXPECT_EQ(b->position().x, 10.0f);
    EXPECT_EQ(b->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(bCompletes, 1);
    Step(60);
    EXPECT_EQ(a->position(), aPosition);
    EXPECT_EQ(a->localScale(), aScale);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, PunchSwingsOutAlongThePunchAndReturnsToTheStartValue) {
    using Punch = TweenHandle (*)(engine::Transform*, Vector3, float, int, float);
    struct Case {
        const char* name;
        // The three punch functions share this signature, so one loop can test them all; each is
        // paired with a reader for the property it moves. The readers capture nothing, which is
        // what lets them convert to plain function pointers.
        Punch punch;
        Vector3 (*read)(const engine::Transform*);
    };
    const Case cases[] = {
        {"position", engine::DOPunchPosition,
         [](const engine::Transform* t) { return t->localPosition(); }},
        {"scale", engine::DOPunchScale, [](const engine::Transform* t) { return t->localScale(); }},
        {"rotation", engine::DOPunchRotation,
         [](const engine::Transform* t) { return t->localEulerAngles(); }},
    };
    // Non-zero and different on every axis, so a punch that returned to zero, or mixed up axes,
    // would fail the last comparison.
    const Vector3 start{1, 2, 3};
    const Vector3 punch{0.3f, 0.4f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::Reset();
        engine::Transform* t = MakeTransform();
        t->set_localPosition(start);
        t->set_localScale(start);
        t->set_localEulerAngles(start);
        TweenHandle tween = c.punch(t, punch, 0.5f, 10, 1.0f);
        Step(2);
        Vector3 early = c.read(t) - start;
        // A positive dot product means the offset points along the punch rather than against it.
        // The punch has no z part, so x and y are enough.
        EXPECT_GT(early.x * punch.x + early.y * punch.y, 0.0f); // first swing goes with the punch
        float widest = 0.0f;
        while (tween.IsActive()) {
            Step();
            widest = std::max(widest, (c.read(t) - start).magnitude());
        }
        // The punch is sqrt(0.09 + 0.16) = 0.5 long, and no swing may reach further than that; the
        // small margin absorbs float rounding.
        EXPECT_LE(widest, punch.magnitude() + 1e-5f);
        EXPECT_EQ(c.read(t), start);
    }
}

// Records are recycled with their lists' storage; a short punch after a long one must not see
// the long one's swings.
TEST_F(TweenTest, ShortPunchOnARecycledRecordFollowsTheSamePathAsOnAFreshOne) {
    // Plays one short punch to its end and returns x after every frame, so two runs can be
    // compared sample by sample.
    const auto shortPunchPath = [](engine::Transform* t) {
        TweenHandle tween = engine::DOPunchPosition(t, Vector3{0.5f, 0, 0}, 0.2f, 10, 1.0f);
        std::vector<float> xs;
        while (tween.IsActive()) {
            Step();
            xs.push_back(t->localPosition().x);
        }
        return xs;
    };
    const std::vector<float> fresh = shortPunchPath(MakeTransform());

    engine::Loop::Reset();
    engine::Transform* t = MakeTransform();
    // The long punch moves along y while the short one moves along x, so swings left over from it
    // would visibly change the recorded x path.
    TweenHandle longPunch = engine::DOPunchPosition(t, Vector3{0, 2, 0}, 2.0f, 10, 1.0f);
    while (longPunch.IsActive()) {
        Step();
    }
    Step(); // the dead record is recycled once nothing runs
    // The vectors are compared exactly, in length as well as values. This depends on the long
    // punch having put t back at its start, since the samples are absolute positions.
    EXPECT_EQ(shortPunchPath(t), fresh);
}

TEST_F(TweenTest, ShakeRollsItsDirectionsFromTheGlobalGeneratorAndEndsAtTheStart) {
    engine::Transform* t = MakeTransform();
    // First direction 90 degrees, then each one half a turn on (mid rolls of the randomness).
    engine::Random::Script({0.25f, 0.5f, 0.5f});
    TweenHandle tween = engine::DOShakePosition(t, 1.0f, 2.0f, 4, 90.0f, false);
    // Checked before any frame runs: the directions are rolled when the tween is created, so later
    // random calls by other code cannot change a shake under way.
    EXPECT_EQ(engine::Random::scriptedRemaining(), 0u);
    StepSeconds(0.25); // end of the first of four equal swings
    EXPECT_NEAR(t->position().x, 0.0f, 1e-3f);
    // The first swing points at 90 degrees, straight along +y, and reaches the full strength of 2
    // at its end, giving (0, 2).
    EXPECT_NEAR(t->position().y, 2.0f, 1e-3f);
    float widest = 0.0f;
    while (tween.IsActive()) {
        Step();
        widest = std::max(widest, t->position().magnitude());
    }
    EXPECT_LE(widest, 2.0f + 1e-5f);
    EXPECT_EQ(t->position(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, FromAndRelativeMeasureFromTheCurrentValue) {
    engine::Transform* grow = MakeTransform("grow");
    engine::DOScale(grow, 0.0f, 0.5f).From();
    // From swaps the ends: the scale jumps to the given 0 and then grows back to the 1 it had.
    EXPECT_EQ(grow->localScale(), Vector3(0, 0, 0)); // set at once, no flash of the end value

    engine::Transform* slide = MakeTransform("slide");
    slide->set_position({5, 0, 0});
    engine::DOMoveX(slide, -2.0f, 0.5f).SetEase(Ease::Linear).From(true);
    // From(true) adds the given value to the current one: the slide starts at 5 - 2 = 3 and runs
    // back to 5.
    EXPECT_EQ(slide->position().x, 3.0f);

    engine::Transform* nudge = MakeTransform("nudge");
    nudge->set_position({1, 0, 0});
    // SetRelative treats 2 as an offset, so the end is 1 + 2 = 3.
    engine::DOMoveX(nudge, 2.0f, 0.5f).SetRelative();

    StepSeconds(0.5);
    EXPECT_EQ(grow->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(slide->position().x, 5.0f);
    EXPECT_EQ(nudge->position().x, 3.0f);
}

TEST_F(TweenTest, PauseRewindRestartAndCompleteControlPlayback) {
    engine::Transform* t = MakeTransform();
    int completes = 0;
    TweenHandle tween =
        engine::DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-3f);

    tween.Pause();
    // Time spent paused is not made up later: the 0.25 s after Play continues from 0.5 s and gives
    // 7.5.
    StepSeconds(0.5);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-3f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());

    tween.Play();
    StepSeconds(0.25);
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);

    tween.Rewind();
    EXPECT_EQ(t->position().x, 0.0f);
    // Rewind leaves the tween alive but stopped at its start, so these frames move nothing until
    // Restart sets it going.
    StepSeconds(0.5);
    EXPECT_EQ(t->position().x, 0.0f);

    tween.Restart();
    StepSeconds(0.5);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-3f);

    // Jumps to the end at once, without a frame, and ends the tween; this is the first time
    // OnComplete fires.
    tween.Complete();
    EXPECT_EQ(t->position().x, 10.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensSafely) {
    engine::Transform* a = MakeTransform("a");
    engine::Transform* b = MakeTransform("b");
    engine::Transform* c = MakeTransform("c");
    TweenHandle victim = engine::DOMoveX(b, 10.0f, 1.0f);
    TweenHandle selfKilling = engine::DOMoveX(c, 10.0f, 1.0f);
    // The kill comes from within the tween's own update, after that frame's value has been
    // written, so c has moved by one frame and then stays there.
    selfKilling.OnUpdate([&] { selfKilling.Kill(); });
    TweenHandle chained;
    // The kill is repeated on every update, so from the second frame on it acts on a handle that
    // is already dead and must do nothing.
    engine::DOMoveX(a, 1.0f, 0.1f).OnUpdate([&] { victim.Kill(); }).OnComplete([&] {
        chained = engine::DOMoveY(a, 5.0f, 0.1f);
        for (int i = 0; i < 300; ++i) { // more than the reserved storage
            engine::DOMoveY(b, static_cast<float>(i), 0.5f);
        }
    });
    Step(1);
    float bAfterOneFrame = b->position().x;
    float cAfterOneFrame = c->position().x;
    EXPECT_GT(cAfterOneFrame, 0.0f);
    // Frames one to six make up 0.1 s. The tweens added by OnComplete exist now, but y is still 0
    // because they are not advanced in the frame that creates them.
    Step(5); // the short tween completes on this frame; what it starts waits for the next
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(a->position().y, 0.0f);
    Step(1);
    EXPECT_GT(a->position().y, 0.0f);
    StepSeconds(1.0);
    EXPECT_EQ(a->position().y, 5.0f);
    EXPECT_EQ(b->position().x, bAfterOneFrame);
    // All 300 tweens write the same y and end together; the one started last also writes last, so
    // its value 299 remains.
    EXPECT_EQ(b->position().y, 299.0f);
    EXPECT_EQ(c->position().x, cAfterOneFrame);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenStartedInUpdateAdvancesInThatSameFrame) {
    auto* starter = engine::GameObject::Create("starter")->AddComponent<StartsTweenInUpdate>();
    Step(1);
    // One unit per second over one frame is 1/60. A result of 0 would mean that tweens are
    // advanced before components update.
    EXPECT_NEAR(starter->transform()->position().x, 1.0f / 60.0f, 1e-6f);
}

TEST_F(TweenTest, ZeroLengthTweenSetsAValueTheNextTweenStartsFrom) {
    engine::RectTransform* panel = MakeRect();
    engine::Time::set_timeScale(0.0f);
    // The zero-length tween acts as a set. Were its value not in place before the next tween reads
    // its start, that tween would run from 0 to 0 and y would never be above 0.
    engine::DOAnchorPos(panel, {0, 1000}, 0.0f).SetUpdate(true);
    engine::DOAnchorPos(panel, {0, 0}, 0.14f).SetEase(Ease::OutBack).SetUpdate(true);
    Step(1);
    EXPECT_GT(panel->anchoredPosition().y, 0.0f);
    EXPECT_LT(panel->anchoredPosition().y, 1000.0f);
    // Even eight more frames make nine with the one above, enough to cover the 8.4 that 0.14 s
    // needs.
    StepSeconds(0.14);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 0));
}

TEST_F(TweenTest, RotateModesChooseTheShortWayOrTheWholeTurn) {
    struct Case {
        engine::RotateMode mode;
        float from;
        float to;
        float halfway;
    };
    // Fast goes from 350 to 10 by the short way, +20 degrees, so half way is 360, the same as 0;
    // plain interpolation would pass 180. FastBeyond360 keeps the full turn, where the short way
    // from 0 to -360 would be no motion at all.
    const Case cases[] = {
        {engine::RotateMode::Fast, 350.0f, 10.0f, 0.0f},
        {engine::RotateMode::FastBeyond360, 0.0f, -360.0f, -180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.mode)));
        engine::Loop::Reset();
        engine::Transform* t = MakeTransform();
        t->set_localEulerAngles({0, 0, c.from});
        engine::DOLocalRotate(t, {0, 0, c.to}, 1.0f, c.mode).SetEase(Ease::Linear);
        StepSeconds(0.5);
        // The remainder compares angles modulo 360, so 359.999 counts as 0.001 away from 0 instead
        // of nearly a full turn.
        EXPECT_NEAR(std::remainder(t->localEulerAngles().z - c.halfway, 360.0f), 0.0f, 1e-2f);
        StepSeconds(0.5);
        // The end angle reads back exactly as given, so -360 must not be folded to 0.
        EXPECT_EQ(t->localEulerAngles().z, c.to);
    }
}

TEST_F(TweenTest, FadeTouchesOnlyAlphaBesideAColourTween) {
    auto* image = engine::GameObject::Create("image", true)->AddComponent<engine::Image>();
    engine::DOColor(image, engine::Color(1, 0, 0, 1), 0.5f);
    engine::DOFade(image, 0.0f, 0.5f);
    StepSeconds(0.25);
    // Green falling shows that the fade does not write back a whole colour remembered from its
    // start.
    EXPECT_LT(image->color().g, 1.0f);
    EXPECT_LT(image->color().a, 1.0f);
    StepSeconds(0.25);
    // The colour tween aims at alpha 1 and the fade at 0; the fade, started second, decides the
    // final alpha.
    EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 0));
}
