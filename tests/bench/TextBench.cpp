// Headless frames with text: a screen of unchanged labels (drawn from their cached pixels), and
// a label whose text changes every frame (laid out and rasterised again each time).
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Display.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times Display::Render with text on a canvas, once with labels that stay the same and once with a
// label rewritten before each frame. Both benchmarks open a headless display and a canvas, add
// labels to it, draw in the timed loop and then close everything. A null canvas means the display
// or the fonts failed, the skip is recorded and nothing is left to close, so the caller just
// returns.
engine::GameObject* OpenCanvas(benchmark::State& state) {
    engine::Loop::Reset();
    std::string error;
    if (!engine::Display::Open({true, 540, 960, "bench"}, &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    if (!engine::TextRenderer::Instance().fonts().Load()) {
        state.SkipWithError("no font installed");
        engine::Display::Close();
        return nullptr;
    }
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

engine::Text* AddLabel(engine::GameObject* canvas, const std::string& text, float y) {
    engine::GameObject* go = engine::GameObject::Create("Label", true);
    // The cast relies on the true passed to Create, which gives the object a RectTransform.
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetParent(canvas->transform(), false);
    rt->set_anchoredPosition({0, y});
    rt->set_sizeDelta({500, 40});
    auto* label = go->AddComponent<engine::Text>();
    label->set_fontSize(24);
    label->set_text(text);
    return label;
}

void CloseCanvas() {
    engine::Loop::Reset();
    engine::Display::Close();
}

void BM_DrawFiftyUnchangedLabels(benchmark::State& state) {
    engine::GameObject* canvas = OpenCanvas(state);
    if (canvas == nullptr) {
        return;
    }
    for (int i = 0; i < 50; ++i) {
        // Labels step up by 19 from -470, so the last of the 50 sits at -470 + 19 * 49 = 461.
        AddLabel(canvas,
                 "Mission " + std::to_string(i) +
                     ": collect <#FFD700FF>50 coins</color> <size=70%>in one run</size>",
                 -470.0f + 19.0f * static_cast<float>(i));
    }
    // Draws once before the count is read, so that the first rendering of each label is neither
    // timed nor taken for a repeat.
    engine::Display::Render();
    uint64_t renders = engine::TextRenderer::Instance().renderCount();
    for (auto _ : state) {
        engine::Display::Render();
    }
    // Checks the premise of the benchmark: if even one label was rendered again, the result is
    // reported as an error, since it would no longer measure cached drawing.
    if (engine::TextRenderer::Instance().renderCount() != renders) {
        state.SkipWithError("unchanged labels were rendered again");
    }
    CloseCanvas();
}
BENCHMARK(BM_DrawFiftyUnchangedLabels)->Unit(benchmark::kMillisecond);

void BM_RenderAChangingScoreLabel(benchmark::State& state) {
    engine::GameObject* canvas = OpenCanvas(state);
    if (canvas == nullptr) {
        return;
    }
    engine::Text* score = AddLabel(canvas, "0", 0.0f);
    score->set_fontSize(56);
    int value = 0;
    for (auto _ : state) {
        // The value is raised before it is used, so the texts run 1m, 2m, 3m and no frame repeats
        // the one before.
        score->set_text("<size=70%>Depth Reached:</size>\n" + std::to_string(++value) + "m");
        engine::Display::Render();
    }
    CloseCanvas();
}
BENCHMARK(BM_RenderAChangingScoreLabel)->Unit(benchmark::kMillisecond);

} // namespace
