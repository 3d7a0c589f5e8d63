// Sequences: placing tweens on the timeline, intervals, callbacks, kill, loops, the sequence's
// own ease and time mode, nesting, and nested tweens whose target is destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "fixtures/EngineFixture.h"

#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::TweenHandle;

namespace {

// Builds sequences of short linear moves and callbacks, steps the engine to chosen times and
// compares positions and counters with the timeline worked out by hand. A sequence takes over the
// tweens added to it: its time, ease, loops and kill govern them from then on. Callbacks write to
// locals of the test through references, so these must outlive the steps. Sample times mostly keep
// clear of the moments where something starts or ends, so that frame rounding does not decide a
// result.
class TweenSequenceTest : public EngineFixture {
protected:
    static engine::Transform* MakeTransform(const char* name = "target") {
        return engine::GameObject::Create(name)->transform();
    }
    // Linear easing makes a position readable as elapsed time: halfway through a move from 0 to 1,
    // x is 0.5.
    static TweenHandle MoveX(engine::Transform* t, float to, float duration) {
        return engine::DOMoveX(t, to, duration).SetEase(Ease::Linear);
    }
};

} // namespace

TEST_F(TweenSequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    engine::Transform* a = MakeTransform("a");
    engine::Transform* b = MakeTransform("b");
    engine::Transform* c = MakeTransform("c");
    engine::Transform* d = MakeTransform("d");
    Sequence seq = Sequence::Create()
                       .Append(MoveX(a, 1.0f, 1.0f))        // 0 to 1
                       .Join(MoveX(b, 1.0f, 0.5f))          // 0 to 0.5
                       .Append(MoveX(c, 1.0f, 1.0f))        // 1 to 2
                       .Insert(0.5f, MoveX(d, 1.0f, 0.5f)); // 0.5 to 1
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    struct Sample {
        double at;
        float a, b, c, d;
    };
    // Each row follows from the spans above: at 0.75 s, d has run 0.25 of its 0.5 s and stands at
    // 0.5, while b ended at 0.5 s and keeps its final value.
    const Sample samples[] = {
        {0.25, 0.25f, 0.5f, 0.0f, 0.0f},
        {0.75, 0.75f, 1.0f, 0.0f, 0.5f},
        {1.5, 1.0f, 1.0f, 0.5f, 1.0f},
    };
    double now = 0.0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // Sample times are absolute, so only the difference from the previous one is stepped:
        // 0.25, 0.5 and 0.75 s.
        StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(a->position().x, s.a, 1e-3f);
        EXPECT_NEAR(b->position().x, s.b, 1e-3f);
        EXPECT_NEAR(c->position().x, s.c, 1e-3f);
        EXPECT_NEAR(d->position().x, s.d, 1e-3f);
    }
}

TEST_F(TweenSequenceTest, IntervalsAndDelaysShiftTheTimeline) {
    engine::Transform* a = MakeTransform("a");
    engine::Transform* b = MakeTransform("b");
    bool called = false;
    Sequence seq = Sequence::Create()
                       .Append(MoveX(a, 1.0f, 0.5f))
                       .AppendInterval(0.5f)
                       .AppendCallback([&] { called = true; })
                       .PrependInterval(0.25f) // a: 0.25 to 0.75, callback at 1.25
                       .Append(MoveX(b, 1.0f, 0.5f).SetDelay(0.25f)); // b: 1.5 to 2
    // 0.25 + 0.5 + 0.5 puts the callback at 1.25; the second tween's delay and length add 0.75.
    // The delay counts as part of the timeline.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    StepSeconds(0.2);
    EXPECT_EQ(a->position().x, 0.0f);
    // Now at 0.5 s, so a has run 0.25 of its 0.5 s. The prepended interval has shifted what was
    // added before it.
    StepSeconds(0.3);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f);
    // At 1.2 s the callback is still 0.05 s away; the next step goes past it to 1.3 s.
    StepSeconds(0.7);
    EXPECT_FALSE(called);
    StepSeconds(0.1);
    EXPECT_TRUE(called);
    EXPECT_EQ(b->position().x, 0.0f);
    // At 1.75 s, b is halfway between 1.5 and 2.
    StepSeconds(0.45);
    EXPECT_NEAR(b->position().x, 0.5f, 1e-3f);
}

