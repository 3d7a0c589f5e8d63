// Resumable tasks: scaled against real time, frame waits, nesting, stopping, owner lifetime.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/task/TaskScheduler.h"
#include "fixtures/EngineFixture.h"

namespace {

// Runs coroutine tasks on a component and checks when they resume. The fixture makes a runner for
// each test; the test starts a task on it, moves the engine on by frames or seconds, and reads
// flags or counters that the task changes through references. Those variables are locals of the
// test, so they have to outlive the last step in which the task can resume.
class Runner : public engine::Component {};

class TaskTest : public EngineFixture {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        runner = engine::GameObject::Create("runner")->AddComponent<Runner>();
    }
};

// The reference is kept in the coroutine frame, and the flag is set only if the task gets past its
// wait, so a false flag means still waiting or stopped.
engine::Task WaitScaled(float seconds, bool& done) {
    co_await engine::WaitForSeconds{seconds};
    done = true;
}

engine::Task WaitReal(float seconds, bool& done) {
    co_await engine::WaitForSecondsRealtime{seconds};
    done = true;
}

} // namespace

TEST_F(TaskTest, ScaledWaitStandsStillAtTimeScaleZeroRealTimeWaitDoesNot) {
    bool scaled = false, real = false;
    runner->StartTask(WaitScaled(1.0f, scaled));
    runner->StartTask(WaitReal(1.0f, real));
    engine::Time::set_timeScale(0.0f);
    // Enough real time for a one-second wait, while scaled time gains nothing.
    StepSeconds(1.5);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    engine::Time::set_timeScale(1.0f);
    // A full second is stepped because none of the earlier 1.5 s counted for the scaled wait.
    StepSeconds(1.0);
    EXPECT_TRUE(scaled);
}

TEST_F(TaskTest, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    bool done = false;
    runner->StartTask(WaitScaled(0.5f, done));
    Step(29); // 29/60 s < 0.5 s
    EXPECT_FALSE(done);
    // The thirtieth frame brings the sum to 30/60 = 0.5 s, so the wait must end on reaching its
    // time, not one frame later.
    Step(1);
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, TaskRunsToItsFirstWaitAtOnceAndResumesNextFrame) {
    int steps = 0;
    auto routine = [](int& counter) -> engine::Task {
        ++counter;
        co_await engine::NextFrame{};
        ++counter;
    };
    runner->StartTask(routine(steps));
    // No frame has been stepped yet: the first increment happened inside StartTask.
    EXPECT_EQ(steps, 1);
    Step(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(TaskTest, AwaitingAnotherTaskRunsItToItsEnd) {
    std::vector<int> order;
    auto inner = [](std::vector<int>& o) -> engine::Task {
        o.push_back(1);
        co_await engine::NextFrame{};
        o.push_back(2);
    };
    // The closure holds inner by copy, and the coroutine reads it through the closure object. That
    // object must stay alive until the body has used it, which the named local ensures.
    auto outer = [inner](std::vector<int>& o) -> engine::Task {
        co_await inner(o);
        o.push_back(3);
    };
    runner->StartTask(outer(order));
    Step(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, PredicateWaitResumesTheFirstFrameItHolds) {
    bool flag = false, done = false;
    auto routine = [](bool& f, bool& d) -> engine::Task {
        co_await engine::WaitUntil{[&f] { return f; }};
        d = true;
    };
    runner->StartTask(routine(flag, done));
    Step(5);
    EXPECT_FALSE(done);
    flag = true;
    Step(1);
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, StoppedTaskNeverResumes) {
    bool done = false;
    engine::TaskHandle handle = runner->StartTask(WaitScaled(0.1f, done));
    EXPECT_TRUE(engine::TaskScheduler::IsRunning(handle));
    runner->StopTask(handle);
    // StopTask leaves the caller's own handle invalid.
    EXPECT_FALSE(handle.valid());
    // 20 frames are about 0.33 s, well past the 0.1 s wait, so a task that was still alive would
    // have set the flag.
    Step(20);
    EXPECT_FALSE(done);
}

TEST_F(TaskTest, TasksEndWithTheirOwnerAndWithItsDeactivation) {
    bool destroyedDone = false, deactivatedDone = false;
    runner->StartTask(WaitScaled(0.1f, destroyedDone));
    auto* other = engine::GameObject::Create("other")->AddComponent<Runner>();
    other->StartTask(WaitScaled(0.1f, deactivatedDone));
    engine::Destroy(runner->gameObject());
    other->gameObject()->SetActive(false);
    Step(20);
    EXPECT_FALSE(destroyedDone);
    EXPECT_FALSE(deactivatedDone);
    // Neither task may linger as paused: the scheduler must hold none at all.
    EXPECT_EQ(engine::TaskScheduler::Count(), 0u);
}
