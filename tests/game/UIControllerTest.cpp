// UI controller: the steps of every entry point for every active screen, the back action, the
// cases where the back key and background taps are ignored, the background hand-over and the
// launch layout. Stand-in screens record their Display and Hide calls.
#include "game/ui/UIController.h"

#include "engine/core/ObjectStore.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "fixtures/EngineFixture.h"
#include "game/ui/UIAnimator.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;
using Calls = std::vector<std::string>;
using Stack = std::vector<UIType>;

// A global, because the scene builder creates the screens and a test cannot hand them a list of
// its own. Build and Push both empty it.
Calls recorded;

// Wraps a screen class so that each Display and Hide is noted and then carried out by the base
// class. The real behaviour stays in place, which the background and layout tests depend on.
template <class Base> class Recorded : public Base {
public:
    void Display(bool displayUIBackground) override {
        // Noted before the base call, so if that call moves another screen, the log still lists
        // the cause ahead of its effect.
        Record("Display", displayUIBackground);
        Base::Display(displayUIBackground);
    }
    void Hide(bool hideUIBackground) override {
        Record("Hide", hideUIBackground);
        Base::Hide(hideUIBackground);
    }

private:
    // The name comes from the controller slot that holds this screen, not from its class. One
    // TestScreen class can therefore give both "Game.Display(false)" and "Shop.Hide(false)". A
    // screen that sits in no slot is logged as "?".
    void Record(const char* op, bool flag) const {
        auto kind = UIController::Instance()->ScreenTypeOf(this);
        std::string name = kind ? std::string(engine::EnumToName(*kind)) : "?";
        recorded.push_back(name + "." + op + (flag ? "(true)" : "(false)"));
    }
};

class TestScreen : public Recorded<UIScreen> {};
// Pause and continue have screen classes of their own, so their slots get recorders built on those
// classes instead of on plain UIScreen.
class TestPause : public Recorded<UIPause> {};
class TestContinue : public Recorded<UIGameContinue> {};

} // namespace

// A member of an engine template can be specialized only in a namespace that encloses engine, so
// the unnamed namespace is closed above and reopened below. The bodies are empty because the
// recorders add no fields for a scene to set.
template <> void engine::ComponentRegistration<TestScreen>::Describe(TypeBuilder<TestScreen>&) {
}
template <> void engine::ComponentRegistration<TestPause>::Describe(TypeBuilder<TestPause>&) {
}
template <> void engine::ComponentRegistration<TestContinue>::Describe(TypeBuilder<TestContinue>&) {
}
// Registration lets the scene data create these classes from the type names in the Screens table.
DEEPSHOT_REGISTER(TestScreen);
DEEPSHOT_REGISTER(TestPause);
DEEPSHOT_REGISTER(TestContinue);

