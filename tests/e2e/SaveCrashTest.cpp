// A save killed at any moment: this test binary runs itself again as a writer that saves in a
// tight loop, kills it with SIGKILL at random moments and checks the file after every kill.
// DEEPSHOT_CRASH_ROUNDS sets the number of kills (100 by default; 1000 for a long run).
#include "engine/core/GameObject.h"
#include "fixtures/EngineFixture.h"
#include "game/save/SaveGameController.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* WriterSwitch = "--save-crash-writer=";
constexpr int ReadyFd = 3; // the writer tells the test on this descriptor that it has saved

// The folder given to a writer process, or empty in a normal test run.
std::string WriterFolder() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string prefix = WriterSwitch;
    for (std::string arg; std::getline(in, arg, '\0');) {
        if (arg.rfind(prefix, 0) == 0) {
            return arg.substr(prefix.size());
        }
    }
    return {};
}

// Saves a record that changes size from save to save, forever, as fast as the main thread can
// hand records to the writer; announces the first completed write.
[[noreturn]] void RunWriter(const std::string& folder) {
    engine::Application::SetPersistentDataPath(folder);
    SaveGameController* save =
        engine::GameObject::Create("SaveGame")->AddComponent<SaveGameController>();
    for (unsigned i = 0;; ++i) {
        SaveGameData& d = save->SaveGameData();
        d.Coin += 1;
        d.LevelName.assign(i % 300, 'x');
        d.GameOverScoreList.assign(i % 10, static_cast<int32_t>(i));
        if (!save->SaveGame()) {
            std::_Exit(3);
        }
        // Saves go to the background writer: the first one is on disk before it is announced.
        if (i == 0 && (!save->Flush() || ::write(ReadyFd, "R", 1) != 1)) {
            std::_Exit(4);
        }
    }
}

int Rounds() {
    const char* rounds = std::getenv("DEEPSHOT_CRASH_ROUNDS");
    return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 100;
}

class SaveCrashTest : public EngineFixture {
protected:
    // A writer process becomes the writer before the fixture makes a folder it would leave.
    void SetUp() override {
        if (const std::string folder = WriterFolder(); !folder.empty()) {
            RunWriter(folder);
        }
        EngineFixture::SetUp();
    }

    // Starts a writer on the save folder and returns once it has saved at least once.
    pid_t StartWriter() {
        int ready[2];
        EXPECT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string filter =
            std::string("--gtest_filter=") +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string folder = WriterSwitch + _saveDir.string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (ready[1] == ReadyFd) {
                ::fcntl(ReadyFd, F_SETFD, 0);
            } else {
                ::dup2(ready[1], ReadyFd); // the copy does not close on exec
            }
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::execl(self.c_str(), self.c_str(), filter.c_str(), folder.c_str(), nullptr);
            std::_Exit(127);
        }
        ::close(ready[1]);
        char signal = 0;
        EXPECT_EQ(::read(ready[0], &signal, 1), 1) << "the writer died before its first save";
        ::close(ready[0]);
        return pid;
    }
};

} // namespace

TEST_F(SaveCrashTest, SaveKilledAtAnyMomentLeavesTheLastOrTheNewFileWithAValidDigest) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A save takes about a millisecond: the kills land all over several saves.
    std::uniform_int_distribution<int> delayMicroseconds(0, 8000);

    int32_t lastCoin = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const pid_t writer = StartWriter();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ", writer exit " << WEXITSTATUS(status);

        engine::Loop::Reset();
        SaveGameController* save =
            engine::GameObject::Create("SaveGame")->AddComponent<SaveGameController>();
        ASSERT_FALSE(save->Hacked()) << "round " << round;
        ASSERT_FALSE(std::filesystem::exists(_saveDir / (std::string(SaveGameController::FileName) +
                                                         SaveGameController::CorruptSuffix)))
            << "round " << round;
        // Not erased: every writer saved at least once on top of what the one before left.
        ASSERT_GT(save->SaveGameData().Coin, lastCoin) << "round " << round;
        lastCoin = save->SaveGameData().Coin;
    }
}