TEST_F(TweenSequenceTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    engine::DelayedCall(0.5f, [&] { ++calls; });
    StepSeconds(0.45);
    EXPECT_EQ(calls, 0);
    // Stepping far beyond the delay would reveal a second call.
    StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenSequenceTest, CallbacksFireOnceAtTheirPlace) {
    engine::Transform* a = MakeTransform();
    std::vector<std::string> log;
    // Makes a callback that writes its label to the log, so one list shows the order of all
    // events.
    auto note = [&log](const char* what) { return [&log, what] { log.push_back(what); }; };
    Sequence::Create()
        .InsertCallback(0.0f, note("start"))
        .Append(MoveX(a, 1.0f, 0.5f).OnComplete(note("tween")))
        .AppendCallback(note("middle"))
        .InsertCallback(0.75f, note("late"))
        .AppendInterval(0.5f)
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
    // One frame is enough for a callback placed at time 0.
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // About 0.62 s in: past the tween's end at 0.5, short of the callback at 0.75. The tween's own
    // completion comes before the sequence callback placed at the same time.
    StepSeconds(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "tween", "middle"}));
    // The interval lengthens the timeline to 1 s, so "late" at 0.75 precedes the completion, and
    // the kill callback comes last.
    StepSeconds(2.0);
    EXPECT_EQ(log,
              (std::vector<std::string>{"start", "tween", "middle", "late", "complete", "kill"}));
}

TEST_F(TweenSequenceTest, KilledSequenceStopsItsTweensAndCallbacks) {
    engine::Transform* a = MakeTransform("a");
    engine::Transform* b = MakeTransform("b");
    bool called = false;
    TweenHandle second = MoveX(b, 1.0f, 1.0f);
    Sequence seq = Sequence::Create()
                       .Append(MoveX(a, 1.0f, 1.0f))
                       .AppendCallback([&] { called = true; })
                       .Append(second);
    StepSeconds(0.5);
    // The second tween starts only at 1 s, yet it already counts as active while it waits in the
    // sequence.
    EXPECT_TRUE(second.IsActive());
    seq.Kill();
    // Killing without completing leaves the target where it stands, so the position is noted to
    // show that it no longer moves.
    float aStopped = a->position().x;
    StepSeconds(3.0);
    EXPECT_EQ(a->position().x, aStopped);
    EXPECT_EQ(b->position().x, 0.0f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenSequenceTest, SequenceKilledFromItsOwnCallbackStopsAtOnce) {
    engine::Transform* a = MakeTransform();
    int later = 0;
    Sequence seq = Sequence::Create();
    // The lambda holds the handle by reference, so it can name the sequence it belongs to. The
    // next callback sits at the same time 0, so the kill must take effect within the pass that is
    // firing them.
    seq.AppendCallback([&] { seq.Kill(); })
        .AppendCallback([&] { ++later; })
        .Append(MoveX(a, 1.0f, 0.5f))
        .AppendCallback([&] { ++later; });
    StepSeconds(1.0);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(a->position().x, 0.0f);
}

TEST_F(TweenSequenceTest, KillWithCompleteJumpsToTheEndFiringWhatItPassesOnce) {
    engine::Transform* a = MakeTransform("a");
    engine::Transform* b = MakeTransform("b");
    int passes = 0, completes = 0;
    Sequence seq = Sequence::Create()
                       .Append(MoveX(a, 1.0f, 1.0f))
                       .AppendCallback([&] { ++passes; })
                       .Append(MoveX(b, 2.0f, 1.0f))
                       .OnComplete([&] { ++completes; });
    // Three frames are about 0.05 s, so nearly the whole timeline, callback included, is still
    // ahead.
    Step(3);
    // The end state must be there as soon as the call returns, before another frame runs; the
    // positions are therefore compared exactly.
    seq.Kill(true);
    EXPECT_EQ(a->position().x, 1.0f);
    EXPECT_EQ(b->position().x, 2.0f);
    // More time than the sequence had left, in case it went on and fired its callbacks a second
    // time.
    StepSeconds(3.0);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequenceTest, LoopingSequencePassesItsCallbacksEachLoopAndCompletesOnce) {
    struct Case {
        LoopType type;
        int passes; // a callback at the very end is not passed again when a yoyo turns there
        float endX;
    };
    // Restart reaches the end of the timeline in both loops, hence two passes and a final x of 1.
    // Yoyo turns there once and finishes back at the start.
    const Case cases[] = {{LoopType::Restart, 2, 1.0f}, {LoopType::Yoyo, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.type)));
        // Both cases run inside one test, so the engine loop is reset by hand before each.
        engine::Loop::Reset();
        engine::Transform* a = MakeTransform();
        int passes = 0, steps = 0, completes = 0;
        Sequence::Create()
            .Append(MoveX(a, 1.0f, 0.5f))
            .AppendCallback([&] { ++passes; })
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        StepSeconds(0.75);
        EXPECT_NEAR(a->position().x, 0.5f, 1e-3f); // a quarter into the second loop either way
        // At 1.75 s both loops of 0.5 s are long over, so the counters are final.
        StepSeconds(1.0);
        EXPECT_EQ(a->position().x, c.endX);
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenSequenceTest, SequenceEaseShapesTheWholeTimeline) {
    engine::Transform* a = MakeTransform();
    Sequence::Create()
        .Append(MoveX(a, 1.0f, 0.5f))
        .Append(MoveX(a, 2.0f, 0.5f))
        .SetEase(Ease::InQuad);
    StepSeconds(0.5); // timeline at 0.25 s: halfway through the first tween
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f);
    // The eased time reaches the full length only at the end, where InQuad gives 1, and the second
    // tween lands exactly on its target.
    StepSeconds(0.5);
    EXPECT_EQ(a->position().x, 2.0f);
}

