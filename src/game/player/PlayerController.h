// The falling character as the world controller sees it: its current and lowest height and its
// reaction to a change of run state. Stand-in; the body, input, gun and hearts come later.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/core/Singleton.h"
#include "game/core/WorldController.h"

class PlayerController : public engine::Component, public Singleton<PlayerController> {
    DEEPSHOT_REFLECT(PlayerController);

public:
    // Singleton rule; the character's position becomes the start position of every run.
    void Awake() override;
    // Follows the character's height while a run is played.
    void Update() override;

    // Called before the world controller stores newGameState, so GameState is still the old one.
    void SetGameState(WorldController::GameStateType newGameState);

    // The character's height this frame (world y).
    float CachedYPosition() const { return _cachedYPos; }
    // Lowest height of the run, counting the part before a continue (0 or less).
    float DeepestYPosition() const {
        return _depthReachedThisRun + _depthReachedBeforeGameContinue;
    }

private:
    void ReturnToStart();

    engine::Vector3 _playerStartPosition;
    float _cachedYPos = 0.0f;
    float _depthReachedThisRun = 0.0f;
    float _depthReachedBeforeGameContinue = 0.0f;
};
