// Owner of the screen stack: which screen kind is active (and so which one the keyboard and
// gamepads navigate), the entry points that exchange one screen for another, the back action,
// the shared dim background behind overlay screens and the launch layout of the panels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "game/core/Singleton.h"
#include "game/ui/UIGameContinue.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIScreen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

class UIController : public engine::Component, public Singleton<UIController> {
    DEEPSHOT_REFLECT(UIController);

public:
    enum class UIType : int32_t {
        Display,
        Game,
        MainMenu,
        Options,
        Credits,
        Shop,
        Mission,
        Pause,
        GameContinue,
        GameOver,
        Tutorial,
        RateGame,
        Confirm,
        Info,
    };
    enum class FirstUIType : int32_t { MainMenu, Game };
    enum class DeviceOrientationType : int32_t { Portrait, Landscape };

    static constexpr const char* NotImplementedDisplayLog =
        "The display for this UI is not implemented yet...";
    static constexpr const char* NotImplementedHideLog =
        "The hide for this UI is not implemented yet...";
    static constexpr const char* NotImplementedBackgroundLog =
        "The UI background previous UI is not implemented yet...";

    // Singleton rule, launch layout, canvas and background, then the stack starts as [Display].
    void Awake() override;
    // Opens the unclosable "Hacked" dialog when the save file failed its check.
    void Start() override;
    // The back key (Escape), where it is not ignored; the pause key (a gamepad's Start) in play.
    void Update() override;

    // May be null.
    engine::Canvas* UICanvas() const { return _uiCanvas.get(); }
    engine::GameObject* UIBackgroundGO() const { return _uiBackgroundGO.get(); }
    engine::RectTransform* UIBackgroundRect() const { return _uiBackgroundRect.get(); }
    DeviceOrientationType DeviceOrientation() const { return _deviceOrientationType; }
    // Bottom first.
    const std::vector<UIType>& UIStack() const { return _uiStack; }
    UIType ActiveUI() const { return _activeUI; }
    UIType PreviousUI() const { return _previousUI; }
    UIType PreviouslyUsedUI() const { return _previouslyUsedUI; }
    bool UIHideEnabled() const { return _uiHideEnabled; }
    FirstUIType FirstUI() const { return _firstUI; }

    // The screens; each may be null only for a controller not built from a scene file.
    UIScreen* UIGame() const { return ScreenOf(UIType::Game); }
    UIScreen* UIMainMenu() const { return ScreenOf(UIType::MainMenu); }
    UIScreen* UIOptions() const { return ScreenOf(UIType::Options); }
    UIScreen* UICredits() const { return ScreenOf(UIType::Credits); }
    UIScreen* UIShop() const { return ScreenOf(UIType::Shop); }
    UIScreen* UIMission() const { return ScreenOf(UIType::Mission); }
    ::UIPause* UIPause() const { return ScreenAs<::UIPause>(UIType::Pause); }
    ::UIGameContinue* UIGameContinue() const {
        return ScreenAs<::UIGameContinue>(UIType::GameContinue);
    }
    UIScreen* UIGameOver() const { return ScreenOf(UIType::GameOver); }
    UIScreen* UITutorial() const { return ScreenOf(UIType::Tutorial); }
    UIScreen* UIRateGame() const { return ScreenOf(UIType::RateGame); }
    UIScreen* UIConfirm() const { return ScreenOf(UIType::Confirm); }
    UIScreen* UIInfo() const { return ScreenOf(UIType::Info); }
    // The screen held for this kind; null for Display.
    UIScreen* ScreenOf(UIType type) const;
    // The screen of this kind as the class its row names; null when it is none.
    template <class T> T* ScreenAs(UIType type) const {
        UIScreen* screen = ScreenOf(type);
        return screen != nullptr ? screen->As<T>() : nullptr;
    }
    // The kind whose reference holds this screen; empty when none does.
    std::optional<UIType> ScreenTypeOf(const UIScreen* screen) const;

