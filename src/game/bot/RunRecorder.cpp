// Runs and screens, read from the game's state after each frame.
#include "game/bot/RunRecorder.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "game/bot/ShaftView.h"
#include "game/core/WorldController.h"
#include "game/player/Enemy.h"
#include "game/player/PlayerController.h"
#include "game/save/SaveGameController.h"

#include <cmath>

namespace {

using GameStateType = WorldController::GameStateType;

constexpr float NearPlayer = 1.5f;      // a bat or coin this close when it vanished was touched
constexpr int64_t BatRescanFrames = 60; // pools may grow; look for new bats this often

// Decides only when a run opens. Leaving these two states doesn't close one; FollowRun settles
// that.
bool Playing(GameStateType state) {
    return state == GameStateType::GamePlaying || state == GameStateType::GameContinuePlaying;
}

// Measured in the x-y plane; z is left out, so objects drawn at different depths still count as
// close.
float Distance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Looked up afresh on each call and null when either object is absent, which callers must check.
engine::Transform* Rooms() {
    engine::GameObject* shaft = engine::ObjectStore::Find("Shaft");
    return shaft != nullptr ? shaft->transform()->Find("Rooms") : nullptr;
}

} // namespace

// The reserve for _coinsNear is more than a saving: TrackCoins uses that capacity as its limit.
RunRecorder::RunRecorder() {
    _runs.reserve(64);
    _screens.reserve(256);
    _stack.reserve(16);
    _bats.reserve(64);
    _coinsNear.reserve(16);
    _scratchEnemies.reserve(64);
}

// Screens are noted before the null checks, so they're recorded even while no world or player
// exists. The frame that opens a run only takes starting values; FollowRun compares against them
// from the next frame on.
void RunRecorder::AfterFrame() {
    ++_frames;
    NoteScreen();
    const WorldController* world = WorldController::Instance();
    const PlayerController* player = PlayerController::Instance();
    if (world == nullptr || player == nullptr) {
        return;
    }
    const GameStateType state = world->GameState();
    if (!_inRun) {
        if (Playing(state)) {
            BeginRun();
        }
        return;
    }
    FollowRun();
}

void RunRecorder::NoteScreen() {
    const UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        return;
    }
    // Every screen pushed since the last frame was active in turn, even one covered by another
    // pushed in the same frame (a dialog over the game-over screen); after pops only the new top.
    const std::vector<UIController::UIType>& stack = ui->UIStack();
    // Counts the entries both stacks share from the bottom. From [A] to [A, B, C] it is 1, so B
    // and C are noted in turn. From [A, B] back to [A] it equals the new size, so only the top, A,
    // is noted.
    size_t common = 0;
    while (common < stack.size() && common < _stack.size() && stack[common] == _stack[common]) {
        ++common;
    }
    // Skips a screen equal to the last one noted, so an unchanged stack adds nothing frame after
    // frame.
    auto note = [this](UIController::UIType screen) {
        if (_screens.empty() || _screens.back() != screen) {
            _screens.push_back(screen);
        }
    };
    if (stack.empty()) {
        note(ui->ActiveUI());
    } else if (common < stack.size()) {
        for (size_t i = common; i < stack.size(); ++i) {
            note(stack[i]);
        }
    } else {
        note(stack.back());
    }
    _stack.assign(stack.begin(), stack.end());
}

// Needs a live PlayerController, which AfterFrame has checked just before the call.
void RunRecorder::BeginRun() {
    _inRun = true;
    Run run;
    if (SaveGameController* save = SaveGameController::Instance()) {
        run.level = save->SaveGameData().CurrentLevel;
    }
    _runs.push_back(std::move(run));
    _lastHealth = PlayerController::Instance()->CurrentHealth();
    // Coins remembered from an earlier run may have been switched off since, and would be counted
    // as picked up in this one.
    _coinsNear.clear();
    RefreshBats();
}

