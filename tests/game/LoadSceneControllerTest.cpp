// The splash: logo alpha, minimum time, slow loads, one controller only.
#include "game/core/LoadSceneController.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "fixtures/EngineFixture.h"

namespace {

class LoadSceneControllerTest : public EngineFixture {
protected:
    // Negative until the Game scene is activated, which is how the tests tell that the switch has
    // not happened yet.
    double activatedAt = -1;
    engine::Image* logo = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // The target scene and the listener are registered before the controller is built, so both
        // are in place when it starts loading. The scene itself can be empty.
        engine::SceneManager::RegisterBuilder("Game", [] {});
        engine::SceneManager::SetActivatedListener([this](const std::string& name) {
            if (name == "Game") {
                activatedAt = engine::Time::timeAsDouble();
            }
        });
        auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
            {"name": "Ctrl", "components": [{"type": "LoadSceneController",
                                             "_kestrunLogoImage": "Canvas/Logo"}]},
            {"name": "Canvas", "rect": true, "children": [
                {"name": "Logo", "rect": true, "components": [{"type": "Image"}]}]}]})"),
                                              "Loading.json");
        // Roots come back in the order of the JSON list, so index 1 is the Canvas.
        logo = roots[1]->transform()->Find("Logo")->gameObject()->GetComponent<engine::Image>();
    }
};

} // namespace

TEST_F(LoadSceneControllerTest, LogoStartsInvisibleAndFadesInOverOnePointOneSeconds) {
    EXPECT_FLOAT_EQ(logo->color().a, 0.0f);
    Step(1);
    float early = logo->color().a;
    EXPECT_GT(early, 0.0f);
    // One frame and 0.5 s is about half of the fade. The 0.6 s added below brings the total to
    // roughly 1.12 s, just past its end.
    StepSeconds(0.5);
    EXPECT_GT(logo->color().a, early);
    EXPECT_LT(logo->color().a, 1.0f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(logo->color().a, 1.0f);
}

TEST_F(LoadSceneControllerTest, QuickLoadStillWaitsForTheMinimumSplashTime) {
    // The load is ready long before the 4.1 s minimum, so the minimum alone decides: nothing at
    // 4.05 s, switched by 4.15 s.
    engine::SceneManager::SetPreparationTime(1.0);
    StepSeconds(4.05);
    EXPECT_LT(activatedAt, 0.0);
    StepSeconds(0.1);
    EXPECT_GE(activatedAt, 4.1);
    // Allows three frames at 60 per second, since activation can only fall on a frame.
    EXPECT_LT(activatedAt, 4.1 + 3.0 / 60.0);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
}

TEST_F(LoadSceneControllerTest, SlowLoadActivatesAsSoonAsItIsReady) {
    // Now the load outlasts the minimum, so the switch follows readiness at 6 s with no further
    // wait.
    engine::SceneManager::SetPreparationTime(6.0);
    StepSeconds(5.9);
    EXPECT_LT(activatedAt, 0.0);
    StepSeconds(0.2);
    EXPECT_GE(activatedAt, 6.0);
    EXPECT_LT(activatedAt, 6.0 + 3.0 / 60.0);
}

TEST_F(LoadSceneControllerTest, ControllerSurvivesTheSwitchThenDestroysItself) {
    // A Ref turns false once its object is destroyed, so it can be tested safely afterwards where
    // a raw pointer could not.
    engine::Ref<LoadSceneController> ctrl(LoadSceneController::Instance());
    ASSERT_TRUE(ctrl);
    StepSeconds(4.2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    Step(2);
    EXPECT_FALSE(ctrl);
    EXPECT_EQ(LoadSceneController::Instance(), nullptr);
}

TEST_F(LoadSceneControllerTest, DuplicateDestroysItsOwnObjectAndLeavesInstance) {
    LoadSceneController* first = LoadSceneController::Instance();
    engine::GameObject* dup = engine::GameObject::Create("Dup");
    dup->AddComponent<LoadSceneController>();
    engine::Ref<engine::GameObject> dupRef(dup);
    Step(1);
    EXPECT_FALSE(dupRef);
    EXPECT_EQ(LoadSceneController::Instance(), first);
}
