// The frame loop: the one place where the order of a frame and the lifecycle are fixed.
//
// Frame order (RunFrame):
//   1. input: the platform hook, then Input::Poll turns the events queued since the last
//      frame (SDL, scripts) into this frame's touches, buttons and keys; then the EventSystem
//      routes pointer events to the UI (click handlers run before Update; what they create
//      starts in step 2) and UINavigation the keyboard's and gamepads' moves and presses; a
//      change of the application's pause state reported since the last frame reaches every
//      OnApplicationPause between the poll and the UI routing; while a full-screen ad is up,
//      the rest of the frame then reads no input (it is the ad's), navigation included
//   2. pending Starts
//   3. fixed steps due: FixedUpdate, physics step, contact dispatch (per step)
//   4. pending Starts (components created in step 3)
//   5. Update
//   6. tasks due
//   7. tweens
//   8. LateUpdate
//   9. web requests polled                    (WebRequestManager, then platform hook), then
//      the ads provider's due events delivered (AdsProvider, on real time)
//  10. audio                                  (platform hook)
//  11. render                                 (platform hook)
//  12. deferred destroys flushed, then a pending scene switch
//
// Lifecycle guarantees (tests/engine/LifecycleTest.cpp has one test each):
//   - Awake runs when a component is created on an active object (after every field and reference
//     of a scene load or Instantiate is set), or when its object first becomes active.
//   - OnEnable follows Awake for enabled components, and runs on every later enable/activation;
//     OnDisable mirrors it.
//   - Start runs once, before the component's first FixedUpdate or Update, only when it is
//     active and enabled; components created during a frame get Start before their first Update.
//   - Hooks run for active, enabled components only, in creation order.
//   - A component whose class leaves FixedUpdate, Update or LateUpdate empty leaves that hook's
//     walk the first time it gets it, so parked screens' images and labels cost a frame nothing.
//   - Destroy only queues; the object lives (and Refs resolve) until step 12, where OnDisable
//     and OnDestroy run and every Ref to it turns null.
//   - Objects marked DontDestroyOnLoad survive scene switches; all others are destroyed first.
//   - A call that would break a walk or the physics world while it steps (flushing destroys from
//     a hook, destroying a Transform, a parenting cycle, changing bodies inside a step) is
//     refused and logged as an error, in every build.
#pragma once

#include <functional>

namespace engine {

struct FrameHooks {
    std::function<void()> pollInput;
    std::function<void()> physicsStep; // after each physics step and its contact dispatch
    std::function<void()> pollWeb;
    std::function<void()> audio;
    std::function<void()> render;
};

class Loop {
public:
    static void SetHooks(FrameHooks hooks);
    static FrameHooks& hooks();
    // Runs one frame that lasted unscaledDelta seconds of real time.
    static void RunFrame(double unscaledDelta);
    // Platform side: the application was sent to the background, minimised or lost focus
    // (true), or is back (false). Components hear of it in step 1 of the next frame, once per
    // change: a pause undone before that frame is not reported.
    static void SetApplicationPaused(bool paused);
    // The pause state last dispatched to the components.
    static bool applicationPaused();
    // Clears objects, the physics world, tasks, tweens, scenes and the clock (program end and
    // test set-up).
    static void Reset();
};

} // namespace engine