// Works on the newest entry of _runs, so BeginRun must have come first. TrackBats runs before the
// health comparison because its bumped flag helps name the cause of a lost heart.
void RunRecorder::FollowRun() {
    const WorldController* world = WorldController::Instance();
    const PlayerController* player = PlayerController::Instance();
    Run& run = _runs.back();
    const engine::Vector3 position = player->transform()->position();
    if (_frames % BatRescanFrames == 0) {
        RefreshBats();
    }
    bool bumped = false;
    TrackBats(position, bumped);
    TrackCoins(position);

    // Height falls as the character descends, so the sign is turned: a deepest y of -12.4 gives
    // 12. The max keeps the figure from shrinking.
    run.depth = std::max(run.depth, engine::Mathf::RoundToInt(-player->DeepestYPosition()));
    run.won = run.won || world->GameWon();
    if (SaveGameController* save = SaveGameController::Instance()) {
        run.score = save->SaveGameData().Score;
    }
    const int32_t health = player->CurrentHealth();
    // Only a drop counts: from 3 to 1 adds two hits. A rise in health adds nothing and just
    // becomes the new value to compare with.
    if (health < _lastHealth) {
        run.hits += _lastHealth - health;
        // Each hit overwrites the cause, so at game over it names the last one. Spikes win over a
        // bump in the same frame, and "bullet" is what remains when neither was seen.
        run.end = TouchingSpikes(position) ? "spikes" : bumped ? "bat" : "bullet";
    }
    _lastHealth = health;

    // The run is over once the game-over screen is up, or the state machine stands in GameOver
    // with no offer to continue on screen (a scene without those screens).
    const UIController* ui = UIController::Instance();
    const UIController::UIType screen = ui != nullptr ? ui->ActiveUI() : UIController::UIType::Game;
    // While the continue offer is up the run stays open, so play after a continue adds to the same
    // entry. Without a UI the screen counts as Game, and GameOver alone ends the run.
    if (world->GameState() == GameStateType::GameOver &&
        screen != UIController::UIType::GameContinue) {
        EndRun(run.end);
    } else if (world->GameState() == GameStateType::GameNotPlaying) {
        EndRun("left");
    }
}

// Takes end by value: FollowRun passes the run's own end, and the copy lets it be moved back into
// that same field. The text stays empty if no heart was lost.
void RunRecorder::EndRun(std::string end) {
    _runs.back().end = std::move(end);
    _inRun = false;
    ++_finished;
}

// Leaves _finished alone, so finishedRuns() doesn't count the broken-off run although runs() lists
// it. A second call changes nothing.
void RunRecorder::Finish() {
    if (_inRun) {
        _runs.back().end = "unfinished";
        _inRun = false;
    }
}

void RunRecorder::RefreshBats() {
    // Bats destroyed since the last look leave no entry behind, so the list is as long as the
    // pools however many runs are played.
    std::erase_if(_bats, [](const TrackedBat& bat) { return bat.enemy.get() == nullptr; });
    _scratchEnemies.clear();
    for (engine::Transform* root : engine::ObjectStore::Roots()) {
        root->gameObject()->GetComponentsInChildren<Enemy>(_scratchEnemies, true);
    }
    // A bat already listed keeps its stored state. Adding it again would make TrackBats count its
    // death twice.
    for (Enemy* enemy : _scratchEnemies) {
        bool known = false;
        for (const TrackedBat& bat : _bats) {
            known = known || bat.enemy.get() == enemy;
        }
        if (!known) {
            TrackedBat bat;
            bat.enemy = enemy;
            // Starting from the present health means a bat that is already dead when found isn't
            // taken for a fresh kill.
            bat.health = enemy->CurrentHealth();
            bat.active = enemy->gameObject()->activeInHierarchy();
            bat.position = enemy->transform()->position();
            _bats.push_back(bat);
        }
    }
}

