// One frame of the loop over 1,000 components.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"

#include <benchmark/benchmark.h>

namespace {

// Times Loop::RunFrame over 1,000 separate objects, each with one component whose Update lowers
// its local position by 0.01. One frame runs before the timed loop, so first-frame work stays out
// of the result.
class Mover : public engine::Component {
public:
    void Update() override {
        engine::Vector3 p = transform()->localPosition();
        p.y -= 0.01f;
        transform()->set_localPosition(p);
    }
};

void BM_FrameWithThousandComponents(benchmark::State& state) {
    engine::Loop::Reset();
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject::Create("mover")->AddComponent<Mover>();
    }
    engine::Loop::RunFrame(1.0 / 60.0);
    for (auto _ : state) {
        engine::Loop::RunFrame(1.0 / 60.0);
    }
    engine::Loop::Reset();
}
BENCHMARK(BM_FrameWithThousandComponents);

} // namespace
