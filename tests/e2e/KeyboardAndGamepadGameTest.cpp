// A whole game on the shipped scenes without a pointer: the menu, a run steered and fired with
// the keys until the character dies, the continue offer declined, a retry, the pause, the
// options, and the exit asked for and confirmed. Played once on the keyboard and once on a
// virtual gamepad (SDL's virtual joystick, its events pumped as a window's are).
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UINavigation.h"
#include "fixtures/AgeGate.h"
#include "fixtures/DisplayFixture.h"
#include "fixtures/ShippedGameStart.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/player/PlayerController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <SDL.h>

#include <functional>
#include <string>

namespace {

using engine::KeyCode;
using GameStateType = WorldController::GameStateType;
using UIType = UIController::UIType;

enum class Device { Keyboard, Gamepad };

class KeyboardAndGamepadGameTest : public DisplayFixture,
                                   public ::testing::WithParamInterface<Device> {
protected:
    static constexpr double FrameSeconds = 1.0 / 30.0;

    void SetUp() override {
        DisplayFixture::SetUp();
        Open(540, 960);
        engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
        if (GetParam() == Device::Gamepad) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
            const int index =
                SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            engine::Loop::hooks().pollInput = [] { engine::Display::PollEvents(); };
            Step(1, FrameSeconds);
            _pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
            ASSERT_NE(_pad, nullptr);
        }
        // The first start's date-of-birth form is answered by taps; the game after it by keys.
        ASSERT_TRUE(StartShippedGame(FrameSeconds, 0.1));
        ui = UIController::Instance();
        world = WorldController::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(world, nullptr);
        ASSERT_EQ(ui->ActiveUI(), UIType::MainMenu);
    }
    void TearDown() override {
        engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
        DisplayFixture::TearDown();
        Debug::ForgetDebugFileForTests();
    }

    static void Wait(double seconds) { StepSeconds(seconds, FrameSeconds); }
    static bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            Step(1, FrameSeconds);
        }
        return done();
    }

    // The device's control for a key: its d-pad, A, B or Start; a key on the keyboard.
    void Hold(KeyCode key, bool down) const {
        if (GetParam() == Device::Keyboard) {
            down ? engine::InputScript::PressKey(key) : engine::InputScript::ReleaseKey(key);
            return;
        }
        int button = -1;
        switch (key) {
        case KeyCode::Space:
            button = SDL_CONTROLLER_BUTTON_A;
            break;
        case KeyCode::Escape:
            button = SDL_CONTROLLER_BUTTON_B;
            break;
        case KeyCode::Pause:
            button = SDL_CONTROLLER_BUTTON_START;
            break;
        case KeyCode::UpArrow:
            button = SDL_CONTROLLER_BUTTON_DPAD_UP;
            break;
        case KeyCode::DownArrow:
            button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
            break;
        case KeyCode::RightArrow:
            // The stick steers right, the d-pad left: both must reach the run.
            SDL_JoystickSetVirtualAxis(_pad, SDL_CONTROLLER_AXIS_LEFTX, down ? 30000 : 0);
            return;
        case KeyCode::LeftArrow:
            button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            break;
        default:
            FAIL() << "no gamepad control for " << engine::EnumToName(key);
        }
        SDL_JoystickSetVirtualButton(_pad, button, down ? 1 : 0);
    }
    void Press(KeyCode key) const {
        Hold(key, true);
        Step(2, FrameSeconds);
        Hold(key, false);
        Step(2, FrameSeconds);
    }
    static std::string Focused() {
        const engine::Selectable* s = engine::UINavigation::focused();
        return s != nullptr ? s->gameObject()->name() : "";
    }
    // Moves the focus onto the widget named so on the screen in front (down, right, up, then
    // left), then presses it; the panel is given its time to come in first.
    void Choose(const std::string& name) const {
        Wait(0.8);
        if (Focused().empty()) {
            Press(KeyCode::DownArrow);
        }
        const std::pair<KeyCode, int> walk[] = {{KeyCode::DownArrow, 8},
                                                {KeyCode::RightArrow, 4},
                                                {KeyCode::UpArrow, 8},
                                                {KeyCode::LeftArrow, 4}};
        for (auto [way, times] : walk) {
            for (int i = 0; i < times && Focused() != name; ++i) {
                Press(way);
            }
        }
        ASSERT_EQ(Focused(), name);
        Press(KeyCode::Space);
    }
    // A run under way from the HUD: the finger (Space, A) starts the fall.
    void FirstTap() const {
        ASSERT_TRUE(StepUntil([&] { return world->GameState() == GameStateType::GameStart; }, 180));
        Press(KeyCode::Space);
        ASSERT_TRUE(
            StepUntil([&] { return world->GameState() == GameStateType::GamePlaying; }, 60));
    }
    // Plays as a player would until the character dies: steering one way, then the other, the
    // finger held to reload and let go to fire.
    void PlayUntilDead() const {
        const KeyCode ways[] = {KeyCode::RightArrow, KeyCode::LeftArrow};
        for (int second = 0; second < 240 && world->PlayingGame(); ++second) {
            const KeyCode way = ways[(second / 2) % 2];
            Hold(way, true);
            Hold(KeyCode::Space, true);
            StepUntil([&] { return !world->PlayingGame(); }, 20);
            Hold(KeyCode::Space, false);
            StepUntil([&] { return !world->PlayingGame(); }, 10);
            Hold(way, false);
        }
        ASSERT_FALSE(world->PlayingGame()) << "still alive after four minutes";
        ASSERT_TRUE(StepUntil(
            [&] {
                return ui->ActiveUI() == UIType::GameContinue ||
                       ui->ActiveUI() == UIType::GameOver || ui->ActiveUI() == UIType::Confirm;
            },
            600))
            << "state " << engine::EnumToName(world->GameState()) << ", screen "
            << engine::EnumToName(ui->ActiveUI());
    }

    UIController* ui = nullptr;
    WorldController* world = nullptr;
    SDL_Joystick* _pad = nullptr;
};

} // namespace

