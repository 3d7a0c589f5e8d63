// The run states and what entering each one does, the per-frame step (timed states, progress,
// darkness, room stream), the goal depth bands and the level's welcome line and hint.
#include "game/core/WorldController.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/debug/Debug.h"
#include "game/level/LevelController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/player/PlayerController.h"
#include "game/presentation/PoolController.h"
#include "game/progression/MissionController.h"
#include "game/save/Preferences.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGameContinue.h"
#include "game/ui/UIPause.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using GameStateType = WorldController::GameStateType;
using DifficultyType = WorldController::DifficultyType;
using RoomType = Room::RoomType;

// Goal depth = base + a whole offset in [offsetMin, offsetMax), by the level number's band.
struct GoalBand {
    // The band applies from this level number up to the one before the next band's firstLevel; the
    // last band has no upper end.
    int32_t firstLevel;
    float base;
    int32_t offsetMin;
    int32_t offsetMax;
};
// The rows must stay sorted by rising firstLevel, because DrawGoalDepth takes the last row whose
// firstLevel is reached. Level 20 falls in the second row, so its goal lies between -130 and -111.
constexpr std::array<GoalBand, 6> GoalBands = {{{1, -90.0f, -5, 5},
                                                {15, -120.0f, -10, 10},
                                                {30, -140.0f, -10, 10},
                                                {45, -160.0f, -10, 10},
                                                {60, -180.0f, -15, 15},
                                                {75, -200.0f, -20, 20}}};

// Null while there is no save controller, so callers check it. The pointer leads to the
// controller's own record: a change made through it counts at once, but this file only writes it
// out with SaveGame().
SaveGameData* Record() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

// Without a save record the level counts as 1, which also makes EnterGameStartAnimation treat the
// run as a first run.
int32_t LevelNumber() {
    const SaveGameData* record = Record();
    return record != nullptr ? record->CurrentLevel : 1;
}

void SaveGame() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGame();
    }
}

void SendEvent(const char* eventName) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent(eventName);
    }
}

// GameStart and GameContinue do not count as playing: in them the room stream and the progress
// stand still until InputStartGame sets GamePlaying.
bool IsPlayingState(GameStateType state) {
    return state == GameStateType::GamePlaying || state == GameStateType::GameContinuePlaying;
}

} // namespace

void WorldController::Awake() {
    // A component that does not get the singleton slot stops here, before it changes anything or
    // registers the report provider.
    if (!ClaimInstance(this)) {
        return;
    }
    if (!engine::Application::isEditor()) {
        _debugging = false;
    }
    // The provider captures nothing and looks the instance up on each call, so it cannot hold a
    // dangling pointer once this component is gone; it then returns an empty JSON value.
    engine::RunReport::SetProvider("world", [] {
        const WorldController* world = Instance();
        if (world == nullptr) {
            return nlohmann::ordered_json();
        }
        nlohmann::ordered_json out;
        out["state"] = std::string(engine::EnumToName(world->GameState()));
        out["level"] = LevelNumber();
        const LevelController* levels = LevelController::Instance();
        const CurrentLevel* level = levels != nullptr ? &levels->TheCurrentLevel() : nullptr;
        out["levelType"] =
            level != nullptr ? std::string(engine::EnumToName(level->LevelType)) : "";
        out["levelName"] = level != nullptr ? level->Name : "";
        out["levelHint"] = level != nullptr ? level->Hint : "";
        nlohmann::ordered_json rooms = nlohmann::ordered_json::array();
        for (const engine::Ref<Room>& room : world->_roomList) {
            if (const Room* r = room.get()) {
                rooms.push_back(std::string(engine::EnumToName(r->CurrentRoomType())));
            } else {
                // An empty slot is reported as null rather than skipped, so that positions in the
                // report match the indices of _roomList.
                rooms.push_back(nullptr);
            }
        }
        out["rooms"] = std::move(rooms);
        return out;
    });
}

