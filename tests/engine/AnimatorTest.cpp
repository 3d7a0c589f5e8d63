// The sprite animation state machine: transitions on bool parameters (any-state and listed
// sources, first match wins, never to the current state), frame sequences at their rate, looping
// or holding, frozen by a time scale of 0, and scene files that name what does not exist.
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DataError.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// A graph shaped like the character's: hurt from anywhere, then fall, walk or idle.
Json CharacterAnimator() {
    // The Hurt transition lists no sources, so it applies from any state. The other three need
    // Hurt to be false and divide Grounded and Moving between them, so no two of them match at
    // once: not grounded gives Fall whatever Moving says, grounded gives Walk or Idle. No source
    // list contains its own target.
    return Json::parse(R"({
        "type": "Animator",
        "parameters": {"Grounded": true, "Moving": false, "Hurt": false},
        "states": [
            {"name": "Idle", "frames": ["F0", "F1"], "frameRate": 2},
            {"name": "Walk", "frames": ["F0", "F1", "F2", "F3"], "frameRate": 10},
            {"name": "Fall", "frames": ["F2"]},
            {"name": "Hurt", "frames": ["F0", "F1", "F2"], "frameRate": 10, "loop": false}],
        "transitions": [
            {"to": "Hurt", "when": {"Hurt": true}},
            {"from": ["Idle", "Walk", "Hurt"], "to": "Fall", "when": {"Hurt": false, "Grounded": false}},
            {"from": ["Idle", "Fall", "Hurt"], "to": "Walk",
             "when": {"Hurt": false, "Grounded": true, "Moving": true}},
            {"from": ["Walk", "Fall", "Hurt"], "to": "Idle",
             "when": {"Hurt": false, "Grounded": true, "Moving": false}}]})");
}

class AnimatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // One-pixel frames in a data folder of the test's own.
        const std::filesystem::path sprites = _saveDir / "sprites";
        // The folder must exist before the loop, since an output stream creates a file but not its
        // directory.
        std::filesystem::create_directories(sprites);
        for (int i = 0; i < 4; ++i) {
            // The index is written twice before the zeros, so frame 2 gets the colour #220000 and
            // the four sprites differ. The temporary stream closes at the end of the statement, so
            // each file is complete before a sprite is loaded.
            std::ofstream(sprites / ("F" + std::to_string(i) + ".txt"))
                << "palette\nx #" << i << i << "0000\npixels\nx\n";
        }
        engine::Application::SetDataPath(_saveDir.string());
    }

    // The graph goes through the scene loader as a component of one object, next to the
    // SpriteRenderer it drives. A DataError from the loader is not caught here, which the test of
    // broken scenes relies on.
    engine::Animator* Build(const Json& animator) {
        Json scene = {
            {"objects",
             {{{"name", "Character"}, {"components", {{{"type", "SpriteRenderer"}}, animator}}}}}};
        roots = engine::SceneFile::Build(scene, "Test.json");
        renderer = roots[0]->GetComponent<engine::SpriteRenderer>();
        return roots[0]->GetComponent<engine::Animator>();
    }
    // Index of the frame sprite the renderer shows, -1 for none of them.
    int Shown() const {
        // This compares sprites, not positions in the state's sequence: Fall has the single frame
        // F2, so it gives 2 here.
        for (int i = 0; i < 4; ++i) {
            if (renderer->sprite() == engine::SpriteLibrary::Get("F" + std::to_string(i))) {
                return i;
            }
        }
        return -1;
    }

    std::vector<engine::GameObject*> roots;
    engine::SpriteRenderer* renderer = nullptr;
};

} // namespace

TEST_F(AnimatorTest, StartsInTheFirstStateShowingItsFirstFrame) {
    engine::Animator* animator = Build(CharacterAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_FALSE(animator->GetBool("Moving"));
    // An unknown parameter reads as false, and setting it neither fails nor adds it.
    EXPECT_FALSE(animator->GetBool("Nope"));
    animator->SetBool("Nope", true);
    EXPECT_FALSE(animator->HasParameter("Nope"));
}

TEST_F(AnimatorTest, TransitionsFollowTheBoolParameters) {
    struct Case {
        bool grounded;
        bool moving;
        bool hurt;
        const char* state;
    };
    // Each row is set in turn on the same animator, then one frame runs.
    const Case cases[] = {
        {true, true, false, "Walk"},  {true, false, false, "Idle"}, {false, false, false, "Fall"},
        {false, true, false, "Fall"}, {true, true, false, "Walk"},  {true, true, true, "Hurt"},
        {false, true, true, "Hurt"},  {false, true, false, "Fall"}, {true, false, true, "Hurt"},
        {true, false, false, "Idle"}, {false, false, true, "Hurt"}, {true, true, false, "Walk"},
    };
    engine::Animator* animator = Build(CharacterAnimator());
    Step();
    // The rows depend on their order, as each starts in the state the row before left. In the
    // fourth, for example, the animator is already in Fall and stays there, because both ways out
    // to Walk and Idle need Grounded.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("grounded ") + (c.grounded ? "1" : "0") + " moving " +
                     (c.moving ? "1" : "0") + " hurt " + (c.hurt ? "1" : "0"));
        // The three values are set before the frame runs, so the transitions see only the finished
        // combination and not the steps between.
        animator->SetBool("Grounded", c.grounded);
        animator->SetBool("Moving", c.moving);
        animator->SetBool("Hurt", c.hurt);
        EXPECT_EQ(animator->GetBool("Hurt"), c.hurt);
        Step();
        EXPECT_EQ(animator->currentStateName(), c.state);
    }
}

