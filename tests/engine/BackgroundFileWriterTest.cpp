// The background writer: flushing, failures handed back to the caller, texts that collapse
// while the thread is busy, and the write in hand finished when the writer goes.
#include "engine/platform/BackgroundFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class BackgroundFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("deepshot-writer-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    std::string Path(const char* name) const { return (_dir / name).string(); }

    std::filesystem::path _dir;
};

#if defined(__linux__)
// Threads of this process in the batch scheduling class.
int BatchThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (::sched_getscheduler(std::stoi(task.path().filename().string())) == SCHED_BATCH) {
            ++count;
        }
    }
    return count;
}
#endif

} // namespace

TEST_F(BackgroundFileWriterTest, FlushReturnsOnceTheTextIsTheFile) {
    engine::BackgroundFileWriter writer;
    for (const char* content : {"first, and longer", "second", ""}) {
        std::string text = content;
        writer.Submit(Path("a"), text);
        EXPECT_TRUE(writer.Flush());
        EXPECT_EQ(Read(Path("a")), content);
        EXPECT_FALSE(std::filesystem::exists(Path("a.tmp")));
    }
    std::string error;
    uint64_t count = 0;
    EXPECT_FALSE(writer.TakeFailure(error, count));
}

TEST_F(BackgroundFileWriterTest, FailuresAreHandedBackOnceWithTheNewestReasonAndTheirCount) {
    engine::BackgroundFileWriter writer;
    for (int i = 0; i < 2; ++i) {
        std::string text = "lost";
        writer.Submit(Path("missing/folder/a"), text);
        EXPECT_FALSE(writer.Flush());
    }
    std::string error;
    uint64_t count = 0;
    ASSERT_TRUE(writer.TakeFailure(error, count));
    EXPECT_EQ(count, 2u);
    EXPECT_NE(error.find("cannot create " + Path("missing/folder/a.tmp")), std::string::npos)
        << error;
    EXPECT_FALSE(writer.TakeFailure(error, count));

    std::string text = "kept";
    writer.Submit(Path("a"), text);
    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.TakeFailure(error, count));
}

// A pipe in the temporary file's place holds the thread in its first write (larger than the
// pipe's buffer) until this test reads it, so the texts handed over meanwhile all wait.
TEST_F(BackgroundFileWriterTest, TextsHandedOverWhileTheThreadIsBusyCollapseIntoTheNewest) {
    ASSERT_EQ(::mkfifo(Path("held.tmp").c_str(), 0644), 0);
    engine::BackgroundFileWriter writer;
    std::string text(1 << 20, 'x');
    writer.Submit(Path("held"), text);
    const int pipe = ::open(Path("held.tmp").c_str(), O_RDONLY); // waits for the thread's open
    ASSERT_GE(pipe, 0);
    for (const char* name : {"b", "c", "d"}) {
        text = std::string("text for ") + name;
        writer.Submit(Path(name), text);
    }
    char buffer[64];
    while (::read(pipe, buffer, sizeof(buffer)) > 0) {
    }
    ::close(pipe);

    EXPECT_TRUE(writer.Flush()); // the newest write succeeded
    EXPECT_FALSE(std::filesystem::exists(Path("b")));
    EXPECT_FALSE(std::filesystem::exists(Path("c")));
    EXPECT_EQ(Read(Path("d")), "text for d");
    std::string error;
    uint64_t count = 0;
    EXPECT_TRUE(writer.TakeFailure(error, count)); // a pipe cannot be synced
    EXPECT_EQ(count, 1u);
}

TEST_F(BackgroundFileWriterTest, WriterThatGoesFinishesWhatItWasHanded) {
    {
        engine::BackgroundFileWriter writer;
        std::string text = "last words";
        writer.Submit(Path("a"), text);
    }
    EXPECT_EQ(Read(Path("a")), "last words");
}

#if defined(__linux__)
// Waking a thread of the normal class may take the core of the thread that saved, in the middle
// of its frame; a batch thread waits for its turn.
TEST_F(BackgroundFileWriterTest, WriterThreadRunsInTheBatchClassSoWakingItNeverPreemptsTheGame) {
    const int before = BatchThreads();
    engine::BackgroundFileWriter writer;
    std::string text = "saved";
    writer.Submit(Path("a"), text);
    ASSERT_TRUE(writer.Flush()); // the thread has run
    EXPECT_EQ(BatchThreads(), before + 1);
}
#endif