void WorldController::Start() {
    // Every bullet of the pool may be in flight at once; their lists are made for that here,
    // not while shooting.
    if (const PoolController* pools = PoolController::Instance()) {
        const size_t bullets = pools->Amount(PoolController::PoolType::Bullet);
        _bulletList.reserve(bullets);
        // The children already under the holder are added to the bullet count, as the reservation
        // is for the total.
        if (engine::Transform* holder = _spawnedObjectHolder.get()) {
            holder->ReserveChildren(holder->children().size() + bullets);
        }
    }
    // The order matters: PopulateRoomDetails shows the name and hint of the current level, so
    // PrepareLevel has to choose that level first.
    SetGameState(GameStateType::GameNotPlaying);
    PrepareLevel();
    SetShown(_tutorialHolder.get(), false);
    PopulateRoomDetails();
}

void WorldController::Update() {
    const float dt = engine::Time::deltaTime();
    // Each timed state counts its own timer down and moves on in the frame the timer reaches zero.
    // The timers are filled by StartGame, UIGameContinuePassed and GameOver just before they enter
    // the state.
    switch (_gameStatetype) {
    case GameStateType::GameOverAnimation:
        _currentGameOverAnimationTime -= dt;
        if (_currentGameOverAnimationTime <= 0.0f) {
            _currentGameOverAnimationTime = 0.0f;
            SetGameState(GameStateType::GameOver);
        }
        break;
    case GameStateType::GameContinueAnimation:
        _currentGameContinueAnimationTime -= dt;
        if (_currentGameContinueAnimationTime <= 0.0f) {
            _currentGameContinueAnimationTime = 0.0f;
            SetGameState(GameStateType::GameContinue);
        }
        break;
    case GameStateType::GameStartAnimation:
        _currentGameStartAnimationTime -= dt;
        if (_currentGameStartAnimationTime <= 0.0f) {
            _currentGameStartAnimationTime = 0.0f;
            SetGameState(GameStateType::GameStart);
        }
        break;
    default:
        break;
    }
    // Everything below follows the falling character and stands still in the other states or while
    // another screen covers the HUD.
    if (!PlayingGame()) {
        return;
    }
    // Heights are negative below the start, so deeper means smaller, and the comparisons below
    // read "less than" as "further down".
    const float deepest = DeepestYPosition();
    if (!_gameWon) {
        if (deepest < _goalDepth) {
            // The win only sets this flag and turns the bar white; the run goes on until
            // GameOver(), and EnterGameOver then reads the flag. From here on the fill is no
            // longer updated.
            _gameWon = true;
            SetProgressColor(engine::Color::white());
        } else {
            // No goal is drawn before the first run start; keep the bar empty rather than divide.
            SetProgressFill(_goalDepth < 0.0f ? deepest / _goalDepth : 0.0f);
        }
    }
    // The darkness grows evenly with depth: at -175 it is -175 / -350 = 0.5. Updates stop at -300,
    // so it levels off at about 0.86 and never reaches full black.
    if (deepest > DarknessFloor) {
        SetDarkness(deepest / DarknessFullDepth);
    }
    // _roomIndex names the room whose height triggers the next request. With the default offset
    // room 1 lies at -16, so the first request comes once the character is below -16. RequestRoom
    // advances the index, so one crossing gives one request.
    const Room* next = RoomAt(_roomIndex);
    if (next != nullptr && CachedYPosition() < next->transform()->position().y) {
        RequestRoom();
    }
}

void WorldController::OnApplicationPause(bool paused) {
    // A run in play stops under the pause screen, so nothing is lost while the player is away.
    if (paused && PlayingGame()) {
        if (UIController* ui = UIController::Instance()) {
            ui->DisplayUIPause();
        }
    }
    const SaveGameData* record = Record();
    // The quit events are sent only while the saved play counter is exactly 1; a missing record or
    // a return from pause sends nothing.
    if (!paused || record == nullptr || record->GamePlayCounter != 1) {
        return;
    }
    SendEvent("GameQuit");
    // An early quit sends both events, so GameQuit counts every such quit and the second one is a
    // subset of it.
    if (engine::Time::timeSinceLevelLoad() <= EngagementSeconds) {
        SendEvent("GameQuitBeforeEngagement");
    }
}

// The screen is checked as well as the state, so opening another screen halts the run without a
// state change, and it carries on when the HUD is active again.
bool WorldController::PlayingGame() const {
    const UIController* ui = UIController::Instance();
    return ui != nullptr && ui->ActiveUI() == UIController::UIType::Game &&
           IsPlayingState(_gameStatetype);
}

// At a deepest height of -50 and a goal of -90 this gives 40; once the goal is passed the result
// is negative.
float WorldController::LevelProgressRemaining() const {
    return DeepestYPosition() - _goalDepth;
}

