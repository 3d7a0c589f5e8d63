// One tweens phase over 1,000 running tweens.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

namespace {

// Times TweenManager::Update over 1,000 position tweens, each on its own object. Endless yoyo
// loops keep all of them running however many iterations are made. Each Update follows a
// Time::BeginFrame, which supplies the 1/60 second step to advance by.
void BM_AdvanceThousandTweens(benchmark::State& state) {
    engine::Loop::Reset();
    for (int i = 0; i < 1000; ++i) {
        engine::Transform* t = engine::GameObject::Create("tweened")->transform();
        engine::DOMove(t, engine::Vector3(static_cast<float>(i), 1.0f, 0.0f), 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Time::BeginFrame(1.0 / 60.0);
    engine::TweenManager::Update(); // first steps read the start values
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::TweenManager::Update();
    }
    // Counts 1,000 items an iteration, so the report also gives tweens per second.
    state.SetItemsProcessed(state.iterations() * 1000);
    engine::Loop::Reset();
}
BENCHMARK(BM_AdvanceThousandTweens);

} // namespace
