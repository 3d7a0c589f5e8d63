// Unhandled exceptions reach the log file and the on-screen list as two entries each; other
// log kinds are ignored, and a destroyed or disabled hook is never called.
#include "game/debug/DebugException.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "game/debug/DebugFile.h"
#include "game/debug/DebugScreen.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Throws from its first Update and stays quiet afterwards, which gives a test one real unhandled
// exception however many frames it steps.
class Thrower : public engine::Component {
public:
    void Update() override {
        if (!_thrown) {
            // Must be set before the throw, which leaves the function at once. Set after it, the
            // flag would stay false and each frame would throw again.
            _thrown = true;
            throw std::runtime_error("boom");
        }
    }

private:
    bool _thrown = false;
};

class DebugExceptionTest : public EngineFixture {
protected:
    // The debug object with the given components, as a scene file places them.
    engine::GameObject* AddDebugObject(const nlohmann::json& components) {
        nlohmann::json scene = {{"objects", {{{"name", "Debug"}, {"components", components}}}}};
        return engine::SceneFile::Build(scene, "Debug.json")[0];
    }
    engine::GameObject* AddFullDebugObject() {
        return AddDebugObject(
            {{{"type", "DebugFile"}}, {{"type", "DebugScreen"}}, {{"type", "DebugException"}}});
    }

    // Entries without their time stamps.
    std::vector<std::string> Bodies() const {
        // With no log file the stream fails to open, the loop does not run and the list is empty.
        std::vector<std::string> bodies;
        std::ifstream in(_saveDir / "Debug.dat");
        for (std::string line; std::getline(in, line);) {
            // Keeps the separator: a stamped line becomes " - LogException: boom". A line without
            // " - " would make substr throw std::out_of_range, so an entry of another shape fails
            // the test.
            bodies.push_back(line.substr(line.find(" - ")));
        }
        return bodies;
    }

    static void ReportException(const std::string& stackTrace = "A.B ()") {
        engine::Application::ReportLog("boom", stackTrace, engine::LogType::Exception);
    }
};

} // namespace

TEST_F(DebugExceptionTest, ExceptionInUpdateWritesTheMessageThenTheFirstFrame) {
    engine::GameObject* debug = AddFullDebugObject();
    engine::GameObject::Create("Thrower")->Attach(std::make_unique<Thrower>(), "Thrower");
    // The exception does not end the loop: a second frame runs after it, and the lists below still
    // hold a single pair of entries.
    Step(2);
    EXPECT_EQ(Bodies(), (std::vector<std::string>{" - LogException: boom",
                                                  " - LogException: Thrower.Update ()"}));
    EXPECT_EQ(debug->GetComponent<DebugScreen>()->textArray(),
              (std::vector<std::string>{"<#E35BF9FF>boom</color>\n",
                                        "<#E35BF9FF>Thrower.Update ()</color>\n"}));
}

TEST_F(DebugExceptionTest, StackTraceIsCutAfterItsFirstClosingParenthesis) {
    engine::GameObject* debug = AddFullDebugObject();
    // The cut falls after the first ")", which closes the empty parameter list. The source
    // position in the second pair of parentheses and the next frame are both dropped, leaving
    // "PlayerController.Fire ()".
    ReportException("PlayerController.Fire () (at PlayerController.cpp:12)\nLoop.RunFrame ()");
    EXPECT_EQ(Bodies(), (std::vector<std::string>{" - LogException: boom",
                                                  " - LogException: PlayerController.Fire ()"}));
    EXPECT_EQ(debug->GetComponent<DebugScreen>()->textArray().back(),
              "<#E35BF9FF>PlayerController.Fire ()</color>\n");
}

TEST_F(DebugExceptionTest, OtherLogKindsAreIgnored) {
    engine::GameObject* debug = AddFullDebugObject();
    for (engine::LogType type : {engine::LogType::Error, engine::LogType::Assert,
                                 engine::LogType::Warning, engine::LogType::Log}) {
        engine::Application::ReportLog("not recorded", "A.B ()", type);
    }
    // The file must not even be created, which is stricter than finding it empty.
    EXPECT_FALSE(std::filesystem::exists(_saveDir / "Debug.dat"));
    EXPECT_TRUE(debug->GetComponent<DebugScreen>()->textArray().empty());
}

TEST_F(DebugExceptionTest, ScreenAloneStillGetsTheEntries) {
    // No DebugFile is on the object, so the hook has to cope without one and still pass both
    // entries to the screen.
    engine::GameObject* debug =
        AddDebugObject({{{"type", "DebugScreen"}}, {{"type", "DebugException"}}});
    ReportException();
    EXPECT_EQ(debug->GetComponent<DebugScreen>()->textArray().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(_saveDir / "Debug.dat"));
}

TEST_F(DebugExceptionTest, DestroyedHookIsNeverCalledAgain) {
    engine::GameObject* debug = AddFullDebugObject();
    engine::Destroy(debug->GetComponent<DebugException>());
    // Gives the destruction a frame to take effect before the exception is reported. DebugFile is
    // still in place, so an entry from the hook would show up as a file.
    Step();
    ReportException();
    EXPECT_FALSE(std::filesystem::exists(_saveDir / "Debug.dat"));
}

TEST_F(DebugExceptionTest, HookDisabledAtCreationNeverSubscribes) {
    // DebugFile is left enabled, so the absence of a file can be put down to the disabled hook.
    AddDebugObject({{{"type", "DebugFile"}}, {{"type", "DebugException"}, {"enabled", false}}});
    ReportException();
    EXPECT_FALSE(std::filesystem::exists(_saveDir / "Debug.dat"));
}
