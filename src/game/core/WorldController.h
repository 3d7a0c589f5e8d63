// The run state machine and the shaft: when a run starts, plays and ends, the ring of rooms
// moved below the character as it falls, the goal depth, the difficulty, the darkness, the
// progress bar and the level's welcome line and hint.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/level/Room.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class WorldController : public engine::Component, public Singleton<WorldController> {
    DEEPSHOT_REFLECT(WorldController);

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

    static constexpr const char* WelcomePrefix = "<size=70%>welcome to the\n</size>";
    // Seconds of each fade of the welcome line and the hint.
    static constexpr float RoomDetailFadeSeconds = 0.3f;
    // Below this height the darkness stops following the depth.
    static constexpr float DarknessFloor = -300.0f;
    static constexpr float DarknessFullDepth = -350.0f;
    // The darkest the shaft gets with the bright-shaft preference on.
    static constexpr float BrightShaftMaxDarkness = 0.45f;
    static constexpr float MediumDifficultyBelow = -100.0f;
    static constexpr float HardDifficultyBelow = -200.0f;
    // A bullet this far above the character is taken back when a room is requested.
    static constexpr float BulletReturnHeight = 10.0f;
    static constexpr float CaveCeilingStartHeight = 10.0f;
    // Quitting this soon after the scene loaded counts as leaving before engagement (seconds).
    static constexpr float EngagementSeconds = 60.0f;
    static constexpr size_t MinimumRoomCount = 3;

    // Singleton rule; outside the editor the debug room is switched off.
    void Awake() override;
    // Enters GameNotPlaying and prepares the level the next run will use.
    void Start() override;
    // Timed states, then (while playing) progress, darkness and the room stream.
    void Update() override;
    // Only pausing acts: a run in play opens the pause screen; the quit events of a first
    // session.
    void OnApplicationPause(bool paused) override;

    GameStateType GameState() const { return _gameStatetype; }
    // The HUD is the active screen and the state is GamePlaying or GameContinuePlaying.
    bool PlayingGame() const;
    DifficultyType CurrentDifficulty() const { return _currentDifficultyType; }
    // Parent of the bullets in flight; may be null.
    engine::Transform* SpawnedObjectHolder() const { return _spawnedObjectHolder.get(); }
    bool GameWon() const { return _gameWon; }
    // Metres still to fall to the goal depth; positive while the goal is below.
    float LevelProgressRemaining() const;

    // Called by the HUD each time it is shown; ignored during GameStartAnimation.
    void StartGame();
    // The first tap has been confirmed.
    void InputStartGame();
    // The character died; ignored once the run is already ending.
    void GameOver();
    void UIGameContinuePassed();
    void UIGameContinueFailed();
    void ClearGame();
    // Lays the room two ahead of the character out below the lowest room.
    void RequestRoom();
    // Keeps _bulletList free of duplicates; removing an absent bullet does nothing.
    void AddRemoveBullet(engine::Transform* bulletTransform, bool removeBullet);
    // true: the run begins (name, hint and shop button go); false: the shop opened from the HUD.
    void ToggleRoomDetails(bool turnOffDetails);

private:
    void SetGameState(GameStateType state);
    void EnterGameNotPlaying();
    void EnterGameStartAnimation();
    void EnterGameContinueAnimation();
    void EnterGameOver();
    void PopulateRoomDetails();
    // Wraps an index at most one ring away into the ring.
    int32_t RoomIndexCheck(int32_t i) const;

    // Room 0 at the origin set up as Empty, each next room _roomOffset below the one before.
    void LayOutShaft(bool firstOfRun);
    void PrepareLevel();
    void ReturnPooled(bool objectsToo);
    void SetPause(bool pauseEnabled);
    void SetDarkness(float darkness);
    void SetProgressFill(float fill);
    void SetProgressColor(engine::Color color);
    void PlaceCaveCeiling(float aboveCharacter);
    static void SetShown(engine::GameObject* object, bool shown);
    float DeepestYPosition() const;
    float CachedYPosition() const;
    float CharacterY() const;
    Room* RoomAt(int32_t index) const;
    void DrawGoalDepth();
    static void SetAlpha(engine::Text* text, float alpha);

    float _gameStartAnimationTime = 1.0f;
    float _gameContinueAnimationTime = 1.0f;
    float _gameOverAnimationTime = 1.0f;
    float _currentGameStartAnimationTime = 0.0f;
    float _currentGameContinueAnimationTime = 0.0f;
    float _currentGameOverAnimationTime = 0.0f;
    GameStateType _gameStatetype = GameStateType::GameNotPlaying;
    engine::Ref<engine::Transform> _spawnedObjectHolder;
    engine::Ref<engine::Transform> _caveCeilingTransform;
    engine::Ref<engine::GameObject> _shopInputBlockerObject;
    engine::Ref<engine::SpriteRenderer> _darknessOverlaySprite;
    std::vector<engine::Ref<Room>> _roomList;
    engine::Ref<engine::Text> _levelCounterText;
    engine::Ref<engine::Image> _levelProgressBar;
    engine::Ref<engine::Text> _levelNameText;
    engine::Ref<engine::Text> _levelHintText;
    engine::Ref<engine::GameObject> _shopButton;
    engine::Ref<engine::GameObject> _tutorialHolder;
    bool _debugging = false;
    Room::RoomType _debugRoomType = Room::RoomType::Empty;
    DifficultyType _currentDifficultyType = DifficultyType::Easy;
    bool _gameWon = false;
    engine::Sequence _gameInfoSequence;
    float _goalDepth = 0.0f;
    int32_t _roomIndex = 1;
    engine::Vector3 _roomOffset{0.0f, 16.0f, 0.0f};
    std::vector<engine::Ref<engine::Transform>> _bulletList;
    engine::Color _backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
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