TEST_F(AnimatorTest, FramesAdvanceAtTheStateRateAndLoopOrHoldTheLast) {
    engine::Animator* animator = Build(CharacterAnimator());
    animator->SetBool("Moving", true);
    // This short frame only makes the change to Walk; the sampling starts after it.
    Step(1, 0.01);
    ASSERT_EQ(animator->currentStateName(), "Walk");
    EXPECT_EQ(Shown(), 0) << "a state starts at its first frame";
    // Walk: 4 frames at 10 a second, looping; sampled mid-frame.
    Step(1, 0.05);
    std::vector<int> walk;
    for (int i = 0; i < 6; ++i) {
        // The half-frame offset keeps the samples away from the 0.1 second borders, where rounding
        // could decide the frame. About 0.15 seconds into Walk gives frame 1, 0.35 gives 3, and
        // 0.45 wraps round to 0.
        Step(1, 0.1);
        walk.push_back(Shown());
    }
    EXPECT_EQ(walk, (std::vector<int>{1, 2, 3, 0, 1, 2}));

    // Hurt: 3 frames at 10 a second, held on the last.
    animator->SetBool("Hurt", true);
    // Walk was showing F2 at this point, so the 0 below shows that the new state does not carry on
    // from the old position.
    Step(1, 0.01);
    ASSERT_EQ(animator->currentStateName(), "Hurt");
    EXPECT_EQ(Shown(), 0) << "entering again restarts the sequence";
    Step(1, 0.05);
    std::vector<int> hurt;
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.1);
        // currentFrame is the position within the state's own sequence. It reaches 2 at about 0.25
        // seconds and stays there, because Hurt has loop set to false.
        hurt.push_back(animator->currentFrame());
    }
    EXPECT_EQ(hurt, (std::vector<int>{1, 2, 2, 2, 2}));
}

TEST_F(AnimatorTest, ATimeScaleOfZeroFreezesTheFramesButNotTheTransitions) {
    engine::Animator* animator = Build(CharacterAnimator());
    animator->SetBool("Moving", true);
    Step(1, 0.15);
    ASSERT_EQ(animator->currentStateName(), "Walk");
    engine::Time::set_timeScale(0.0f);
    // At normal speed this second would move Walk on by ten frames, to index 2 of 4, so a sequence
    // that kept running could not end on 0 by looping.
    Step(10, 0.1);
    EXPECT_EQ(Shown(), 0);
    // Transitions are still decided while time stands still, and the new state's first frame, F2,
    // is shown without any time passing.
    animator->SetBool("Grounded", false);
    Step();
    EXPECT_EQ(animator->currentStateName(), "Fall");
    EXPECT_EQ(Shown(), 2);
}

TEST_F(AnimatorTest, ScenesNamingMissingStatesOrParametersStopLoading) {
    struct Case {
        const char* what;
        const char* animator;
        // A piece of the error text that names the faulty entry, so a load that fails for some
        // other reason does not pass.
        const char* problem;
    };
    // Each graph has one fault. In the last, the parameter exists but its condition is the number
    // 1, which must be refused and not read as true.
    const Case cases[] = {
        {"transition to nothing",
         R"({"type": "Animator", "states": [{"name": "A", "frames": ["F0"]}],
             "transitions": [{"to": "B"}]})",
         "no state 'B'"},
        {"transition from nothing",
         R"({"type": "Animator", "states": [{"name": "A", "frames": ["F0"]}],
             "transitions": [{"from": "C", "to": "A"}]})",
         "no state 'C'"},
        {"unknown parameter",
         R"({"type": "Animator", "states": [{"name": "A", "frames": ["F0"]}],
             "transitions": [{"to": "A", "when": {"Jump": true}}]})",
         "no parameter 'Jump'"},
        {"state without frames", R"({"type": "Animator", "states": [{"name": "A", "frames": []}]})",
         "has no frames"},
        {"no states", R"({"type": "Animator"})", "at least one state"},
        {"missing frame sprite",
         R"({"type": "Animator", "states": [{"name": "A", "frames": ["Missing"]}]})", "Missing"},
        {"condition not a bool",
         R"({"type": "Animator", "parameters": {"Jump": false},
             "states": [{"name": "A", "frames": ["F0"]}],
             "transitions": [{"to": "A", "when": {"Jump": 1}}]})",
         "when.Jump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Build(Json::parse(c.animator));
            // Reached only when the broken graph loads without an exception.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}
