// The rolling log file and the Debug wrapper in front of it: rolling, markers, time stamps,
// binding once, and the cases in which nothing is written.
#include "game/debug/DebugFile.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "game/debug/Debug.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A type known to the log through its stream operator alone; it shows that a message may be
// anything that can be printed to a stream.
struct Point {
    int x, y;
};
std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

// Each test puts a DebugFile in the scene or leaves it out, logs through Debug or the component
// itself, and then reads the file back from the save folder.
class DebugFileTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Debug keeps the DebugFile it has bound to beyond a single call. Without forgetting it
        // here and in TearDown, a test would start with the binding of the one before.
        Debug::ForgetDebugFileForTests();
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }

    // A debug object as a scene file places it.
    static DebugFile* AddDebugFile(int maxMessages = 15, bool enabled = true) {
        nlohmann::json scene = {
            {"objects",
             {{{"name", "Debug"},
               {"components",
                {{{"type", "DebugFile"}, {"_maxMessages", maxMessages}, {"enabled", enabled}}}}}}}};
        auto roots = engine::SceneFile::Build(scene, "Debug.json");
        return roots[0]->GetComponent<DebugFile>();
    }

    std::filesystem::path FilePath() const { return _saveDir / "Debug.dat"; }

    std::string Contents() const {
        // Opened in binary mode so that line ends arrive exactly as written and the final newline
        // can be checked.
        std::ifstream in(FilePath(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Contents());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The entry without its time stamp, which must come first.
    static std::string Body(const std::string& line) {
        // Month and day have two digits and the year four; the hour runs from 1 to 12 without a
        // leading zero. The pattern ends in " - ", the separator before the marker.
        static const std::regex stamp(
            R"(^(0[1-9]|1[0-2])/(0[1-9]|[12]\d|3[01])/\d{4} ([1-9]|1[0-2]):[0-5]\d:[0-5]\d (AM|PM) - )");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(line, m, stamp)) << line;
        // The match includes the three characters of " - ", so taking 3 off its length leaves them
        // at the front: the result reads " - Log: 1". If the stamp does not match, the failure is
        // recorded and the whole line is returned.
        return m.empty() ? line : line.substr(static_cast<size_t>(m.length(0)) - 3);
    }

    // Replaces whatever the file held with old0, old1 and so on, numbered from 0 so that a line's
    // name is also its index.
    void WriteLines(int count) const {
        std::ofstream out(FilePath(), std::ios::binary);
        for (int i = 0; i < count; ++i) {
            out << "old" << i << "\n";
        }
    }
};

} // namespace

TEST_F(DebugFileTest, SixteenthEntryPushesOutTheFirstAndTheFileKeepsFifteenLines) {
    AddDebugFile(15);
    for (int i = 1; i <= 16; ++i) {
        Debug::Log(i);
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Body(lines[i]), " - Log: " + std::to_string(i + 2));
    }
    EXPECT_EQ(Contents().back(), '\n');
}

TEST_F(DebugFileTest, OverlongFileIsCutToLinesOneToMaxThenStaysOneAbove) {
    AddDebugFile(15);
    WriteLines(20);
    // Of old0 to old19 the lines with index 1 to 15 are kept, so old0 goes from the front and
    // old16 to old19 from the end. The new entry then makes sixteen lines.
    Debug::Log("new");
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.front(), "old1");
    EXPECT_EQ(lines[14], "old15");
    EXPECT_EQ(Body(lines[15]), " - Log: new");

    // The same cut on sixteen lines keeps index 1 to 15, that is old2 to old15 and "new", and the
    // entry makes sixteen again. A file that starts with fifteen lines has fourteen left after the
    // cut and so stays at fifteen.
    Debug::Log("newer");
    lines = Lines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.front(), "old2");
    EXPECT_EQ(Body(lines[14]), " - Log: new");
    EXPECT_EQ(Body(lines[15]), " - Log: newer");
}

