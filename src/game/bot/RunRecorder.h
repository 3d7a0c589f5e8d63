// What the runs of a program run came to, watched from outside the game after every frame: one
// entry per run (level, depth, score, coins, kills, hits, cleared or not, what ended it) and the
// screen kinds in the order they became active.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Enemy;

class RunRecorder {
public:
    struct Run {
        int32_t level = 0;
        int32_t depth = 0; // metres, the deepest point of the run (a continue included)
        int32_t score = 0;
        int32_t coins = 0; // room coins picked up
        int32_t kills = 0;
        int32_t hits = 0; // hearts lost
        bool won = false; // the goal depth was passed
        // "spikes", "bat" (a bump), "bullet", or "unfinished" when the program stopped first.
        std::string end;
    };

    RunRecorder();

    // After each frame: starts, follows and closes runs, and notes a new active screen.
    void AfterFrame();
    // Closes a run still going when the program stops.
    void Finish();

    size_t finishedRuns() const { return _finished; }
    const std::vector<Run>& runs() const { return _runs; }
    // True while a run is being played (from the first tap to its end).
    bool inRun() const { return _inRun; }

    nlohmann::ordered_json RunsJson() const;
    nlohmann::ordered_json ScreensJson() const;

private:
    struct TrackedBat {
        engine::Ref<Enemy> enemy;
        int32_t health = 0;
        bool active = false;
        engine::Vector3 position;
    };

    void NoteScreen();
    void BeginRun();
    void FollowRun();
    void EndRun(std::string end);
    void RefreshBats();
    void TrackBats(engine::Vector3 player, bool& bumped);
    void TrackCoins(engine::Vector3 player);
    bool TouchingSpikes(engine::Vector3 player) const;

    std::vector<Run> _runs;
    size_t _finished = 0;
    bool _inRun = false;
    int32_t _lastHealth = 0;
    std::vector<UIController::UIType> _screens;
    std::vector<UIController::UIType> _stack; // the screen stack after the last frame
    std::vector<TrackedBat> _bats;
    std::vector<engine::Ref<engine::GameObject>> _coinsNear;
    std::vector<Enemy*> _scratchEnemies;
    int64_t _frames = 0;
};