// The HUD may call this again during the start animation; without the guard that would refill the
// timer and set up the whole run a second time.
void WorldController::StartGame() {
    if (_gameStatetype == GameStateType::GameStartAnimation) {
        return;
    }
    _currentGameStartAnimationTime = _gameStartAnimationTime;
    SetGameState(GameStateType::GameStartAnimation);
}

void WorldController::InputStartGame() {
    SetGameState(GameStateType::GamePlaying);
}

// The guard keeps a second death from restarting the timer. After a won run it also keeps
// EnterGameOver from running twice, which would raise CurrentLevel by two.
void WorldController::GameOver() {
    if (_gameStatetype == GameStateType::GameOverAnimation ||
        _gameStatetype == GameStateType::GameOver) {
        return;
    }
    _currentGameOverAnimationTime = _gameOverAnimationTime;
    SetGameState(GameStateType::GameOverAnimation);
}

// The timer is filled before the state is entered, since Update would otherwise find it at zero
// and end the animation on its next pass.
void WorldController::UIGameContinuePassed() {
    _currentGameContinueAnimationTime = _gameContinueAnimationTime;
    SetGameState(GameStateType::GameContinueAnimation);
}

// EnterGameOver decides again whether to offer a continue, so the game over screen follows only if
// the offer is by now used or disabled.
void WorldController::UIGameContinueFailed() {
    SetGameState(GameStateType::GameOver);
}

void WorldController::ClearGame() {
    SetGameState(GameStateType::GameNotPlaying);
}

