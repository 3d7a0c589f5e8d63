// OnApplicationPause: SDL's minimise, focus and background events become one pause state, and
// each change of it reaches the active, enabled components once, at the start of the next frame.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/input/SdlInput.h"
#include "fixtures/EngineFixture.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

// Keeps each value it hears and the number of updates run by then, which lets a test tell whether
// the call came before or after Update in the same frame.
class PauseSpy : public engine::Component {
public:
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override {
        calls.push_back(paused);
        updatesAtCall = updates;
    }
    std::vector<bool> calls;
    int updates = 0;
    // No update count can be -1, so a call that never came is not mistaken for one at zero
    // updates.
    int updatesAtCall = -1;
};

void Send(Uint32 type, Uint8 windowEvent = 0) {
    // The braces zero the whole event. SDL_Event is a union whose members all begin with the type,
    // so writing window.event leaves the type intact.
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    engine::SdlInput::HandleEvent(e, {540.0f, 960.0f}, {540.0f, 960.0f});
}
void SendWindow(Uint8 windowEvent) {
    Send(SDL_WINDOWEVENT, windowEvent);
}

class ApplicationPauseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        spy = engine::GameObject::Create("Spy")->AddComponent<PauseSpy>();
        // One frame runs before any event is sent, so the spy is already updating when the tests
        // begin.
        Step();
    }
    PauseSpy* spy = nullptr;
};

} // namespace

TEST_F(ApplicationPauseTest, WindowAndAppEventsReachComponentsOncePerChange) {
    struct Frame {
        std::vector<Uint8> windowEvents;
        std::vector<Uint32> appEvents;
        std::vector<bool> heard; // calls heard in this frame
    };
    // The rows run in order on one pause state, so they cannot be shuffled: MAXIMIZED is heard as
    // a return only because the row before minimised the window. Moving and resizing change
    // nothing.
    const Frame frames[] = {
        {{SDL_WINDOWEVENT_FOCUS_LOST}, {}, {true}},
        {{SDL_WINDOWEVENT_FOCUS_GAINED}, {}, {false}},
        // Minimising also takes the focus: one pause, and back only once both are undone.
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, {}, {true}},
        {{SDL_WINDOWEVENT_RESTORED}, {}, {}},
        {{SDL_WINDOWEVENT_FOCUS_GAINED}, {}, {false}},
        {{}, {SDL_APP_WILLENTERBACKGROUND}, {true}},
        {{}, {SDL_APP_DIDENTERFOREGROUND}, {false}},
        // Undone before the next frame: nothing to tell.
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {}, {}},
        {{SDL_WINDOWEVENT_MINIMIZED}, {}, {true}},
        {{SDL_WINDOWEVENT_MAXIMIZED}, {}, {false}},
        {{SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_RESIZED}, {}, {}},
    };
    int index = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(index++));
        // Only the calls are cleared; the update count runs on through all rows.
        spy->calls.clear();
        for (Uint8 w : f.windowEvents) {
            SendWindow(w);
        }
        for (Uint32 a : f.appEvents) {
            Send(a);
        }
        // Taken before the frame: with 5 updates so far, a call ahead of Update records 5, while
        // one after it would record 6.
        const int updatesBefore = spy->updates;
        Step();
        EXPECT_EQ(spy->calls, f.heard);
        // The guard is needed because back() on an empty vector is undefined.
        if (!f.heard.empty()) {
            EXPECT_EQ(spy->updatesAtCall, updatesBefore) << "before the frame's Update";
            EXPECT_EQ(engine::Loop::applicationPaused(), f.heard.back());
        }
    }
    EXPECT_FALSE(engine::Loop::applicationPaused());
}

TEST_F(ApplicationPauseTest, OnlyActiveEnabledComponentsHearIt) {
    PauseSpy* disabled = engine::GameObject::Create("Disabled")->AddComponent<PauseSpy>();
    disabled->set_enabled(false);
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    PauseSpy* inactive = hidden->AddComponent<PauseSpy>();
    // Hidden is still active in this frame, so its component has started normally and is silent
    // later only because the object was switched off.
    Step();
    hidden->SetActive(false);
    // Each change gets a frame of its own. Set and cleared before the same frame, the two would
    // cancel out and the spy would hear nothing.
    engine::Loop::SetApplicationPaused(true);
    Step();
    engine::Loop::SetApplicationPaused(false);
    Step();
    EXPECT_EQ(spy->calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(disabled->calls.empty());
    EXPECT_TRUE(inactive->calls.empty());
}