void RunRecorder::TrackBats(engine::Vector3 player, bool& bumped) {
    Run& run = _runs.back();
    for (TrackedBat& bat : _bats) {
        const Enemy* enemy = bat.enemy.get();
        if (enemy == nullptr) {
            continue;
        }
        const int32_t health = enemy->CurrentHealth();
        const bool active = enemy->gameObject()->activeInHierarchy();
        // A kill is the step from above zero to zero or less, so a dead bat counts once. If the
        // same object later regains health, its next death counts again.
        if (bat.health > 0 && health <= 0) {
            ++run.kills;
        } else if (bat.active && !active && health > 0 &&
                   Distance(bat.position, player) < NearPlayer) {
            bumped = true;
        }
        bat.health = health;
        bat.active = active;
        bat.position = enemy->transform()->position();
    }
}

// Works across two frames: coins near the player at the last look that are now switched off count
// as picked up, then the list is rebuilt for the next frame.
void RunRecorder::TrackCoins(engine::Vector3 player) {
    Run& run = _runs.back();
    for (const auto& coin : _coinsNear) {
        // activeSelf ignores the parents, so a coin whose room was switched off isn't counted; nor
        // is one that was destroyed.
        if (coin.get() != nullptr && !coin->activeSelf()) {
            ++run.coins;
        }
    }
    _coinsNear.clear();
    engine::Transform* rooms = Rooms();
    if (rooms == nullptr) {
        return;
    }
    for (engine::Transform* room : rooms->children()) {
        for (engine::Transform* piece : room->children()) {
            engine::GameObject* object = piece->gameObject();
            // Coins past the reserved capacity are left out for this frame, so the list never
            // grows.
            if (object->activeSelf() && object->CompareTag("Collect") &&
                Distance(piece->position(), player) < NearPlayer &&
                _coinsNear.size() < _coinsNear.capacity()) {
                _coinsNear.push_back(object);
            }
        }
    }
}

bool RunRecorder::TouchingSpikes(engine::Vector3 player) const {
    engine::Transform* rooms = Rooms();
    if (rooms == nullptr) {
        // Without rooms the hit can't be put down to spikes, and FollowRun falls back to "bat" or
        // "bullet".
        return false;
    }
    // The character's box, a little grown: the hit came from a contact in this frame's steps.
    const ShaftView::Box body{ShaftView::Kind::Floor, player.x - 0.5f, player.x + 0.5f,
                              player.y - 0.6f, player.y + 0.6f};
    // Looks one level deeper than TrackCoins does: the tagged parts are children of the pieces,
    // not the pieces themselves.
    for (engine::Transform* room : rooms->children()) {
        for (engine::Transform* piece : room->children()) {
            for (engine::Transform* part : piece->children()) {
                const engine::GameObject* object = part->gameObject();
                if (!object->activeInHierarchy() || !object->CompareTag("Death")) {
                    continue;
                }
                const auto* collider = object->GetComponent<engine::Collider2D>();
                ShaftView::Box box;
                // Bounds has to succeed before Overlaps reads box, so the order of these tests
                // matters.
                if (collider != nullptr && ShaftView::Bounds(*collider, box) &&
                    box.Overlaps(body)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// ordered_json keeps the keys in the order written here. A run still going or cut short is listed
// too.
nlohmann::ordered_json RunRecorder::RunsJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Run& run : _runs) {
        out.push_back({{"level", run.level},
                       {"depth", run.depth},
                       {"score", run.score},
                       {"coins", run.coins},
                       {"kills", run.kills},
                       {"hits", run.hits},
                       {"won", run.won},
                       {"end", run.end}});
    }
    return out;
}

// A screen can appear several times, once for each time it became active, but not twice in a row.
nlohmann::ordered_json RunRecorder::ScreensJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (UIController::UIType screen : _screens) {
        out.push_back(std::string(engine::EnumToName(screen)));
    }
    return out;
}
