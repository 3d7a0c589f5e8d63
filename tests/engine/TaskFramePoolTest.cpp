// Coroutine frames: an ended routine's frame serves the next one of its size class.
#include "engine/task/TaskFramePool.h"
#include "engine/core/GameObject.h"
#include "engine/task/TaskScheduler.h"
#include "fixtures/EngineFixture.h"

#include <array>

namespace {

class Runner : public engine::Component {};

class TaskFramePoolTest : public EngineFixture {};

engine::Task WaitAFrame(bool& done) {
    co_await engine::NextFrame{};
    done = true;
}

// Its frame holds the buffer across the wait, so it is larger than any pooled class.
engine::Task WaitAFrameWithABigBuffer(bool& done) {
    std::array<char, engine::TaskFramePool::MaxPooledBytes> buffer{};
    co_await engine::NextFrame{};
    done = buffer[0] == 0;
}

} // namespace

TEST_F(TaskFramePoolTest, FreedFrameComesBackForASizeOfItsClassOnly) {
    void* frame = engine::TaskFramePool::Allocate(100);
    engine::TaskFramePool::Free(frame, 100);
    const size_t kept = engine::TaskFramePool::FreeCount();
    // Another class: one of the frames every class is stocked with from the start.
    void* larger = engine::TaskFramePool::Allocate(200);
    EXPECT_NE(larger, frame);
    EXPECT_EQ(engine::TaskFramePool::FreeCount(), kept - 1);
    void* same = engine::TaskFramePool::Allocate(120); // 100 and 120 share a class
    EXPECT_EQ(same, frame);
    EXPECT_EQ(engine::TaskFramePool::FreeCount(), kept - 2);
    engine::TaskFramePool::Free(same, 120);
    engine::TaskFramePool::Free(larger, 200);
}

TEST_F(TaskFramePoolTest, EndedRoutineLeavesItsFrameForTheNextAndBigFramesAreNotKept) {
    Runner* runner = engine::GameObject::Create("runner")->AddComponent<Runner>();
    bool done = false;
    runner->StartTask(WaitAFrame(done));
    Step(2);
    ASSERT_TRUE(done);
    const size_t kept = engine::TaskFramePool::FreeCount();
    ASSERT_GT(kept, 0u);

    done = false;
    runner->StartTask(WaitAFrame(done));
    EXPECT_EQ(engine::TaskFramePool::FreeCount(), kept - 1);
    Step(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine::TaskFramePool::FreeCount(), kept);

    done = false;
    runner->StartTask(WaitAFrameWithABigBuffer(done));
    Step(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine::TaskFramePool::FreeCount(), kept);
}