namespace {

// Ties one controller field to the object it refers to under "UI" and to the component type that
// object carries. Build reads each row twice, once for the reference and once for the child
// object.
struct ScreenSlot {
    const char* field;
    const char* object;
    const char* type;
};
// A new screen needs a row here, or its controller field stays unset in every scene these tests
// build.
const ScreenSlot Screens[] = {
    {"_uiGame", "Game", "TestScreen"},         {"_uiMainMenu", "MainMenu", "TestScreen"},
    {"_uiOptions", "Options", "TestScreen"},   {"_uiCredits", "Credits", "TestScreen"},
    {"_uiShop", "Shop", "TestScreen"},         {"_uiMission", "Mission", "TestScreen"},
    {"_uiPause", "Pause", "TestPause"},        {"_uiGameContinue", "GameContinue", "TestContinue"},
    {"_uiGameOver", "GameOver", "TestScreen"}, {"_uiTutorial", "Tutorial", "TestScreen"},
    {"_uiRateGame", "RateGame", "TestScreen"}, {"_uiConfirm", "Confirm", "TestScreen"},
    {"_uiInfo", "Info", "TestScreen"},
};

// Builds a complete controller scene from the Screens table. Tests that need many starting states
// call Build again for each case, which replaces the scene and the ui pointer.
class UIControllerTest : public EngineFixture {
protected:
    // The fields argument adds or replaces controller settings, as in Build({{"_firstUI",
    // "Game"}}). Pointers taken from an earlier scene must be fetched again after this call.
    void Build(Json fields = Json::object()) {
        engine::Loop::Reset();
        recorded.clear();
        Json controller = {{"type", "UIController"}, {"_uiBackgroundGO", "UI/Background"}};
        Json children = Json::array();
        // The background starts at (0, -1000), the place for things put away. The panels below
        // start at (5, 5), which is neither the shown place (0, 0) nor the away place, so a panel
        // the controller never touched can be recognised.
        children.push_back({{"name", "Background"},
                            {"rect", true},
                            {"anchoredPosition", {0, -1000}},
                            {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
        for (const ScreenSlot& s : Screens) {
            controller[s.field] = std::string("UI/") + s.object;
            children.push_back(
                {{"name", s.object},
                 {"rect", true},
                 {"components", {{{"type", s.type}}, {{"type", "UIAnimator"}}}},
                 {"children",
                  {{{"name", "Panel"}, {"rect", true}, {"anchoredPosition", {5, 5}}}}}});
        }
        // Merged after the defaults so that the caller's values win over them.
        controller.update(fields);
        Json ui = {
            {"name", "UI"}, {"rect", true}, {"components", {controller}}, {"children", children}};
        engine::SceneFile::Build({{"objects", {ui}}}, "UIControllerTest");
        // Needs this-> because the local Json named ui hides the member.
        this->ui = UIController::Instance();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(this->ui, nullptr);
    }
    // Puts the stack in a state without any screen being asked to move.
    void Push(const Stack& kinds) {
        for (UIType kind : kinds) {
            ui->PushUI(kind);
        }
        // Drops all earlier calls, so the test compares only those made by the action that
        // follows.
        recorded.clear();
    }
    // The stack keeps a Display entry at the bottom even when no screen is shown. With({Game})
    // gives Display, Game, and With({}) gives Display alone.
    static Stack With(Stack above) {
        above.insert(above.begin(), UIType::Display);
        return above;
    }
    // Reads the rectangle that the object's animator moves, which is the Panel child and not the
    // screen object itself.
    static engine::Vector2 PanelOf(const char* object) {
        return engine::ObjectStore::Find(object)
            ->GetComponent<UIAnimator>()
            ->UIRect()
            ->anchoredPosition();
    }

    UIController* ui = nullptr;
};

// One call of an entry point with its full expected result. For a refused call, after repeats
// before.
struct EntryCase {
    std::string entry;
    Stack before; // above the bottom Display entry
    Calls calls;  // empty: nothing moves and the stack stays
    Stack after;  // above the bottom Display entry
};

std::vector<EntryCase> EntryCases() {
    using T = UIType;
    // Full screens replace each other: the old one hides, then the new one displays, both with
    // false. Overlays such as Pause display with true and stay above the HUD. Leaving an overlay
    // for another screen hides it with true; going to the main menu then hides the HUD too, while
    // going to the game pushes Game again, which gives Game, Game. An empty call list marks a
    // refused request.
    std::vector<EntryCase> cases = {
        {"DisplayUIGame",
         {T::MainMenu},
         {"MainMenu.Hide(false)", "Game.Display(false)"},
         {T::Game}},
        {"DisplayUIGame", {}, {"Game.Display(false)"}, {T::Game}},
        {"DisplayUIGame",
         {T::Game, T::GameContinue},
         {"GameContinue.Hide(true)", "Game.Display(false)"},
         {T::Game, T::Game}},
        {"DisplayUIGame",
         {T::Game, T::GameOver},
         {"GameOver.Hide(true)", "Game.Display(false)"},
         {T::Game, T::Game}},
        {"DisplayUIGame", {T::Options}, {}, {T::Options}},
        {"DisplayUIMainMenu",
         {T::Options},
         {"Options.Hide(false)", "MainMenu.Display(false)"},
         {T::MainMenu}},
        {"DisplayUIMainMenu", {}, {"MainMenu.Display(false)"}, {T::MainMenu}},
        {"DisplayUIMainMenu",
         {T::Game, T::Pause},
         {"Pause.Hide(true)", "Game.Hide(false)", "MainMenu.Display(false)"},
         {T::MainMenu}},
        {"DisplayUIMainMenu",
         {T::Game, T::GameOver},
         {"GameOver.Hide(true)", "Game.Hide(false)", "MainMenu.Display(false)"},
         {T::MainMenu}},
        {"DisplayUIMainMenu", {T::Info}, {}, {T::Info}},
        {"DisplayUIMainMenu", {T::Game}, {}, {T::Game}},
        {"DisplayUIOptions",
         {T::MainMenu},
         {"MainMenu.Hide(false)", "Options.Display(false)"},
         {T::Options}},
        {"DisplayUIOptions", {T::Game}, {}, {T::Game}},
        {"DisplayUICredits",
         {T::Options},
         {"Options.Hide(false)", "Credits.Display(false)"},
         {T::Credits}},
        {"DisplayUICredits",
         {T::MainMenu},
         {"MainMenu.Hide(false)", "Credits.Display(false)"},
         {T::Credits}},
        {"DisplayUICredits", {T::Shop}, {}, {T::Shop}},
        {"DisplayUIShop", {T::Game}, {"Game.Hide(false)", "Shop.Display(false)"}, {T::Shop}},
        {"DisplayUIShop",
         {T::MainMenu},
         {"MainMenu.Hide(false)", "Shop.Display(false)"},
         {T::Shop}},
        {"DisplayUIShop", {T::Options}, {}, {T::Options}},
        {"DisplayUIMission",
         {T::MainMenu},
         {"MainMenu.Hide(false)", "Mission.Display(false)"},
         {T::Mission}},
        {"DisplayUIMission", {T::Game}, {}, {T::Game}},
        {"DisplayUIPause", {T::Game}, {"Pause.Display(true)"}, {T::Game, T::Pause}},
        {"DisplayUIPause", {T::Game, T::GameOver}, {}, {T::Game, T::GameOver}},
        {"DisplayUIGameContinue",
         {T::Game},
         {"GameContinue.Display(true)"},
         {T::Game, T::GameContinue}},
        {"DisplayUIGameContinue", {T::MainMenu}, {}, {T::MainMenu}},
        {"DisplayUIGameOver", {T::Game}, {"GameOver.Display(true)"}, {T::Game, T::GameOver}},
        {"DisplayUIGameOver", {T::Game, T::Pause}, {}, {T::Game, T::Pause}},
        {"DisplayUITutorial", {T::Game}, {"Tutorial.Display(true)"}, {T::Game, T::Tutorial}},
        {"DisplayUITutorial", {T::MainMenu}, {}, {T::MainMenu}},
        {"DisplayUIRateGame", {T::Game}, {}, {T::Game}},
        {"DisplayUIConfirm", {T::Game, T::Pause}, {}, {T::Game, T::Pause}},
        {"DisplayUIInfo", {T::Confirm}, {}, {T::Confirm}},
        {"DisplayUIInfo", {T::Game, T::Pause}, {}, {T::Game, T::Pause}},
    };
    // Adds one row per active screen for a dialog that opens above it and leaves it in place. For
    // Confirm over Shop the row expects Confirm.Display(true) and the stack Shop, Confirm.
    // GameOver is used without the HUD below it, since the top entry is what decides.
    auto overEach = [&](const std::string& entry, UIType dialog, const char* call,
                        std::initializer_list<UIType> actives) {
        for (UIType active : actives) {
            cases.push_back({entry, {active}, {call}, {active, dialog}});
        }
    };
    overEach("DisplayUIRateGame", T::RateGame, "RateGame.Display(true)",
             {T::MainMenu, T::Credits, T::GameOver});
    // Unlike the rate dialog, the question may also open over the running game. Pause is the
    // screen that refuses it in the table above.
    overEach("DisplayUIConfirm", T::Confirm, "Confirm.Display(true)",
             {T::Game, T::MainMenu, T::Options, T::Credits, T::Shop, T::Mission, T::GameOver});
    overEach("DisplayUIInfo", T::Info, "Info.Display(true)",
             {T::Game, T::MainMenu, T::Options, T::Credits, T::Shop, T::GameOver});
    // Written out by hand because overEach always puts one screen below the dialog, and here there
    // is none.
    cases.push_back({"DisplayUIInfo", {}, {"Info.Display(true)"}, {T::Info}});
    return cases;
}

TEST_F(UIControllerTest, EveryEntryPointTakesItsStepsForEachActiveScreenAndIgnoresTheRest) {
    for (const EntryCase& c : EntryCases()) {
        // With puts Display at the bottom, so back() is valid even for a case with an empty stack.
        SCOPED_TRACE(c.entry + " over " + std::string(engine::EnumToName(With(c.before).back())));
        // A fresh scene for each row keeps the stack and background position of one case out of
        // the next.
        Build();
        Push(c.before);
        ASSERT_TRUE(engine::ComponentRegistry::InvokeEntryPoint("UIController." + c.entry));
        // Vectors compare in order, so hiding the old screen before displaying the new one is part
        // of what is checked.
        EXPECT_EQ(recorded, c.calls);
        EXPECT_EQ(ui->UIStack(), With(c.after));
        EXPECT_EQ(ui->ActiveUI(), ui->UIStack().back());
    }
}

// The starting state is a function rather than a plain stack, because the shop's back action
// depends on which screen was popped earlier, and a list of entries cannot express that.
struct BackCase {
    const char* name;
    std::function<void(UIController&)> setup;
    Calls calls;
    Stack after;
};

std::function<void(UIController&)> Pushes(Stack kinds) {
    // Copies the list into the closure, which runs long after this function has returned.
    return [kinds](UIController& ui) {
        for (UIType kind : kinds) {
            ui.PushUI(kind);
        }
    };
}

// The shop remembers where it was opened from: the screen popped just before it.
std::function<void(UIController&)> ShopFrom(UIType from) {
    return [from](UIController& ui) {
        // The push and pop cancel out on the stack but make this the last screen popped. Both shop
        // cases therefore start from the same stack, yet one goes back to the main menu and the
        // other to the HUD.
        ui.PushUI(from);
        ui.PopUI();
        ui.PushUI(UIType::Shop);
    };
}

TEST_F(UIControllerTest, BackActionDependsOnTheActiveScreen) {
    using T = UIType;
    // The flag on Hide tells whether the background goes away with the dialog. Over a full screen
    // such as Shop it is true; over another overlay such as GameOver, Pause or RateGame it is
    // false, because that overlay still needs the background. Credits goes back to Options even
    // when the main menu lies directly below it. The main menu case moves nothing because this
    // scene has a recorder in the Confirm slot and no UIConfirm component to ask the question.
    const BackCase cases[] = {
        {"HUD opens pause", Pushes({T::Game}), {"Pause.Display(true)"}, {T::Game, T::Pause}},
        {"main menu asks to quit (no screen moves)", Pushes({T::MainMenu}), {}, {T::MainMenu}},
        {"options",
         Pushes({T::Options}),
         {"Options.Hide(false)", "MainMenu.Display(false)"},
         {T::MainMenu}},
        {"credits",
         Pushes({T::MainMenu, T::Credits}),
         {"Credits.Hide(false)", "Options.Display(false)"},
         {T::MainMenu, T::Options}},
        {"shop from main menu",
         ShopFrom(T::MainMenu),
         {"Shop.Hide(false)", "MainMenu.Display(false)"},
         {T::MainMenu}},
        {"shop from HUD",
         ShopFrom(T::Game),
         {"Shop.Hide(false)", "Game.Display(false)"},
         {T::Game}},
        {"mission board",
         Pushes({T::Mission}),
         {"Mission.Hide(false)", "MainMenu.Display(false)"},
         {T::MainMenu}},
        {"pause", Pushes({T::Game, T::Pause}), {"Pause.Hide(true)"}, {T::Game}},
        {"continue", Pushes({T::Game, T::GameContinue}), {"GameContinue.Hide(true)"}, {T::Game}},
        {"game over retries",
         Pushes({T::Game, T::GameOver}),
         {"GameOver.Hide(true)", "Game.Display(false)"},
         {T::Game, T::Game}},
        {"tutorial", Pushes({T::Game, T::Tutorial}), {"Tutorial.Hide(true)"}, {T::Game}},
        {"rate over game over",
         Pushes({T::Game, T::GameOver, T::RateGame}),
         {"RateGame.Hide(false)"},
         {T::Game, T::GameOver}},
        {"rate over main menu",
         Pushes({T::MainMenu, T::RateGame}),
         {"RateGame.Hide(true)"},
         {T::MainMenu}},
        {"confirm over game over",
         Pushes({T::Game, T::GameOver, T::Confirm}),
         {"Confirm.Hide(false)"},
         {T::Game, T::GameOver}},
        {"confirm over rate",
         Pushes({T::MainMenu, T::RateGame, T::Confirm}),
         {"Confirm.Hide(false)"},
         {T::MainMenu, T::RateGame}},
        {"confirm over shop", Pushes({T::Shop, T::Confirm}), {"Confirm.Hide(true)"}, {T::Shop}},
        {"info over pause",
         Pushes({T::Game, T::Pause, T::Info}),
         {"Info.Hide(false)"},
         {T::Game, T::Pause}},
        {"info over confirm",
         Pushes({T::MainMenu, T::Confirm, T::Info}),
         {"Info.Hide(false)"},
         {T::MainMenu, T::Confirm}},
        {"info over main menu", Pushes({T::MainMenu, T::Info}), {"Info.Hide(true)"}, {T::MainMenu}},
        {"nothing shown", Pushes({}), {}, {}},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.setup(*ui);
        // The setup may move screens, so the log is emptied again right before the back action.
        recorded.clear();
        ui->UIHide();
        EXPECT_EQ(recorded, c.calls);
        EXPECT_EQ(ui->UIStack(), With(c.after));
    }
}

// The refusal belongs to the key and the background tap, not to UIHide: the back-action test calls
// UIHide directly on these same screens and it closes them.
TEST_F(UIControllerTest, BackKeyAndBackgroundTapsAreIgnoredOverScreensAnsweredByTheirButtons) {
    for (UIType blocking : {UIType::Pause, UIType::GameContinue, UIType::GameOver, UIType::Tutorial,
                            UIType::RateGame}) {
        SCOPED_TRACE(std::string(engine::EnumToName(blocking)));
        Build();
        Push({UIType::Game, blocking});
        // Tapping only queues the key in the input script; the controller sees it when Step runs
        // the next frame. The background tap is a direct call and needs no frame.
        engine::InputScript::TapKey(engine::KeyCode::Escape);
        Step();
        ui->UIBackground();
        EXPECT_EQ(recorded, Calls{});
        EXPECT_EQ(ui->UIStack(), With({UIType::Game, blocking}));
    }
    // The opposite case shows that the tap does work on an ordinary screen, so the refusals above
    // are not just a background that never answers.
    Build();
    Push({UIType::Options});
    ui->UIBackground();
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu) << "a background tap is the back action";
}

TEST_F(UIControllerTest, BackKeyActsOnceButNotOnIPhoneNorWhileBackHandlingIsDisabled) {
    Build();
    Push({UIType::Game});
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(ui->UIStack(), With({UIType::Game, UIType::Pause}));

    Build();
    Push({UIType::Options});
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step();
    // Put back before the next part, where the key has to be ignored because back handling is
    // disabled and not because of the platform.
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    EXPECT_EQ(ui->ActiveUI(), UIType::Options) << "no back key on iOS";

    // The switch blocks all three ways back: the direct call, the background tap and the key. It
    // holds until EnableUIHide, after which the same UIHide call leaves Options.
    ui->DisableUIHide();
    ui->UIHide();
    ui->UIBackground();
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(ui->ActiveUI(), UIType::Options) << "a reward is being claimed";
    ui->EnableUIHide();
    ui->UIHide();
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
}

TEST_F(UIControllerTest, ClosedDialogHandsTheBackgroundBackOrTakesItAway) {
    Build();
    engine::RectTransform* background = ui->UIBackgroundRect();
    auto* button = background->gameObject()->GetComponent<engine::Button>();
    engine::Transform* gameOver = ui->UIGameOver()->transform();

    Push({UIType::Game});
    // Opened through the real entry points and not with Push, because the background changes its
    // parent only when screens are actually displayed.
    ui->DisplayUIGameOver();
    ui->DisplayUIInfo();
    // There is one background for all overlays, and it moves under whichever dialog opened last.
    EXPECT_EQ(background->parent(), ui->UIInfo()->transform());
    ui->UIHide();
    EXPECT_EQ(background->parent(), gameOver) << "back behind the game-over panel";
    // As the first child it is drawn before its siblings and so lies behind the panel.
    EXPECT_EQ(gameOver->GetChild(0), background);
    EXPECT_EQ(background->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_TRUE(button->interactable());

    Build();
    // Build replaced the scene, so the background and its button are looked up again.
    background = ui->UIBackgroundRect();
    button = background->gameObject()->GetComponent<engine::Button>();
    ui->DisplayUIMainMenu();
    ui->DisplayUIInfo();
    ui->UIHide();
    // This is where the scene first placed it. It must also stop taking taps, or an unseen
    // background could still trigger the back action.
    EXPECT_EQ(background->anchoredPosition(), engine::Vector2(0, -1000)) << "taken away";
    EXPECT_FALSE(button->interactable());

    // Two separate switches: closing a dialog clears interactable, while this call turns off the
    // button component itself.
    ui->RemoveUIBackgroundButtonListeners();
    EXPECT_FALSE(button->enabled());
}

TEST_F(UIControllerTest, LaunchPutsEveryPanelAwayExceptTheFirstScreens) {
    struct Case {
        const char* firstUI;
        const char* shown;
        const char* away;
    };
    // The two cases mirror each other, so a layout that always favoured one screen would fail one
    // of them.
    for (const Case& c : {Case{"MainMenu", "MainMenu", "Game"}, Case{"Game", "Game", "MainMenu"}}) {
        SCOPED_TRACE(c.firstUI);
        Build({{"_firstUI", c.firstUI}});
        EXPECT_EQ(PanelOf(c.shown), engine::Vector2(0, 0));
        EXPECT_EQ(PanelOf(c.away), engine::Vector2(0, -1000));
        // Overlays are put away whichever screen comes first.
        EXPECT_EQ(PanelOf("Pause"), engine::Vector2(0, -1000));
        EXPECT_EQ(ui->UIStack(), With({})) << "layout only; no screen pushed";
    }
    // With the setting off, launch leaves the panels where the scene put them, which is the (5, 5)
    // from Build.
    Build({{"_hideAllExceptFirstUIOnLaunch", false}});
    EXPECT_EQ(PanelOf("Game"), engine::Vector2(5, 5));
}

TEST_F(UIControllerTest, DeviceOrientationSetsTheCanvasReferenceResolution) {
    Build();
    // Added by hand, since the scene from Build has no canvas.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", true);
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    canvas->transform()->SetParent(ui->transform(), false);
    // Mode and match start at values other than the expected ones, so the checks pass only if
    // SetDeviceOrientation writes both.
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->set_matchWidthOrHeight(1.0f);
    using O = UIController::DeviceOrientationType;
    struct Case {
        O orientation;
        engine::Vector2 resolution;
    };
    for (const Case& c : {Case{O::Landscape, {320, 480}}, Case{O::Portrait, {480, 320}}}) {
        ui->SetDeviceOrientation(c.orientation);
        EXPECT_EQ(ui->DeviceOrientation(), c.orientation);
        EXPECT_EQ(scaler->referenceResolution(), c.resolution) << "as written, portrait 480 x 320";
        EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->matchWidthOrHeight(), 0.5f);
    }
}

} // namespace