TEST_F(DebugFileTest, EachKindWritesItsMarkerAndAnUnknownKindAnEmptyLine) {
    DebugFile* file = AddDebugFile();
    struct Case {
        DebugFile::LogType type;
        std::string body;
    };
    const std::vector<Case> cases = {
        {DebugFile::LogType::Log, " - Log: m"},
        {DebugFile::LogType::LogWarning, " - LogWarning: m"},
        {DebugFile::LogType::LogError, " - LogError: m"},
        {DebugFile::LogType::LogException, " - LogException: m"},
    };
    for (const Case& c : cases) {
        file->Log("m", c.type);
    }
    // No enumerator has the value 7. The entry is neither refused nor written as a plain log: it
    // becomes a line with no stamp, marker or message.
    file->Log("m", static_cast<DebugFile::LogType>(7));
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Body(lines[i]), cases[i].body);
    }
    EXPECT_EQ(lines.back(), "");
}

TEST_F(DebugFileTest, DebugOperationsWriteTheirKindAndAnyPrintableMessage) {
    AddDebugFile();
    Debug::Log(42);
    Debug::LogWarning(std::string("low ammo"));
    Debug::LogError(Point{3, -4});
    Debug::Log(1.5f);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Body(lines[0]), " - Log: 42");
    EXPECT_EQ(Body(lines[1]), " - LogWarning: low ammo");
    EXPECT_EQ(Body(lines[2]), " - LogError: (3, -4)");
    EXPECT_EQ(Body(lines[3]), " - Log: 1.5");
}

TEST_F(DebugFileTest, MultiLineMessageSpansLinesThatEachCountTowardsTheLimit) {
    AddDebugFile(3);
    // The two newlines turn one entry into three lines, which just fill the limit of 3. The stamp
    // and marker stand on the first of them alone.
    Debug::LogError("Build Error - iOS store page URL not setup properly.\nWill fail iOS publish "
                    "build.\nthird");
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Body(lines[0]), " - LogError: Build Error - iOS store page URL not setup properly.");
    EXPECT_EQ(lines[1], "Will fail iOS publish build.");
    EXPECT_EQ(lines[2], "third");

    // Rolling works by line and not by entry, so the stamped first line goes and the rest of the
    // old message stays behind without its stamp.
    Debug::Log("next");
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Will fail iOS publish build.");
    EXPECT_EQ(lines[1], "third");
    EXPECT_EQ(Body(lines[2]), " - Log: next");
}

TEST_F(DebugFileTest, LogErrorWithAContextObjectWritesTheSameEntry) {
    DebugFile* file = AddDebugFile();
    const engine::Object* context = file->gameObject();
    Debug::LogError("Ad Error - Must enable admob banner ad.");
    Debug::LogError("Ad Error - Must enable admob banner ad.", context);
    // The context may be of any type, here a plain int, and leaves no trace in the text.
    Debug::LogError("Ad Error - Must enable admob banner ad.", 7);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Body(lines[0]), " - LogError: Ad Error - Must enable admob banner ad.");
    EXPECT_EQ(Body(lines[1]), Body(lines[0]));
    EXPECT_EQ(Body(lines[2]), Body(lines[0]));
}

TEST_F(DebugFileTest, NothingIsWrittenWithoutADebugFileInTheScene) {
    engine::GameObject::Create("Other");
    Debug::Log("lost");
    Debug::LogError("lost", nullptr);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(DebugFileTest, NothingIsWrittenByADisabledDebugFile) {
    DebugFile* file = AddDebugFile(15, false);
    Debug::LogWarning("lost");
    // Calls the component without going through Debug, so DebugFile itself must refuse to write
    // while disabled.
    file->Log("lost", DebugFile::LogType::LogError);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(DebugFileTest, NothingIsWrittenWhileTheGameIsNotRunning) {
    AddDebugFile();
    engine::Application::SetPlaying(false);
    Debug::Log("lost");
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(DebugFileTest, DebugBindsOnceSoALaterDebugFileIsNotPickedUp) {
    // A search that finds nothing counts as the one binding too: after this call Debug stays
    // without a file, even once a DebugFile is in the scene.
    Debug::Log("before");
    AddDebugFile();
    Debug::Log("after");
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(DebugFileTest, FileThatCannotBeCreatedIsReportedOnTheConsoleAndTheEntryLost) {
    DebugFile* file = AddDebugFile();
    // The path changes after the component was created, and the failure below shows that the new
    // path is the one used for writing. The folder is not made on demand.
    engine::Application::SetPersistentDataPath((_saveDir / "no-such-folder").string());
    ::testing::internal::CaptureStderr();
    file->Log("lost", DebugFile::LogType::Log);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "DebugFile - File does not exist!\n");
    EXPECT_FALSE(std::filesystem::exists(_saveDir / "no-such-folder"));
}
