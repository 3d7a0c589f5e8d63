// Stand-in character: start position, height tracking and the depth carried over a continue.
// Completed later with movement, input, camera, gun, shield and hearts.
#include "game/player/PlayerController.h"

#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

using GameStateType = WorldController::GameStateType;

void PlayerController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    _playerStartPosition = transform()->position();
    _cachedYPos = _playerStartPosition.y;
}

void PlayerController::Update() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->PlayingGame()) {
        return;
    }
    _cachedYPos = transform()->position().y;
    if (_cachedYPos < _depthReachedThisRun) {
        _depthReachedThisRun = _cachedYPos;
    }
}

void PlayerController::SetGameState(GameStateType newGameState) {
    switch (newGameState) {
    case GameStateType::GameNotPlaying:
        ReturnToStart();
        break;
    case GameStateType::GameStartAnimation:
        ReturnToStart();
        _depthReachedBeforeGameContinue = 0.0f;
        _depthReachedThisRun = 0.0f;
        break;
    case GameStateType::GameContinueAnimation:
        ReturnToStart();
        _depthReachedBeforeGameContinue = _depthReachedThisRun;
        _depthReachedThisRun = 0.0f;
        break;
    default:
        break;
    }
}

void PlayerController::ReturnToStart() {
    transform()->set_position(_playerStartPosition);
    _cachedYPos = _playerStartPosition.y;
}

template <>
void engine::ComponentRegistration<PlayerController>::Describe(TypeBuilder<PlayerController>&) {
}
DEEPSHOT_REGISTER(PlayerController);