TEST_P(KeyboardAndGamepadGameTest, AWholeGameWithoutAPointer) {
    Choose("Play");
    ASSERT_TRUE(ui->ActiveUI() == UIType::Tutorial || ui->ActiveUI() == UIType::Game);
    if (ui->ActiveUI() == UIType::Tutorial) {
        Choose("Close");
    }
    ASSERT_EQ(ui->ActiveUI(), UIType::Game);
    FirstTap();
    PlayUntilDead();
    const float depth = PlayerController::Instance()->DeepestYPosition();
    EXPECT_LT(depth, -5.0f) << "the run fell";
    if (ui->ActiveUI() == UIType::GameContinue) {
        Choose("No");
    }
    if (ui->ActiveUI() == UIType::Confirm) {
        Choose("No"); // a mission's reward, for later
    }
    ASSERT_EQ(ui->ActiveUI(), UIType::GameOver);

    Choose("Retry");
    ASSERT_EQ(ui->ActiveUI(), UIType::Game);
    FirstTap();
    Press(KeyCode::Pause);
    ASSERT_EQ(ui->ActiveUI(), UIType::Pause);
    Choose("Home");
    ASSERT_EQ(ui->ActiveUI(), UIType::MainMenu);

    Choose("Options");
    ASSERT_EQ(ui->ActiveUI(), UIType::Options);
    const SaveGameData& record = SaveGameController::Instance()->SaveGameData();
    const int switches = record.VibrateEnabled + record.TutorialEnabled;
    Choose("Toggle"); // one of the two switches, whichever the arrows reach first
    Press(KeyCode::Escape);
    ASSERT_EQ(ui->ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(record.VibrateEnabled + record.TutorialEnabled, switches - 1);

    Wait(0.8);
    Press(KeyCode::Escape);
    ASSERT_EQ(ui->ActiveUI(), UIType::Confirm);
    EXPECT_FALSE(engine::Application::quitRequested());
    Choose("Yes");
    EXPECT_TRUE(engine::Application::quitRequested());

    const engine::InputDevicesSeen& seen = engine::Input::devicesSeen();
    EXPECT_EQ(seen.keyboard, GetParam() == Device::Keyboard);
    EXPECT_EQ(seen.gamepad, GetParam() == Device::Gamepad);
    EXPECT_FALSE(seen.mouse); // touches there were: the form's taps
}

INSTANTIATE_TEST_SUITE_P(Devices, KeyboardAndGamepadGameTest,
                         ::testing::Values(Device::Keyboard, Device::Gamepad),
                         [](const auto& info) {
                             return info.param == Device::Keyboard ? "Keyboard" : "Gamepad";
                         });
