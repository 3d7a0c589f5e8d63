// Owner of the screen stack: which screen kind is active and the entry points that exchange one
// screen for another. Stand-in; the screens, the shared background and the back key come later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/ui/UIGameContinue.h"
#include "game/ui/UIPause.h"

#include <cstdint>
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

    static constexpr const char* NotImplementedDisplayLog =
        "The display for this UI is not implemented yet...";

    // Singleton rule, then the stack starts as [Display].
    void Awake() override;

    UIType ActiveUI() const { return _activeUI; }
    UIType PreviousUI() const { return _previousUI; }
    UIType PreviouslyUsedUI() const { return _previouslyUsedUI; }
    // Bottom first.
    const std::vector<UIType>& UIStack() const { return _uiStack; }
    // May be null.
    ::UIPause* UIPause() const { return _uiPause.get(); }
    ::UIGameContinue* UIGameContinue() const { return _uiGameContinue.get(); }

    // Called by the screens' Display and Hide only.
    void PushUI(UIType activeUI);
    void PopUI();

    // Both open over the HUD only; any other active screen is logged and left alone.
    void DisplayUIGameContinue();
    void DisplayUIGameOver();

private:
    void DisplayOverGame(UIType overlay);

    std::vector<UIType> _uiStack;
    UIType _activeUI = UIType::Display;
    UIType _previousUI = UIType::Display;
    UIType _previouslyUsedUI = UIType::Display;
    engine::Ref<::UIPause> _uiPause;
    engine::Ref<::UIGameContinue> _uiGameContinue;
};

DEEPSHOT_ENUM_NAMES(
    UIController::UIType, {UIController::UIType::Display, "Display"},
    {UIController::UIType::Game, "Game"}, {UIController::UIType::MainMenu, "MainMenu"},
    {UIController::UIType::Options, "Options"}, {UIController::UIType::Credits, "Credits"},
    {UIController::UIType::Shop, "Shop"}, {UIController::UIType::Mission, "Mission"},
    {UIController::UIType::Pause, "Pause"}, {UIController::UIType::GameContinue, "GameContinue"},
    {UIController::UIType::GameOver, "GameOver"}, {UIController::UIType::Tutorial, "Tutorial"},
    {UIController::UIType::RateGame, "RateGame"}, {UIController::UIType::Confirm, "Confirm"},
    {UIController::UIType::Info, "Info"});
