// Headless frames of the world pass: 500 sprites, and a screen full of particles.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A 16 x 16 pixel sprite, one unit at 16 pixels a unit.
engine::Sprite Block() {
    std::string text = "palette\na #C0392BFF\nb #F1C40F80\npixels\n";
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Diagonal stripes: row 0 has b in columns 0, 3, 6 and so on, row 1 in columns 2, 5,
            // 8, so each row shifts one column to the left.
            text += (x + y) % 3 == 0 ? 'b' : 'a';
        }
        text += '\n';
    }
    return engine::SpriteLibrary::ParseText("Block", text, "Block.txt");
}

// On false the skip is already recorded and the caller must return at once without CloseScene. The
// fixed seed gives the same random placement in each run.
bool OpenScene(benchmark::State& state) {
    engine::Loop::Reset();
    engine::Random::InitState(1);
    std::string error;
    if (!engine::Display::Open({true, 540, 960, "bench"}, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->transform()->set_position({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    return true;
}

void CloseScene() {
    engine::Loop::Reset();
    engine::Display::Close();
}

void BM_RenderFiveHundredSprites(benchmark::State& state) {
    if (!OpenScene(state)) {
        return;
    }
    engine::Sprite block = Block();
    for (int i = 0; i < 500; ++i) {
        auto* go = engine::GameObject::Create("Sprite");
        go->transform()->set_position(
            {engine::Random::Range(-4.5f, 4.5f), engine::Random::Range(-8.0f, 8.0f), 0});
        // Every fifth sprite is turned, 100 of the 500, so the pass draws both upright and rotated
        // ones.
        go->transform()->set_localEulerAngles({0, 0, i % 5 == 0 ? 30.0f : 0.0f});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->set_sprite(block);
        // Orders cycle from 0 to 6, so creation order is not drawing order: sprite 7 goes back to
        // order 0, behind sprites 1 to 6.
        r->set_sortingOrder(i % 7);
        r->set_flipX(i % 2 == 0);
    }
    // A first draw outside the timing, so one-time work for the sprite is not counted.
    engine::Display::Render();
    for (auto _ : state) {
        engine::Display::Render();
    }
    CloseScene();
}
BENCHMARK(BM_RenderFiveHundredSprites)->Unit(benchmark::kMillisecond);

void BM_SimulateAndRenderParticles(benchmark::State& state) {
    if (!OpenScene(state)) {
        return;
    }
    for (int i = 0; i < 10; ++i) {
        auto* go = engine::GameObject::Create("Effect");
        go->transform()->set_position({engine::Random::Range(-3.0f, 3.0f), 0, 0});
        auto* effect = go->AddComponent<engine::ParticleSystem>();
        // Stopped while it is set up, so Play starts it with all the settings below in place.
        effect->Stop();
        effect->set_maxParticles(100);
        effect->set_looping(true);
        effect->set_burstCount(0);
        // With bursts at 0 the rate is the only source. At 100 a second and lives of 0.8 to 1
        // second, about 90 particles are alive in each effect, just under the limit of 100.
        effect->set_emissionRate(100);
        effect->set_startSpeed({1, 4});
        effect->set_startLifetime({0.8f, 1.0f});
        effect->set_gravityModifier(0.5f);
        effect->set_endColor({1, 0.5f, 0, 0});
        effect->Play();
    }
    // Sixty frames are one second, the longest particle life, so the count has levelled off before
    // timing starts.
    for (int i = 0; i < 60; ++i) {
        engine::Loop::RunFrame(1.0 / 60.0);
    }
    for (auto _ : state) {
        engine::Loop::RunFrame(1.0 / 60.0);
        engine::Display::Render();
    }
    CloseScene();
}
BENCHMARK(BM_SimulateAndRenderParticles)->Unit(benchmark::kMillisecond);

} // namespace
