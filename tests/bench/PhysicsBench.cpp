// One physics step (sync, Box2D step, write-back, contact dispatch) over a shaft of 500 static
// ledges with 50 dynamic bodies falling through it; bodies that leave the bottom are put back on
// top by moving their transforms, as pooled objects are.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Columns = 20;
constexpr int Rows = 25;
constexpr float RowSpacing = 4.0f;
constexpr float Top = 2.0f;
constexpr float Bottom = -Rows * RowSpacing;

void BM_PhysicsStepWithStaticBoxesAndDynamicBodies(benchmark::State& state) {
    engine::Loop::Reset();
    for (int i = 0; i < Columns * Rows; ++i) {
        engine::GameObject* ledge = engine::GameObject::Create("ledge");
        // Every other row is shifted by half a ledge, so bodies bounce their way down.
        float shift = (i / Columns) % 2 == 0 ? 0.0f : 0.75f;
        ledge->transform()->set_position(
            {(i % Columns) * 1.5f - 15.0f + shift, -(i / Columns) * RowSpacing, 0});
        ledge->AddComponent<engine::BoxCollider2D>()->set_size({1.0f, 0.3f});
    }
    std::vector<engine::Rigidbody2D*> bodies;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* ball = engine::GameObject::Create("ball");
        ball->transform()->set_position({(i % 25) * 1.2f - 15.0f, Top + (i / 25) * 1.5f, 0});
        ball->AddComponent<engine::CircleCollider2D>()->set_radius(0.3f);
        bodies.push_back(ball->AddComponent<engine::Rigidbody2D>());
    }
    auto step = [&bodies] {
        engine::Physics2D::Simulate(0.02f);
        for (engine::Rigidbody2D* b : bodies) {
            if (engine::Vector2 p = b->position(); p.y < Bottom) {
                b->transform()->set_position({p.x, Top, 0});
                b->set_velocity({0, 0});
            }
        }
    };
    for (int i = 0; i < 100; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
    engine::Loop::Reset();
}
BENCHMARK(BM_PhysicsStepWithStaticBoxesAndDynamicBodies)->Unit(benchmark::kMicrosecond);

} // namespace
