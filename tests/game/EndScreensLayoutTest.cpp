// The game-over, rate and tutorial layouts as shipped: drawn on the narrowest, the tallest and
// the widest portrait screens the game supports, every visible element stays on the screen.
// Set DEEPSHOT_SCREENSHOT_DIR to keep the frames as PNG files.
#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "engine/render/Display.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "fixtures/DisplayFixture.h"
#include "fixtures/SceneJson.h"
#include "fixtures/StandInScreen.h"
#include "game/core/GameController.h"
#include "game/level/LevelController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UITutorial.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;

// Returns the first object of a shipped UI part file, so the test measures the layout the game
// loads. A part's root has to be the first entry of "objects".
Json Part(const char* name) {
    return engine::SceneFile::Read(engine::Application::dataPath() + "/scene/parts/ui/" + name +
                                   ".json")["objects"][0];
}

// Opens a display of a given size, loads the UI parts into one canvas and measures the screen
// being shown. Build comes before Shoot, which uses the controller and the open display.
class EndScreensLayoutTest : public DisplayFixture {
protected:
    void Build(int width, int height) {
        // The display is opened before the scene is loaded, so the canvas is laid out for this
        // size from its first frame.
        Open(width, height);
        Json game = SceneJson::Screen("Game", {{"type", "StandInScreen"}});
        Json ui = {
            {"name", "UI"},
            {"rect", true},
            {"components",
             {{{"type", "Canvas"}, {"sortingOrder", 20}},
              {{"type", "CanvasScaler"}},
              {{"type", "UIController"},
               {"_uiBackgroundGO", "UI/Background"},
               {"_uiGame", "UI/Game"},
               {"_uiGameOver", "UI/GameOver"},
               {"_uiRateGame", "UI/RateGame"},
               {"_uiTutorial", "UI/Tutorial"}}}},
            {"children",
             {Part("Background"), game, Part("GameOver"), Part("RateGame"), Part("Tutorial")}}};
        Json objects = {SceneJson::Single("SaveGameController"),
                        SceneJson::Single("AssetController"), SceneJson::Single("LevelController"),
                        SceneJson::Single("GameController"), ui};
        engine::SceneFile::Build(SceneJson::WithStandInScreens({{"objects", objects}}),
                                 "EndScreensLayoutTest");
        Step();
        LevelController::Instance()->GenerateLevel();
        controller = UIController::Instance();
        // The game screen goes in first, so the end screens and the tutorial open from the state a
        // run would leave.
        controller->PushUI(UIType::Game);
    }
    // A reference to the live save data: values assigned through it are what the screens find when
    // they open next.
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // Lets the panel settle, draws, checks that the screen's visible parts are on screen and
    // keeps the frame when asked to.
    void Shoot(UIType type, const std::string& name) {
        StepSeconds(0.5);
        engine::Display::Render();
        const float w = static_cast<float>(engine::Display::width());
        const float h = static_cast<float>(engine::Display::height());
        std::vector<engine::Graphic*> graphics;
        // Takes the graphics under this one screen, so elements of other screens in the same
        // canvas are not measured.
        controller->ScreenOf(type)->gameObject()->GetComponentsInChildren<engine::Graphic>(
            graphics);
        // With no graphics the loop below would check nothing and pass. A failure here leaves
        // Shoot but not the calling test.
        ASSERT_FALSE(graphics.empty());
        for (const engine::Graphic* g : graphics) {
            // Ripples are masked by their button's face and larger on purpose.
            if (g->gameObject()->name() == "Ripple" || g->gameObject()->name() == "Background") {
                continue;
            }
            const auto* rect = static_cast<const engine::RectTransform*>(g->transform());
            const engine::Rect r = rect->rect();
            const engine::Vector3 at = rect->position();
            const engine::Vector3 scale = rect->lossyScale();
            // The rect is relative to the element's position and unscaled. With the position at
            // 270, r.x at -100, a width of 200 and a scale of 1.5, left is 270 - 150 = 120 and
            // right is 120 + 300 = 420. Rotation is not taken into account.
            const float left = at.x + r.x * scale.x, right = left + r.width * scale.x;
            const float bottom = at.y + r.y * scale.y, top = bottom + r.height * scale.y;
            // Half a pixel of slack on each side absorbs rounding in the scaled layout.
            EXPECT_TRUE(left >= -0.5f && right <= w + 0.5f && bottom >= -0.5f && top <= h + 0.5f)
                << name << ": " << g->gameObject()->name() << " spans x " << left << ".." << right
                << ", y " << bottom << ".." << top << " on " << w << "x" << h;
        }
        if (const char* dir = std::getenv("DEEPSHOT_SCREENSHOT_DIR")) {
            // The size is part of the file name, as in "gameover-lost-540x960.png", so the frames
            // of one screen at different sizes do not overwrite each other.
            const std::string size = std::to_string(engine::Display::width()) + "x" +
                                     std::to_string(engine::Display::height());
            EXPECT_TRUE(engine::Display::SaveScreenshot(std::string(dir) + "/" + name + "-" + size +
                                                        ".png"));
        }
    }

    UIController* controller = nullptr;
};

TEST_F(EndScreensLayoutTest, GameOverRateAndTutorialFitEverySupportedPortraitScreen) {
    // Width over height runs from 0.43 for 1080x2520 to 0.75 for 768x1024, with 540x960 the
    // smallest in pixels.
    const int sizes[][2] = {{540, 960}, {1080, 2340}, {1080, 2520}, {768, 1024}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Build(size[0], size[1]);
        // A score below the high score, both of four digits; the second pass uses five digits,
        // which take more room.
        Record().HighScore = 5678;
        Record().Score = 1234;
        controller->DisplayUIGameOver();
        Shoot(UIType::GameOver, "gameover-lost");

        // A cleared level: the world controller's flag is not in this scene, so the title is
        // written as the screen writes it for a won run.
        controller->DisplayUIGame();
        // Set after the return to the game screen and before the next game-over screen opens, so
        // that screen starts with the new score.
        Record().Score = 98765;
        controller->DisplayUIGameOver();
        auto* gameOver = dynamic_cast<UIGameOver*>(controller->UIGameOver());
        gameOver->TitleLabel()->set_text(
            UIGameOver::TitleText(LevelController::Instance()->TheCurrentLevel().Name, true));
        Shoot(UIType::GameOver, "gameover-cleared");

        // Five finished runs are counted before the rate screen is asked for, and the assertion
        // after it makes sure that the screen really opened before it is measured.
        for (int run = 0; run < 5; ++run) {
            GameController::Instance()->IncrementGamePlayCounter();
        }
        controller->DisplayUIRateGame();
        ASSERT_EQ(controller->ActiveUI(), UIType::RateGame);
        engine::ObjectStore::Find("Stars")->GetComponent<engine::Slider>()->set_value(0.7f);
        Shoot(UIType::RateGame, "rategame");

        controller->UIHide();
        controller->DisplayUIGame();
        controller->DisplayUITutorial();
        ASSERT_EQ(controller->ActiveUI(), UIType::Tutorial);
        auto* tutorial = dynamic_cast<UITutorial*>(controller->UITutorial());
        // Pages count from 1 and the first is open already, so each page is shot before moving on.
        // The step after the last page is not measured.
        for (int page = 1; page <= tutorial->MaxTutorialPages(); ++page) {
            Shoot(UIType::Tutorial, "tutorial-page" + std::to_string(page));
            tutorial->NextTutorialPage();
        }
        // The next size opens a display and loads a scene of its own, so both are closed down
        // here, inside the loop.
        engine::Display::Close();
        engine::Loop::Reset();
    }
}

} // namespace
