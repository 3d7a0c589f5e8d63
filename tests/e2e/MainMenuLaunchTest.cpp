// The shipped start-up: after the splash and the date of birth the game scene opens on the main
// menu, whose panel is the only one on screen, and a tap on its options button and the back key
// work on the real layout.
#include "engine/core/ObjectStore.h"
#include "engine/input/InputScript.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "fixtures/AgeGate.h"
#include "fixtures/DisplayFixture.h"
#include "fixtures/MenuScene.h"
#include "fixtures/ShippedGameStart.h"
#include "game/debug/Debug.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIController.h"

#include <string>
#include <vector>

namespace {

using UIType = UIController::UIType;

class MainMenuLaunchTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        Open(540, 960);
        ASSERT_TRUE(StartShippedGame());
        ui = UIController::Instance();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        DisplayFixture::TearDown();
        Debug::ForgetDebugFileForTests();
    }
    static engine::RectTransform* PanelOf(const char* screen) {
        return MenuScene::Find(std::string("UI/") + screen)->GetComponent<UIAnimator>()->UIRect();
    }
    // Taps the centre of a centre-pivoted object.
    static void Tap(const std::string& path) {
        engine::Vector3 world = MenuScene::Find(path)->transform()->position();
        engine::Vector3 screen = engine::Canvas::WorldToScreenPoint(world);
        engine::InputScript::Tap(0, {screen.x, screen.y});
        Step(3);
    }

    UIController* ui = nullptr;
};

TEST_F(MainMenuLaunchTest, AfterTheSplashTheMainMenuIsTheActiveScreenAndAloneOnScreen) {
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(PanelOf("MainMenu")->anchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_FLOAT_EQ(PanelOf("MainMenu")->localScale().x, 1.0f);
    for (const char* other : {"Options", "Credits", "Confirm", "Info"}) {
        EXPECT_EQ(PanelOf(other)->anchoredPosition().y, -UIAnimator::OffScreenOffset) << other;
    }
}

// The run's labels (score, coins, level number) leave with the HUD's panel; the offer button,
// the next level's welcome line and hint and the shop picture belong outside runs and stay.
TEST_F(MainMenuLaunchTest, TheHudShowsOnlyWhatPrecedesARunUnderTheMainMenu) {
    const float w = static_cast<float>(engine::Display::width());
    const float h = static_cast<float>(engine::Display::height());
    std::vector<engine::Graphic*> graphics;
    MenuScene::Find("HUD")->GetComponentsInChildren<engine::Graphic>(graphics);
    ASSERT_FALSE(graphics.empty());
    for (const engine::Graphic* g : graphics) {
        bool offer = false;
        for (const engine::Transform* t = g->transform(); t != nullptr; t = t->parent()) {
            const std::string& name = t->gameObject()->name();
            offer = offer || name.starts_with("RewardVideo") || name == "LevelName" ||
                    name == "LevelHint" || name == "ShopButton";
        }
        const auto* rect = static_cast<const engine::RectTransform*>(g->transform());
        const engine::Rect r = rect->rect();
        const engine::Vector3 at = rect->position();
        const engine::Vector3 scale = rect->lossyScale();
        const float left = at.x + r.x * scale.x, right = left + r.width * scale.x;
        const float bottom = at.y + r.y * scale.y, top = bottom + r.height * scale.y;
        const bool onScreen = right > 0.0f && left < w && top > 0.0f && bottom < h;
        EXPECT_TRUE(offer || !onScreen) << g->gameObject()->name() << " is on screen";
    }
    for (const char* name : {"HUD/LevelName", "HUD/LevelHint"}) {
        EXPECT_FALSE(MenuScene::Find(name)->GetComponent<engine::Text>()->text().empty()) << name;
    }
}

TEST_F(MainMenuLaunchTest, ATapOnOptionsAndTheBackKeyWorkOnTheShippedLayout) {
    Tap("UI/MainMenu/Panel/Buttons/Options");
    EXPECT_EQ(ui->ActiveUI(), UIType::Options);
    StepSeconds(0.5);
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);

    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step(2);
    ASSERT_EQ(ui->ActiveUI(), UIType::Confirm);
    EXPECT_EQ(
        MenuScene::Find("UI/Confirm/Panel/Card/Header/Title")->GetComponent<engine::Text>()->text(),
        "Exit Game");
}

} // namespace
