// Component lookups through a base class or an interface, and a frame over components deep in the
// hierarchy: the costs that type ids and the cached activeInHierarchy take out of every frame.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

namespace {

// Times component lookups by base class, interface queries over the parts of a button, and whole
// frames of 1,000 moving components that each sit at the bottom of a parent chain. Each benchmark
// builds its objects after a Loop::Reset and ends with another, so the objects of one do not weigh
// on the next. Setup stays outside the state loop, which is the only part that is timed.
constexpr int HierarchyDepth = 8;

void BM_GetComponentThroughABaseClass(benchmark::State& state) {
    engine::Loop::Reset();
    engine::GameObject* go = engine::GameObject::Create("panel", true);
    go->AddComponent<engine::RectMask2D>();
    go->AddComponent<engine::VerticalLayoutGroup>();
    go->AddComponent<engine::Text>();
    go->AddComponent<engine::Image>();
    for (auto _ : state) {
        // DoNotOptimize makes the compiler treat the pointer as used; without it the lookup could
        // be dropped as dead code.
        benchmark::DoNotOptimize(go->GetComponent<engine::Graphic>());
        benchmark::DoNotOptimize(go->GetComponent<engine::ContentSizeFitter>()); // a miss
    }
    engine::Loop::Reset();
}
BENCHMARK(BM_GetComponentThroughABaseClass);

// What a press and a layout pass ask of every component of a button with a label.
void BM_InterfaceLookupsOverAButtonsComponents(benchmark::State& state) {
    engine::Loop::Reset();
    engine::GameObject* go = engine::GameObject::Create("button", true);
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    go->AddComponent<engine::Text>();
    for (auto _ : state) {
        for (const auto& c : go->components()) {
            benchmark::DoNotOptimize(c->AsInterface<engine::IPointerDownHandler>());
            benchmark::DoNotOptimize(c->AsInterface<engine::IPointerClickHandler>());
            benchmark::DoNotOptimize(c->AsInterface<engine::IDragHandler>());
            benchmark::DoNotOptimize(c->AsInterface<engine::ILayoutElement>());
        }
    }
    engine::Loop::Reset();
}
BENCHMARK(BM_InterfaceLookupsOverAButtonsComponents);

class Sinker : public engine::Component {
public:
    void Update() override {
        engine::Vector3 p = transform()->localPosition();
        p.y -= 0.01f;
        transform()->set_localPosition(p);
    }
};

// Only the last link of a chain carries a Sinker, so the other objects add depth but no Update of
// their own.
void BM_FrameWithThousandComponentsDeepInTheHierarchy(benchmark::State& state) {
    engine::Loop::Reset();
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* top = engine::GameObject::Create("chain");
        engine::Transform* parent = top->transform();
        // The top object is the first level, so d runs from 1 to 7 and a chain has 8 objects. The
        // 1,000 chains make 8,000 objects with 1,000 Sinkers.
        for (int d = 1; d < HierarchyDepth; ++d) {
            engine::GameObject* link = engine::GameObject::Create("link");
            link->transform()->SetParent(parent);
            parent = link->transform();
        }
        parent->gameObject()->AddComponent<Sinker>();
    }
    // One frame before the timed loop, so work done only in a component's first frame is not
    // measured.
    engine::Loop::RunFrame(1.0 / 60.0);
    for (auto _ : state) {
        engine::Loop::RunFrame(1.0 / 60.0);
    }
    engine::Loop::Reset();
}
BENCHMARK(BM_FrameWithThousandComponentsDeepInTheHierarchy);

} // namespace