TEST_F(TweenSequenceTest, RealTimeSequenceRunsItsTweensAtTimeScaleZero) {
    engine::Transform* a = MakeTransform();
    bool done = false;
    // Only the sequence is switched to real time; the move inside does not ask for it and has to
    // follow its parent.
    Sequence::Create()
        .Append(MoveX(a, 1.0f, 0.25f))
        .AppendCallback([&] { done = true; })
        .SetUpdate(true);
    engine::Time::set_timeScale(0.0f);
    StepSeconds(0.5);
    EXPECT_EQ(a->position().x, 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenSequenceTest, NestedSequencePlaysInsideAYoyoParent) {
    engine::Transform* a = MakeTransform("a");
    engine::Transform* b = MakeTransform("b");
    Sequence inner = Sequence::Create().Append(MoveX(a, 1.0f, 0.5f)).Append(MoveX(b, 1.0f, 0.5f));
    Sequence outer =
        Sequence::Create().AppendInterval(0.5f).Append(inner).SetLoops(2, LoopType::Yoyo);
    // With false the length of a single loop is returned: the 0.5 interval plus the inner second,
    // not the 3 s of both loops.
    EXPECT_FLOAT_EQ(outer.Duration(false), 1.5f);
    // The inner sequence starts at 0.5, so its own time is 0.75: a has finished and b is halfway.
    StepSeconds(1.25);
    EXPECT_NEAR(a->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(b->position().x, 0.5f, 1e-3f);
    // Playing backwards, b is already back at its start while a is halfway back.
    StepSeconds(1.0); // 0.75 s into the way back: the inner timeline at 0.25 s
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(b->position().x, 0.0f, 1e-3f);
    // At 3.25 s both loops are over, and the inner sequence has ended with its parent.
    StepSeconds(1.0);
    EXPECT_EQ(a->position().x, 0.0f);
    EXPECT_EQ(b->position().x, 0.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequenceTest, TweenOfADestroyedObjectIsSkippedWhileTheSequencePlaysOn) {
    engine::GameObject* doomed = engine::GameObject::Create("doomed");
    engine::Transform* survivor = MakeTransform("survivor");
    bool called = false;
    Sequence seq = Sequence::Create()
                       .Append(MoveX(doomed->transform(), 1.0f, 1.0f))
                       .Join(MoveX(survivor, 1.0f, 1.0f))
                       .AppendCallback([&] { called = true; });
    // Lets the tween begin moving the object first, so the destruction hits one that is already
    // playing.
    Step(5);
    engine::Destroy(doomed);
    StepSeconds(2.0); // the sanitizer catches any touch of the freed object
    EXPECT_TRUE(called);
    EXPECT_EQ(survivor->position().x, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

// Records are recycled with their lists' storage: a new sequence must not inherit the items of
// the one that used its record before.
TEST_F(TweenSequenceTest, SequenceOnARecycledRecordHoldsOnlyItsOwnItems) {
    engine::Transform* a = MakeTransform("a");
    int oldCalls = 0;
    // Two tweens and a callback leave several items in the record's lists for the next user.
    Sequence first = Sequence::Create()
                         .Append(MoveX(a, 1.0f, 0.2f))
                         .AppendCallback([&] { ++oldCalls; })
                         .Append(MoveX(a, 2.0f, 0.2f));
    StepSeconds(1.0);
    // The record can be reused only after this sequence has ended, so the rest of the test depends
    // on it.
    ASSERT_FALSE(first.IsActive());
    ASSERT_EQ(oldCalls, 1);

    Sequence second = Sequence::Create().Append(MoveX(a, 5.0f, 0.5f));
    // Leftover items would show here as a longer timeline, and below as a second call of the old
    // callback.
    EXPECT_FLOAT_EQ(second.Duration(), 0.5f);
    StepSeconds(1.0);
    EXPECT_EQ(oldCalls, 1);
    EXPECT_FLOAT_EQ(a->position().x, 5.0f);
}
