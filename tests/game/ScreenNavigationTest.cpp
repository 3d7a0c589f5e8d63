// Keyboard and gamepad navigation on the shipped menu screens: the focus order of two screens,
// the arrows' spatial moves, no frame for a pointer player, the focus following the screen in
// front (a dialog included), the press on release, and Escape and a gamepad's B as back.
#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/render/Display.h"
#include "engine/ui/UINavigation.h"
#include "fixtures/DisplayFixture.h"
#include "fixtures/MenuScene.h"
#include "game/ui/UIController.h"
#include "game/ui/UIOptions.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::UINavigation;
using UIType = UIController::UIType;

class ScreenNavigationTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        Open(540, 960);
        MenuScene::Build(_saveDir);
        Step();
        ui = UIController::Instance();
        ASSERT_NE(ui, nullptr);
        // The volume rows as the game shows them: the chosen step is not pressable.
        dynamic_cast<UIOptions*>(ui->UIOptions())->UpdateGameUI();
        ui->DisplayUIMainMenu();
        Settle();
    }
    // Long enough for any panel to finish moving in.
    static void Settle() { StepSeconds(1.0); }
    // A key pressed and let go, then the screens settle.
    static void Key(KeyCode key) {
        InputScript::TapKey(key);
        Step(2);
        Settle();
    }
    // The focused widget's object name, "" when nothing is focused.
    static std::string Focused() {
        const engine::Selectable* s = UINavigation::focused();
        return s != nullptr ? s->gameObject()->name() : "";
    }
    // The same with its parent's name before it ("Music/Step0").
    static std::string FocusedPath() {
        const engine::Selectable* s = UINavigation::focused();
        return s != nullptr ? s->gameObject()->parentObject()->name() + "/" + Focused() : "";
    }
    static bool FrameShown() {
        const engine::GameObject* frame = UINavigation::highlight();
        return frame != nullptr && frame->activeInHierarchy();
    }
    // Tab through the screen once round: each focus in turn, starting from the first.
    static std::vector<std::string> TabOrder() {
        std::vector<std::string> seen{FocusedPath()};
        for (int i = 0; i < 30; ++i) {
            Key(KeyCode::Tab);
            if (FocusedPath() == seen.front()) {
                break;
            }
            seen.push_back(FocusedPath());
        }
        return seen;
    }

    UIController* ui = nullptr;
};

} // namespace

TEST_F(ScreenNavigationTest, TabGoesRoundEachScreenInReadingOrder) {
    struct Case {
        UIType screen;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {UIType::MainMenu,
         {"Panel/Play", "Buttons/Missions", "Buttons/Shop", "Buttons/Options", "Footer/Rate",
          "Footer/Credits"}},
        // The selected volume steps (4 of 0..5) are not interactable and are left out.
        {UIType::Options,
         {"Header/Back", "Music/Step0", "Music/Step1", "Music/Step2", "Music/Step3", "Music/Step5",
          "Sound/Step0", "Sound/Step1", "Sound/Step2", "Sound/Step3", "Sound/Step5",
          "Vibrate/Toggle", "Tutorial/Toggle", "Card/Comfort", "Card/Credits", "Card/Reset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToName(c.screen));
        if (c.screen == UIType::Options) {
            // While navigating, a new screen's first widget takes the focus by itself.
            ui->DisplayUIOptions();
            Settle();
        } else {
            Key(KeyCode::Tab); // the first key only shows the focus
        }
        ASSERT_EQ(ui->ActiveUI(), c.screen);
        EXPECT_EQ(TabOrder(), c.order);
        InputScript::PressKey(KeyCode::Shift);
        Key(KeyCode::Tab);
        EXPECT_EQ(FocusedPath(), c.order.back()) << "Shift+Tab goes back round";
        InputScript::ReleaseKey(KeyCode::Shift);
        Step();
    }
}

TEST_F(ScreenNavigationTest, ArrowsGoToTheNearestWidgetThatWay) {
    struct Case {
        KeyCode key;
        const char* to;
    };
    // From Play, the big button over the row of three, with the footer of two below. Where
    // nothing lies that way, the arrow takes the reading order (and stops at its ends).
    const Case cases[] = {
        {KeyCode::DownArrow, "Shop"},     {KeyCode::RightArrow, "Options"},
        {KeyCode::DownArrow, "Credits"},  {KeyCode::LeftArrow, "Rate"},
        {KeyCode::UpArrow, "Missions"},   {KeyCode::UpArrow, "Play"},
        {KeyCode::LeftArrow, "Missions"}, {KeyCode::RightArrow, "Shop"},
        {KeyCode::RightArrow, "Options"}, {KeyCode::RightArrow, "Rate"},
    };
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "Play");
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_EQ(Focused(), c.to) << engine::EnumToName(c.key);
    }
}

TEST_F(ScreenNavigationTest, NoFrameUntilAKeyAndAPointerPressPutsItAway) {
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(FrameShown());
    Key(KeyCode::Space);
    EXPECT_EQ(Focused(), "Play");
    EXPECT_TRUE(FrameShown());
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu) << "the first key does not press";
    InputScript::Click({5.0f, 5.0f});
    Step(2);
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(FrameShown());
}

TEST_F(ScreenNavigationTest, FocusFollowsTheScreenInFrontAndBackLeavesIt) {
    Key(KeyCode::Tab);
    for (int i = 0; i < 3; ++i) {
        Key(KeyCode::Tab);
    }
    ASSERT_EQ(Focused(), "Options");
    // The press goes through on the release, like a click.
    InputScript::PressKey(KeyCode::Return);
    Step();
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
    InputScript::ReleaseKey(KeyCode::Return);
    Step();
    EXPECT_EQ(ui->ActiveUI(), UIType::Options);
    Settle();
    EXPECT_EQ(Focused(), "Back");

    Key(KeyCode::Escape);
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(Focused(), "Play");

    // Back on the menu asks to quit: the dialog's buttons alone take part.
    Key(KeyCode::Escape);
    ASSERT_EQ(ui->ActiveUI(), UIType::Confirm);
    EXPECT_EQ(Focused(), "No");
    Key(KeyCode::UpArrow);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Yes");
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "No");
    Key(KeyCode::Return);
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(Focused(), "Play");
}

TEST_F(ScreenNavigationTest, AGamepadNavigatesPressesAndGoesBackLikeTheKeys) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    engine::Loop::hooks().pollInput = [] { engine::Display::PollEvents(); };
    Step();
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);
    auto button = [pad](int b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        Step(2);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        Step(2);
        Settle();
    };
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "Play");
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Focused(), "Options");
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(ui->ActiveUI(), UIType::Options);
    EXPECT_EQ(Focused(), "Back");
    button(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
}