void WorldController::RequestRoom() {
    const float deepest = DeepestYPosition();
    // Starting from the current difficulty means that a depth above both limits changes nothing.
    // At -150 the result is Medium; at exactly -200 it is still Medium, because the limits are
    // strict.
    DifficultyType reached = _currentDifficultyType;
    if (deepest < HardDifficultyBelow) {
        reached = DifficultyType::Hard;
    } else if (deepest < MediumDifficultyBelow) {
        reached = DifficultyType::Medium;
    }
    // Within a run the difficulty only rises. The maximum relies on the enumeration being declared
    // from Easy to Hard. It is set before Setup below, so CurrentDifficulty() already gives the
    // new value there.
    _currentDifficultyType = std::max(_currentDifficultyType, reached);

    // The room two places on in the ring goes directly under its predecessor. With three rooms and
    // _roomIndex 1, the index 3 wraps to 0, so room 0 moves from the top to below room 2, from 0
    // to -48 with the default offset.
    const int32_t k = RoomIndexCheck(_roomIndex + 2);
    Room* moved = RoomAt(k);
    const Room* above = RoomAt(RoomIndexCheck(k - 1));
    if (moved != nullptr && above != nullptr) {
        moved->transform()->set_position(above->transform()->position() - _roomOffset);
        moved->Setup(_debugging ? _debugRoomType : RoomType::RandomByDifficulty);
    }
    // The trigger moves on even if a room reference was empty, so a gap in the ring cannot make
    // Update request the same room every frame.
    _roomIndex = RoomIndexCheck(_roomIndex + 1);
    PlaceCaveCeiling(_roomOffset.y);

    const float cachedY = CachedYPosition();
    PoolController* pools = PoolController::Instance();
    // The index advances only when nothing is erased, because erasing shifts the next bullet into
    // the current slot. Entries whose bullet no longer exists are dropped on the way.
    for (size_t i = 0; i < _bulletList.size();) {
        engine::Transform* bullet = _bulletList[i].get();
        if (bullet == nullptr) {
            _bulletList.erase(_bulletList.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (bullet->position().y > cachedY + BulletReturnHeight) {
            if (pools != nullptr) {
                pools->ReturnPooledObject(PoolController::PoolType::Bullet, bullet->gameObject());
            }
            _bulletList.erase(_bulletList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// This only keeps the list; a bullet removed here is not returned to its pool. Bullets are
// compared by identity in a linear search.
void WorldController::AddRemoveBullet(engine::Transform* bulletTransform, bool removeBullet) {
    auto it = std::find_if(_bulletList.begin(), _bulletList.end(),
                           [bulletTransform](const engine::Ref<engine::Transform>& b) {
                               return b.get() == bulletTransform;
                           });
    if (removeBullet) {
        if (it != _bulletList.end()) {
            _bulletList.erase(it);
        }
    } else if (it == _bulletList.end() && bulletTransform != nullptr) {
        _bulletList.emplace_back(bulletTransform);
    }
}

void WorldController::ToggleRoomDetails(bool turnOffDetails) {
    if (turnOffDetails) {
        // The running fade is stopped first, so that an old fade-in and the new fade-out do not
        // both drive the same texts.
        _gameInfoSequence.Kill();
        _gameInfoSequence =
            engine::Sequence::Create()
                .Append(engine::DOFade(_levelNameText.get(), 0.0f, RoomDetailFadeSeconds))
                .Append(engine::DOFade(_levelHintText.get(), 0.0f, RoomDetailFadeSeconds));
        SetShown(_shopButton.get(), false);
        SetShown(_shopInputBlockerObject.get(), false);
        return;
    }
    SetShown(_shopInputBlockerObject.get(), true);
    SetShown(_shopButton.get(), true);
    // The fade has to be stopped before the alpha is set, or its next step would overwrite the
    // full value.
    _gameInfoSequence.Kill();
    SetAlpha(_levelNameText.get(), 1.0f);
    SetAlpha(_levelHintText.get(), 1.0f);
}

// The player controller is told first and the state is stored next, so the Enter methods already
// see the new value through GameState(). Setting the current state again is not filtered out and
// repeats its entry work; callers such as StartGame and GameOver guard against that.
void WorldController::SetGameState(GameStateType state) {
    if (PlayerController* player = PlayerController::Instance()) {
        player->SetGameState(state);
    }
    _gameStatetype = state;
    switch (state) {
    case GameStateType::GameNotPlaying:
        EnterGameNotPlaying();
        break;
    case GameStateType::GameStartAnimation:
        EnterGameStartAnimation();
        break;
    case GameStateType::GameContinueAnimation:
        EnterGameContinueAnimation();
        break;
    case GameStateType::GameOverAnimation:
        SetPause(false);
        break;
    case GameStateType::GameOver:
        EnterGameOver();
        break;
    // Pausing is enabled in the states that wait for input or are being played, and disabled in
    // the three timed animations.
    case GameStateType::GameStart:
    case GameStateType::GamePlaying:
    case GameStateType::GameContinue:
    case GameStateType::GameContinuePlaying:
        SetPause(true);
        break;
    }
}

void WorldController::EnterGameNotPlaying() {
    SetPause(true);
    // Objects and particle systems of the last run go back to their pools, so that nothing stays
    // behind on the idle screen.
    ReturnPooled(true);
    if (Room* first = RoomAt(0)) {
        first->transform()->set_position(engine::Vector3{});
    }
    if (engine::Text* counter = _levelCounterText.get()) {
        counter->set_text("");
    }
    SetProgressFill(0.0f);
    SetDarkness(0.0f);
    SetShown(_tutorialHolder.get(), false);
}

// Sets up a new run in dependent steps: the saved run data is reset, the pools are emptied, the
// level is chosen, and only then are texts, goal depth and rooms made from that level.
void WorldController::EnterGameStartAnimation() {
    SetPause(false);
    if (SaveGameData* record = Record()) {
        record->NewGameReset();
    }
    if (GameController* game = GameController::Instance()) {
        game->SetScore(0, 0.0f);
    }
    if (MissionController* missions = MissionController::Instance()) {
        missions->ResetCurrentMissionCheckOnGameplay();
    }
    // This has to come before LayOutShaft; afterwards it would also take back the objects of the
    // freshly set up rooms.
    ReturnPooled(true);
    _currentDifficultyType = DifficultyType::Easy;
    const SaveGameData* stored = Record();
    // A stored type of -1 means that no level is chosen yet; EnterGameOver writes it after a win.
    // A lost run leaves the stored type alone, so the next run loads the same level again. A new
    // level is saved at once.
    if (stored != nullptr && stored->LevelTypeAsInt == -1) {
        if (LevelController* levels = LevelController::Instance()) {
            levels->GenerateLevel();
        }
        SaveGame();
    } else if (LevelController* levels = LevelController::Instance()) {
        levels->LoadLevelFromSaveData();
    }
    PopulateRoomDetails();

    const int32_t levelNumber = LevelNumber();
    if (engine::Text* counter = _levelCounterText.get()) {
        counter->set_text(std::to_string(levelNumber));
    }
    SetProgressFill(0.0f);
    if (const AssetController* assets = AssetController::Instance()) {
        // Undoes the white that Update gave the bar when the last run was won.
        SetProgressColor(assets->SpriteAsset().ButtonColor);
    }
    // The goal is drawn anew for each run, so a retry of the same level can have a slightly
    // different depth.
    DrawGoalDepth();
    // Cleared only here, so GameWon() still answers for the last run while its game over screen is
    // up.
    _gameWon = false;
    SetDarkness(0.0f);

    LayOutShaft(true);
    const GameController* game = GameController::Instance();
    // The HUD has already counted this run, so 1 means the first run since the program started.
    const bool firstRun = levelNumber == 1 || (game != nullptr && game->GamePlayCounter() <= 1);
    // These changes have to follow LayOutShaft and PopulateRoomDetails, which have just given room
    // 1 a layout and shown the shop button.
    if (firstRun) {
        if (Room* second = RoomAt(1)) {
            second->Setup(RoomType::MostlyEmpty);
        }
        SetShown(_tutorialHolder.get(), true);
        SetShown(_shopButton.get(), false);
        SetShown(_shopInputBlockerObject.get(), false);
    } else {
        SetShown(_tutorialHolder.get(), false);
    }
    // Room 0 is where the character starts, so room 1 is the first whose height triggers
    // RequestRoom.
    _roomIndex = 1;
    _bulletList.clear();
    PlaceCaveCeiling(CaveCeilingStartHeight);
    _currentDifficultyType = DifficultyType::Easy;
}

void WorldController::EnterGameContinueAnimation() {
    SetPause(false);
    SendEvent("UIGameContinueYes");
    // Objects stay out: each room hands its own back when it is set up again.
    ReturnPooled(false);
    // The shaft is laid out again from the origin, but the goal depth, the difficulty and the
    // score are not touched here, so the continued run keeps them.
    LayOutShaft(false);
    const Room* source = RoomAt(RoomIndexCheck(_roomIndex - 1));
    Room* second = RoomAt(1);
    if (source != nullptr && second != nullptr) {
        second->Setup(source->CurrentRoomType());
    }
    _roomIndex = 1;
    _bulletList.clear();
    PlaceCaveCeiling(CaveCeilingStartHeight);
    SetShown(_tutorialHolder.get(), false);
}

void WorldController::EnterGameOver() {
    SetPause(true);
    UIController* ui = UIController::Instance();
    // After a win no continue is offered. The type -1 makes the next run generate a level, and the
    // record is saved before any screen is shown, so the win is kept even without a UI.
    if (_gameWon) {
        if (SaveGameData* record = Record()) {
            record->LevelTypeAsInt = -1;
            record->CurrentLevel += 1;
        }
        SaveGame();
        if (ui != nullptr) {
            ui->DisplayUIGameOver();
        }
        return;
    }
    if (ui == nullptr) {
        return;
    }
    const UIGameContinue* offer = ui->UIGameContinue();
    // After a loss the continue screen comes up only while the offer is enabled and unused; in all
    // other cases the run ends on the game over screen.
    if (offer != nullptr && offer->GameContinueEnabled() && !offer->GameContinueUsed()) {
        ui->DisplayUIGameContinue();
    } else {
        ui->DisplayUIGameOver();
    }
}

void WorldController::PopulateRoomDetails() {
    // A fade still running would go on changing the alpha that is set to zero below.
    _gameInfoSequence.Kill();
    const LevelController* levels = LevelController::Instance();
    const CurrentLevel* level = levels != nullptr ? &levels->TheCurrentLevel() : nullptr;
    if (engine::Text* name = _levelNameText.get()) {
        name->set_text(std::string(WelcomePrefix) + (level != nullptr ? level->Name : ""));
        SetAlpha(name, 0.0f);
    }
    if (engine::Text* hint = _levelHintText.get()) {
        hint->set_text(level != nullptr ? level->Hint : "");
        SetAlpha(hint, 0.0f);
    }
    SetShown(_shopButton.get(), true);
    _gameInfoSequence =
        engine::Sequence::Create()
            .Append(engine::DOFade(_levelNameText.get(), 1.0f, RoomDetailFadeSeconds))
            .Append(engine::DOFade(_levelHintText.get(), 1.0f, RoomDetailFadeSeconds));
}

// Wraps once only. With three rooms -1 gives 2 and 4 gives 1; an index further away stays out of
// range, and RoomAt then returns null.
int32_t WorldController::RoomIndexCheck(int32_t i) const {
    const int32_t count = static_cast<int32_t>(_roomList.size());
    if (i < 0) {
        return i + count;
    }
    if (i > count - 1) {
        return i - count;
    }
    return i;
}

void WorldController::LayOutShaft(bool firstOfRun) {
    Room* first = RoomAt(0);
    // Without room 0 there is nothing to hang the others from, so the shaft is left as it is.
    if (first == nullptr) {
        return;
    }
    first->transform()->set_position(engine::Vector3{});
    if (firstOfRun) {
        first->Clear();
    }
    first->Setup(RoomType::Empty);
    const LevelController* levels = LevelController::Instance();
    // The loop has to run from top to bottom, because each room reads the position its predecessor
    // has just been given: 0, -16, -32 with the default offset. An empty slot is skipped together
    // with the room after it.
    for (int32_t i = 1; i < static_cast<int32_t>(_roomList.size()); ++i) {
        Room* room = RoomAt(i);
        const Room* above = RoomAt(i - 1);
        if (room == nullptr || above == nullptr) {
            continue;
        }
        room->transform()->set_position(above->transform()->position() - _roomOffset);
        // A new run takes its layouts from the current level; a continued run picks them by the
        // difficulty reached so far.
        if (firstOfRun) {
            room->Clear();
            room->Setup(levels != nullptr ? levels->RandomRoomLayoutByCurrentLevel()
                                          : RoomType::Empty);
        } else {
            room->Setup(RoomType::RandomByDifficulty);
        }
    }
}

// Needs both the level controller and a save record, otherwise the current level stays as it is.
// It does not call SaveGame itself; that happens when a run starts.
void WorldController::PrepareLevel() {
    LevelController* levels = LevelController::Instance();
    const SaveGameData* record = Record();
    if (levels == nullptr || record == nullptr) {
        return;
    }
    if (record->LevelTypeAsInt == -1) {
        levels->GenerateLevel();
    } else {
        levels->LoadLevelFromSaveData();
    }
}

// Particle systems are returned in either case; the flag only decides about the other pooled
// objects.
void WorldController::ReturnPooled(bool objectsToo) {
    PoolController* pools = PoolController::Instance();
    if (pools == nullptr) {
        return;
    }
    if (objectsToo) {
        pools->ReturnAllPooledObjects();
    }
    pools->ReturnAllPooledParticleSystems();
}

void WorldController::SetPause(bool pauseEnabled) {
    const UIController* ui = UIController::Instance();
    if (::UIPause* pause = ui != nullptr ? ui->UIPause() : nullptr) {
        pause->SetPause(pauseEnabled);
    }
}

void WorldController::SetDarkness(float darkness) {
    // The bright-shaft preference keeps a minimum of light around the character.
    if (Preferences::Current().BrightShaft) {
        // A darkness of 0.6 becomes 0.45, while 0.3 passes unchanged.
        darkness = std::min(darkness, BrightShaftMaxDarkness);
    }
    // Only the alpha is replaced, so the overlay keeps the red, green and blue set in the scene.
    _backgroundColor.a = darkness;
    if (engine::SpriteRenderer* overlay = _darknessOverlaySprite.get()) {
        overlay->set_color(_backgroundColor);
    }
}

void WorldController::SetProgressFill(float fill) {
    if (engine::Image* bar = _levelProgressBar.get()) {
        bar->set_fillAmount(fill);
    }
}

void WorldController::SetProgressColor(engine::Color color) {
    if (engine::Image* bar = _levelProgressBar.get()) {
        bar->set_color(color);
    }
}

// Uses the character's actual position, not the cached height: at -40 with 16 above, the ceiling
// lands at -24. Its x and z are put to zero.
void WorldController::PlaceCaveCeiling(float aboveCharacter) {
    if (engine::Transform* ceiling = _caveCeilingTransform.get()) {
        ceiling->set_position(engine::Vector3{0.0f, CharacterY() + aboveCharacter, 0.0f});
    }
}

// Accepts null, so callers can pass an optional scene reference without checking it.
void WorldController::SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Without a player the depth is 0, which wins nothing, adds no darkness and raises no difficulty.
float WorldController::DeepestYPosition() const {
    const PlayerController* player = PlayerController::Instance();
    return player != nullptr ? player->DeepestYPosition() : 0.0f;
}

float WorldController::CachedYPosition() const {
    const PlayerController* player = PlayerController::Instance();
    return player != nullptr ? player->CachedYPosition() : 0.0f;
}

float WorldController::CharacterY() const {
    const PlayerController* player = PlayerController::Instance();
    return player != nullptr ? player->transform()->position().y : 0.0f;
}

// Gives null for an index out of range as well as for an empty reference, so callers need a single
// check.
Room* WorldController::RoomAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_roomList.size())) {
        return nullptr;
    }
    return _roomList[static_cast<size_t>(index)].get();
}

void WorldController::DrawGoalDepth() {
    const int32_t levelNumber = LevelNumber();
    const GoalBand* band = &GoalBands.front();
    // The loop does not stop at the first match, since later rows are the deeper bands. Level 75
    // ends on the last row and gets a goal from -220 to -181; a number below 1 keeps the first
    // row.
    for (const GoalBand& b : GoalBands) {
        if (levelNumber >= b.firstLevel) {
            band = &b;
        }
    }
    _goalDepth =
        band->base + static_cast<float>(engine::Random::Range(band->offsetMin, band->offsetMax));
}

void WorldController::SetAlpha(engine::Text* text, float alpha) {
    if (text != nullptr) {
        engine::Color c = text->color();
        c.a = alpha;
        text->set_color(c);
    }
}

// Fields and entry points are registered under these strings, so a member renamed in C++ should
// keep its string. Run state such as the timers, _goalDepth, _roomIndex and _bulletList is left
// out, as the code sets it itself.
template <>
void engine::ComponentRegistration<WorldController>::Describe(TypeBuilder<WorldController>& b) {
    b.Field("_gameStartAnimationTime", &WorldController::_gameStartAnimationTime)
        .Field("_gameContinueAnimationTime", &WorldController::_gameContinueAnimationTime)
        .Field("_gameOverAnimationTime", &WorldController::_gameOverAnimationTime)
        .Field("_spawnedObjectHolder", &WorldController::_spawnedObjectHolder)
        .Field("_caveCeilingTransform", &WorldController::_caveCeilingTransform)
        .Field("_shopInputBlockerObject", &WorldController::_shopInputBlockerObject)
        .Field("_darknessOverlaySprite", &WorldController::_darknessOverlaySprite)
        .Field("_roomList", &WorldController::_roomList)
        // With fewer rooms the stream would move the room the character is in.
        .Check("_roomList",
               [](const WorldController& w) {
                   // An empty string means the check passes. With two rooms and _roomIndex 1,
                   // RequestRoom would wrap 3 to 1 and move the very room that triggered it.
                   return w._roomList.size() < WorldController::MinimumRoomCount
                              ? "the ring needs at least " +
                                    std::to_string(WorldController::MinimumRoomCount) + " rooms"
                              : std::string();
               })
        .Field("_levelCounterText", &WorldController::_levelCounterText)
        .Field("_levelProgressBar", &WorldController::_levelProgressBar)
        .Field("_levelNameText", &WorldController::_levelNameText)
        .Field("_levelHintText", &WorldController::_levelHintText)
        .Field("_shopButton", &WorldController::_shopButton)
        .Field("_tutorialHolder", &WorldController::_tutorialHolder)
        .Field("_debugging", &WorldController::_debugging)
        .Field("_debugRoomType", &WorldController::_debugRoomType)
        .Field("_roomOffset", &WorldController::_roomOffset)
        .Field("_backgroundColor", &WorldController::_backgroundColor)
        .EntryPoint("StartGame", &WorldController::StartGame)
        .EntryPoint("InputStartGame", &WorldController::InputStartGame)
        .EntryPoint("GameOver", &WorldController::GameOver)
        .EntryPoint("UIGameContinuePassed", &WorldController::UIGameContinuePassed)
        .EntryPoint("UIGameContinueFailed", &WorldController::UIGameContinueFailed)
        .EntryPoint("ClearGame", &WorldController::ClearGame);
}
DEEPSHOT_REGISTER(WorldController);