    // What the controller knows of each kind besides its entry points; a new screen is a kind,
    // its name and a row here.
    struct ScreenKind {
        UIType type;
        // The screen reference in the scene file; null for Display, which has no screen.
        const char* field;
        // The class the referenced screen must be, and its name for the load error.
        const engine::ComponentType* component;
        const char* componentName;
        // The back key and taps on the background are ignored over it: it is answered through
        // its own buttons.
        bool answeredOnly;
    };
    static constexpr ScreenKind ScreenKinds[] = {
        {UIType::Display, nullptr, nullptr, nullptr, false},
        {UIType::Game, "_uiGame", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
        {UIType::MainMenu, "_uiMainMenu", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
        {UIType::Options, "_uiOptions", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
        {UIType::Credits, "_uiCredits", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
        {UIType::Shop, "_uiShop", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
        {UIType::Mission, "_uiMission", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
        {UIType::Pause, "_uiPause", &engine::componentTypeOf<::UIPause>, "UIPause", true},
        {UIType::GameContinue, "_uiGameContinue", &engine::componentTypeOf<::UIGameContinue>,
         "UIGameContinue", true},
        {UIType::GameOver, "_uiGameOver", &engine::componentTypeOf<UIScreen>, "UIScreen", true},
        {UIType::Tutorial, "_uiTutorial", &engine::componentTypeOf<UIScreen>, "UIScreen", true},
        {UIType::RateGame, "_uiRateGame", &engine::componentTypeOf<UIScreen>, "UIScreen", true},
        {UIType::Confirm, "_uiConfirm", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
        {UIType::Info, "_uiInfo", &engine::componentTypeOf<UIScreen>, "UIScreen", false},
    };
    static constexpr size_t UITypeCount = std::size(ScreenKinds);
    static constexpr const ScreenKind& KindOf(UIType type) {
        return ScreenKinds[static_cast<size_t>(type)];
    }

    // Called by the screens' Display and Hide only.
    void PushUI(UIType activeUI);
    void PopUI();

    // Screen switching: each looks at the active screen and logs when it has no step for it.
    void DisplayUIGame();
    void DisplayUIMainMenu();
    void DisplayUIOptions();
    void DisplayUICredits();
    void DisplayUIShop();
    void DisplayUIMission();
    void DisplayUIPause();
    void DisplayUIGameContinue();
    void DisplayUIGameOver();
    void DisplayUITutorial();
    void DisplayUIRateGame();
    void DisplayUIConfirm();
    void DisplayUIInfo();

    // The back action; its meaning depends on the active screen.
    void UIHide();
    // For the background's button: the back action, except over the screens that must be
    // answered through their own buttons.
    void UIBackground();
    void EnableUIHide() { _uiHideEnabled = true; }
    void DisableUIHide() { _uiHideEnabled = false; }
    // Switches the background's button off for good.
    void RemoveUIBackgroundButtonListeners();
    // Hands the background to the screen of _previousUI (called by a screen's Hide(false)).
    void SetUIBackgroundToPreviousUI();

    // Every panel off screen at once; no stack change.
    void HideAllUI();
    // As HideAllUI, then the first screen's panel at the centre.
    void HideAllUIExceptFirstUI();
    void HideAllUIExceptFirstUIOnLaunch();
    void SetDeviceOrientation(DeviceOrientationType deviceOrientationType);
    // Scale with screen size, this reference resolution (canvas units), width/height match 0.5.
    void SetCanvasReferenceResolution(int width, int height);

private:
    // The back key and background taps are ignored while these are active.
    static bool BlocksBack(UIType type);
    // Contract steps through the screen of that kind.
    void Show(UIType type, bool displayUIBackground);
    void Close(UIType type, bool hideUIBackground);
    static void ClickSound();
    static void PanAway(bool panAway);
    static void LogNotImplemented();
    // Keyboard and gamepad navigation follows the screen in front.
    void NavigateActiveUI() const;
    // Close the dialog over _previousUI, keeping the background when that screen carries one.
    void HideDialog(UIType dialog, std::initializer_list<UIType> keepBackgroundOver);

    bool _enableRectMask = false;
    engine::Ref<engine::Canvas> _uiCanvas;
    engine::Ref<engine::GameObject> _uiBackgroundGO;
    engine::Ref<engine::RectTransform> _uiBackgroundRect;
    DeviceOrientationType _deviceOrientationType = DeviceOrientationType::Portrait;
    std::vector<UIType> _uiStack;
    UIType _activeUI = UIType::Display;
    UIType _previousUI = UIType::Display;
    UIType _previouslyUsedUI = UIType::Display;
    bool _uiHideEnabled = true;
    FirstUIType _firstUI = FirstUIType::MainMenu;
    bool _hideAllExceptFirstUIOnLaunch = true;
    // Indexed by UIType; the Display entry stays null.
    std::array<engine::Ref<UIScreen>, UITypeCount> _screens;
};

// Rows in declaration order, so that a kind's value indexes its row.
static_assert([] {
    for (size_t i = 0; i < UIController::UITypeCount; ++i) {
        if (static_cast<size_t>(UIController::ScreenKinds[i].type) != i) {
            return false;
        }
    }
    return true;
}());

DEEPSHOT_ENUM_NAMES(
    UIController::UIType, {UIController::UIType::Display, "Display"},
    {UIController::UIType::Game, "Game"}, {UIController::UIType::MainMenu, "MainMenu"},
    {UIController::UIType::Options, "Options"}, {UIController::UIType::Credits, "Credits"},
    {UIController::UIType::Shop, "Shop"}, {UIController::UIType::Mission, "Mission"},
    {UIController::UIType::Pause, "Pause"}, {UIController::UIType::GameContinue, "GameContinue"},
    {UIController::UIType::GameOver, "GameOver"}, {UIController::UIType::Tutorial, "Tutorial"},
    {UIController::UIType::RateGame, "RateGame"}, {UIController::UIType::Confirm, "Confirm"},
    {UIController::UIType::Info, "Info"});
DEEPSHOT_ENUM_NAMES(UIController::FirstUIType, {UIController::FirstUIType::MainMenu, "MainMenu"},
                    {UIController::FirstUIType::Game, "Game"});
DEEPSHOT_ENUM_NAMES(UIController::DeviceOrientationType,
                    {UIController::DeviceOrientationType::Portrait, "Portrait"},
                    {UIController::DeviceOrientationType::Landscape, "Landscape"});
