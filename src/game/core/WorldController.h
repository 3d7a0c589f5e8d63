// The run state machine's enumerations: the nine run states and the difficulty steps.
// Only the enumerations live here yet; the controller is completed with the shaft.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

class WorldController {
public:
    enum class GameStateType : int32_t {
        GameNotPlaying,
        GameStartAnimation,
        GameStart,
        GamePlaying,
        GameContinueAnimation,
        GameContinue,
        GameContinuePlaying,
        GameOverAnimation,
        GameOver,
    };

    enum class DifficultyType : int32_t { Easy, Medium, Hard };
};

DEEPSHOT_ENUM_NAMES(WorldController::GameStateType,
                    {WorldController::GameStateType::GameNotPlaying, "GameNotPlaying"},
                    {WorldController::GameStateType::GameStartAnimation, "GameStartAnimation"},
                    {WorldController::GameStateType::GameStart, "GameStart"},
                    {WorldController::GameStateType::GamePlaying, "GamePlaying"},
                    {WorldController::GameStateType::GameContinueAnimation,
                     "GameContinueAnimation"},
                    {WorldController::GameStateType::GameContinue, "GameContinue"},
                    {WorldController::GameStateType::GameContinuePlaying, "GameContinuePlaying"},
                    {WorldController::GameStateType::GameOverAnimation, "GameOverAnimation"},
                    {WorldController::GameStateType::GameOver, "GameOver"});
DEEPSHOT_ENUM_NAMES(WorldController::DifficultyType,
                    {WorldController::DifficultyType::Easy, "Easy"},
                    {WorldController::DifficultyType::Medium, "Medium"},
                    {WorldController::DifficultyType::Hard, "Hard"});
