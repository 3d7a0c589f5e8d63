// Frame order implementation; see Loop.h for the order and the guarantees.
#include "engine/core/Loop.h"

#include "engine/ads/AdsProvider.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/RunReport.h"
#include "engine/platform/Settings.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UINavigation.h"
#include "engine/web/WebRequestManager.h"

namespace engine {

namespace {
// Runs each frame as one fixed sequence of calls into static subsystems, with platform work
// plugged in through optional hooks. The hooks and the pause state live in function-local statics.
// A pause report is only stored when it arrives, and RunFrame passes it on to components after
// polling input. Reset clears the same subsystems in an order that respects what destroyed objects
// still use.
FrameHooks& H() {
    static FrameHooks hooks;
    return hooks;
}
void Call(const std::function<void()>& fn) {
    if (fn) {
        fn();
    }
}
// reported is the platform's latest word and dispatched is what components last heard; they differ
// only while news is waiting.
struct PauseState {
    bool reported = false;
    bool dispatched = false;
};
PauseState& Pause() {
    static PauseState pause;
    return pause;
}
void DispatchApplicationPause() {
    PauseState& p = Pause();
    // Going to true and back to false between two frames leaves both false, so nothing is sent.
    if (p.reported == p.dispatched) {
        return;
    }
    // Updated before the hooks run, so applicationPaused() already gives the new state inside
    // OnApplicationPause.
    p.dispatched = p.reported;
    const bool paused = p.dispatched;
    ObjectStore::ForEachActive([paused](Component& c) { c.OnApplicationPause(paused); },
                               "OnApplicationPause");
}
} // namespace

void Loop::SetHooks(FrameHooks hooks) {
    H() = std::move(hooks);
}

FrameHooks& Loop::hooks() {
    return H();
}

void Loop::SetApplicationPaused(bool paused) {
    Pause().reported = paused;
}

bool Loop::applicationPaused() {
    return Pause().dispatched;
}

void Loop::RunFrame(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    Call(H().pollInput);
    Input::Poll();
    DispatchApplicationPause();
    EventSystem::Process();
    if (const AdsProvider* ads = AdsProvider::Current();
        ads != nullptr && ads->fullScreenAdShowing()) {
        // Placed after EventSystem::Process, so this frame's pointer events have already been
        // routed.
        Input::WithholdFromGame();
    }
    // Under a full-screen ad the keys are withheld too, so the screen under it is not navigated.
    UINavigation::Process();
    ObjectStore::RunPendingStarts();
    // The step count is taken once on entry; at zero the frame passes without FixedUpdate or
    // physics.
    for (int steps = Time::TakeFixedSteps(); steps > 0; --steps) {
        Time::BeginFixedStep();
        ObjectStore::RunFrameHook(ObjectStore::Walk::FixedUpdate);
        Physics2D::Simulate(Time::fixedDeltaTime());
        Call(H().physicsStep);
        Time::EndFixedStep();
    }
    ObjectStore::RunPendingStarts();
    ObjectStore::RunFrameHook(ObjectStore::Walk::Update);
    TaskScheduler::Tick();
    TweenManager::Update();
    ObjectStore::RunFrameHook(ObjectStore::Walk::LateUpdate);
    WebRequestManager::Poll();
    Call(H().pollWeb);
    AdsProvider::PollCurrent();
    Call(H().audio);
    Call(H().render);
    // Waits until the frame's walks are over, since the store refuses to flush during one.
    ObjectStore::FlushDestroyed();
    SceneManager::ProcessPendingSwitch();
}

void Loop::Reset() {
    // First: its overlay objects go with the store below.
    AdsProvider::Install(nullptr);
    WebRequestManager::Reset();
    ObjectStore::Reset();
    Physics2D::Reset(); // after the objects, whose colliders leave the world as they go
    TaskScheduler::Reset();
    TweenManager::Reset();
    SceneManager::Reset();
    Time::Reset();
    Random::ClearScript();
    Application::Reset();
    Settings::Reset();
    SpriteLibrary::Clear();
    Device::Reset();
    Input::Reset();
    EventSystem::Reset();
    UINavigation::Reset();
    RunReport::Reset();
    Pause() = PauseState{};
    // The platform's hooks go as well and have to be set again before later frames can use them.
    H() = FrameHooks{};
}

} // namespace engine
