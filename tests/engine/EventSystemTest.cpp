// The event system: which element is on top under a pointer, bubbling to the nearest handler,
// clicks only on release over the pressed element, drags taking a press over, and the
// pointer-over-UI query.
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/ScreenBox.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::InputScript;
using engine::PointerEventData;
using engine::RectTransform;
using engine::TouchPhase;
using engine::Transform;
using engine::Vector2;

// These tests build small canvases from boxes given in screen pixels, script touches or a mouse,
// and step the engine frame by frame. Spy components on chosen objects append "event:object"
// strings to one shared list, so a single vector comparison checks which handlers ran, on which
// object and in which order. That list is a function-local static which outlives each test, so
// SetUp empties it, and tests that loop over cases empty it again for each one. Scripted input
// takes effect in the frames stepped after it, so a Step must come between the script and the
// check.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Builds entries such as "down:B" from the owning object's name, so objects whose events must be
// told apart need different names within a test.
void Record(const char* what, const engine::Component& c) {
    Log().push_back(std::string(what) + ":" + c.gameObject()->name());
}

// Takes all three press events, so an object carrying it is a possible bubbling target for down,
// up and click alike, and a missing click shows up as a shorter log.
class PressSpy : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
    DEEPSHOT_REFLECT(PressSpy);

public:
    void OnPointerDown(PointerEventData&) override { Record("down", *this); }
    void OnPointerUp(PointerEventData&) override { Record("up", *this); }
    void OnPointerClick(PointerEventData&) override { Record("click", *this); }
};

// Kept apart from PressSpy so that a test can put the press handler and the drag handler on
// different objects, or both on the same one.
class DragSpy : public engine::Component,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
    DEEPSHOT_REFLECT(DragSpy);

public:
    void OnBeginDrag(PointerEventData&) override { Record("begin", *this); }
    void OnDrag(PointerEventData&) override { Record("drag", *this); }
    void OnEndDrag(PointerEventData&) override { Record("end", *this); }
};

// Writes an entry on each Update, so a test using it has to clear the log just before the frame it
// wants to look at.
class UpdateSpy : public engine::Component {
public:
    void Update() override { Record("update", *this); }
};

class EventSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log().clear();
    }
    static Transform* MakeCanvas(const char* name, int sortingOrder) {
        GameObject* go = GameObject::Create(name, true);
        go->AddComponent<Canvas>()->set_sortingOrder(sortingOrder);
        return go->transform();
    }
    // The arguments are the left, top, right and bottom edges, with y growing downward from the
    // top of the screen.
    static Image* ImageBox(const char* name, Transform* parent, float x0, float y0, float x1,
                           float y1) {
        return ScreenBox(name, parent, x0, y0, x1, y1)->AddComponent<Image>();
    }
    // Turns a miss into an empty string, so a table can list hits and misses alike and a null
    // result is never dereferenced.
    static std::string Hit(Vector2 p) {
        GameObject* top = EventSystem::Raycast(p);
        return top != nullptr ? top->name() : "";
    }
};

} // namespace

TEST_F(EventSystemTest, TheLastDrawnRaycastTargetUnderThePointerIsOnTop) {
    // The higher canvas comes first in the hierarchy: its sorting order still puts it on top.
    Transform* high = MakeCanvas("High", 1);
    Transform* low = MakeCanvas("Low", 0);
    ImageBox("Top", high, 250, 250, 300, 300);
    ImageBox("A", low, 0, 0, 200, 200);
    ImageBox("B", low, 100, 100, 300, 300); // later sibling, drawn over A
    // Covers A, B and their overlap as a later sibling, so the expected "A" and "B" hits hold only
    // if an image that is no raycast target lets the pointer through.
    ImageBox("Glass", low, 0, 0, 300, 300)->set_raycastTarget(false);
    ImageBox("Hidden", low, 0, 0, 540, 100)->gameObject()->SetActive(false);
    ImageBox("Off", low, 0, 600, 540, 700)->set_enabled(false);
    Image* parent = ImageBox("P", low, 300, 400, 500, 600);
    ImageBox("Q", parent->transform(), 350, 450, 450, 550); // a child draws over its parent
    // Full transparency does not stop hits: (50, 850) is still expected to find this image.
    ImageBox("Clear", low, 0, 800, 100, 900)->set_color(engine::Color::clear());
    // A zero y scale squashes the box to no height, so (450, 850), inside its unscaled area, must
    // find nothing.
    ImageBox("Flat", low, 400, 800, 500, 900)->transform()->set_localScale({1, 0, 1});

    struct Case {
        Vector2 point;
        const char* expected;
    };
    // The point (200, 50) lies exactly on A's right edge and still counts as A, since B only
    // starts at y 100. At (400, 420) the pointer is inside P but above Q, which starts at y 450,
    // so the parent is hit.
    const Case cases[] = {
        {{50, 50}, "A"},  {{150, 150}, "B"}, {{250, 150}, "B"}, {{275, 275}, "Top"},
        {{200, 50}, "A"}, {{400, 420}, "P"}, {{400, 500}, "Q"}, {{50, 850}, "Clear"},
        {{520, 20}, ""},  {{270, 650}, ""},  {{450, 850}, ""},  {{520, 950}, ""},
        {{0, 0}, "A"}, // the top-left pixel belongs to an element that reaches the screen edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(Hit(c.point), c.expected);
    }

    // Pointer events go to that same element.
    low->Find("B")->gameObject()->AddComponent<PressSpy>();
    // A lies under the tapped point too. Giving it a spy makes an event that wrongly reached the
    // covered sibling appear in the log.
    low->Find("A")->gameObject()->AddComponent<PressSpy>();
    InputScript::Tap(0, {150, 150});
    Step(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"down:B", "up:B", "click:B"}));
}

TEST_F(EventSystemTest, AParkedScreenTakesNoHitsAndOnlyTheTopElementGetsTheClick) {
    // Two screens over the whole canvas, the later one parked below it (slid out, as screens
    // are): its button reaches back onto the canvas, yet the parked screen is not hit.
    Transform* canvas = MakeCanvas("Canvas", 0);
    GameObject* live = ImageBox("Live", canvas, 0, 0, 540, 960)->gameObject();
    GameObject* under = ImageBox("Under", live->transform(), 0, 0, 300, 300)->gameObject();
    GameObject* over = ImageBox("Over", live->transform(), 100, 100, 200, 200)->gameObject();
    GameObject* parked = ImageBox("Parked", canvas, 0, 0, 540, 960)->gameObject();
    GameObject* reach = ImageBox("Reach", parked->transform(), 0, 0, 540, 960)->gameObject();
    // Three times 960 makes the button 2880 high, which is what lets it still overlap the canvas
    // once its parent has moved 1000 down.
    reach->transform()->set_localScale({1, 3, 1});
    auto* parkedRect = static_cast<RectTransform*>(parked->transform());
    parkedRect->set_anchoredPosition({0, -1000});
    // Each object gets a spy, ancestors and covered siblings included, so an event delivered to
    // more than the top element would add entries to the log.
    for (GameObject* o : {live, under, over, parked, reach}) {
        o->AddComponent<PressSpy>();
    }
    // The three points peel off the layers: (150, 150) is in both children, (250, 250) is past
    // Over's edge at 200 but within Under's 300, and (400, 600) is outside both.
    EXPECT_EQ(Hit({150, 150}), "Over");
    EXPECT_EQ(Hit({250, 250}), "Under");
    EXPECT_EQ(Hit({400, 600}), "Live");
    InputScript::Tap(0, {150, 150});
    Step(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"down:Over", "up:Over", "click:Over"}));

    // Slid back on, the screen and its button are on top again.
    Log().clear();
    parkedRect->set_anchoredPosition({0, 0});
    EXPECT_EQ(Hit({150, 150}), "Reach");
    InputScript::Tap(0, {400, 600});
    Step(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"down:Reach", "up:Reach", "click:Reach"}));
}

// Only Leaf has an image, so it is what the pointer hits, while the spies sit on its image-less
// ancestors Mid and Root. Any logged event has therefore climbed the hierarchy, and the rows vary
// which ancestor is able to take it.
TEST_F(EventSystemTest, EventsBubbleToTheNearestActiveHandler) {
    struct Case {
        const char* name;
        bool rootSpy, midSpy, midSpyEnabled;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nearest wins", true, true, true, {"down:Mid", "up:Mid", "click:Mid"}},
        {"grandparent", true, false, false, {"down:Root", "up:Root", "click:Root"}},
        {"disabled handler skipped", true, true, false, {"down:Root", "up:Root", "click:Root"}},
        {"no handler", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row builds the same objects again, so the engine is reset and the log emptied
        // first; otherwise entries from the previous row would count in this row's comparison.
        engine::Loop::Reset();
        Log().clear();
        Transform* canvas = MakeCanvas("Canvas", 0);
        GameObject* root = ScreenBox("Root", canvas, 0, 0, 300, 300);
        GameObject* mid = ScreenBox("Mid", root->transform(), 0, 0, 300, 300);
        ImageBox("Leaf", mid->transform(), 100, 100, 200, 200);
        if (c.rootSpy) {
            root->AddComponent<PressSpy>();
        }
        if (c.midSpy) {
            // With the spy present but disabled, the search has to go on to Root rather than stop
            // at Mid or drop the event.
            mid->AddComponent<PressSpy>()->set_enabled(c.midSpyEnabled);
        }
        InputScript::Tap(0, {150, 150});
        // The tap's two frames are stepped one at a time so that the query can be made while the
        // tap is still in progress.
        Step();
        EXPECT_TRUE(EventSystem::IsPointerOverUI()); // a handler is not needed to block
        Step();
        EXPECT_EQ(Log(), c.expected);
    }
}

// Each path plays one point per frame. The up event goes to the element that was pressed, wherever
// the release lands: pressing A and releasing on B logs "up:A" and nothing for B. Leaving the
// element on the way does not cost the click if the pointer is back on it at release.
TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedElement) {
    struct Case {
        const char* name;
        bool mouse;
        std::vector<Vector2> path; // press, moves..., release
        std::vector<std::string> expected;
    };
    const Vector2 a{50, 50}, b{250, 50}, none{450, 500};
    const Case cases[] = {
        {"same element", false, {a, a}, {"down:A", "up:A", "click:A"}},
        {"released elsewhere", false, {a, b}, {"down:A", "up:A"}},
        {"out and back in", true, {a, b, none, a}, {"down:A", "up:A", "click:A"}},
        {"pressed on nothing", false, {none, a}, {}},
        {"mouse", true, {b, b}, {"down:B", "up:B", "click:B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::Reset();
        Log().clear();
        Transform* canvas = MakeCanvas("Canvas", 0);
        ImageBox("A", canvas, 0, 0, 100, 100)->gameObject()->AddComponent<PressSpy>();
        ImageBox("B", canvas, 200, 0, 300, 100)->gameObject()->AddComponent<PressSpy>();
        for (size_t i = 0; i < c.path.size(); ++i) {
            // The first point is tested before the last, so a path needs at least two points; a
            // single one would press and never release.
            bool first = i == 0;
            bool last = i + 1 == c.path.size();
            if (c.mouse) {
                if (first) {
                    InputScript::PressMouse(0, c.path[i]);
                } else if (last) {
                    InputScript::ReleaseMouse(0, c.path[i]);
                } else {
                    InputScript::MoveMouse(c.path[i]);
                }
            } else {
                InputScript::Touch(0,
                                   first  ? TouchPhase::Began
                                   : last ? TouchPhase::Ended
                                          : TouchPhase::Moved,
                                   c.path[i]);
            }
            Step();
        }
        EXPECT_EQ(Log(), c.expected);
    }
}

// Item is a child of Scroll, so without a drag handler of its own its drag goes up to Scroll.
// Scroll then takes the press over: Item gets its up early and no click. When Item handles the
// drag itself it keeps the press, and the release still gives up and click before the end of the
// drag.
TEST_F(EventSystemTest, ADragPastTheThresholdTakesThePressFromTheElementBelow) {
    struct Case {
        const char* name;
        bool itemDrags; // the pressed element is its own drag handler
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"scroll view under a button",
         false,
         {"down:Item", "begin:Scroll", "up:Item", "drag:Scroll", "drag:Scroll", "end:Scroll"}},
        {"element drags itself",
         true,
         {"down:Item", "begin:Item", "drag:Item", "drag:Item", "up:Item", "click:Item",
          "end:Item"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::Reset();
        Log().clear();
        Transform* canvas = MakeCanvas("Canvas", 0);
        Image* scroll = ImageBox("Scroll", canvas, 0, 0, 540, 400);
        scroll->gameObject()->AddComponent<DragSpy>();
        Image* item = ImageBox("Item", scroll->transform(), 100, 100, 300, 300);
        item->gameObject()->AddComponent<PressSpy>();
        if (c.itemDrags) {
            item->gameObject()->AddComponent<DragSpy>();
        }
        InputScript::Touch(0, TouchPhase::Began, {150, 150});
        Step();
        InputScript::Touch(0, TouchPhase::Moved, {156, 150}); // 6 px: under the threshold
        Step();
        // The single entry is the press; a drag that began after 6 px would already have added
        // more.
        EXPECT_EQ(Log().size(), 1u);
        // Now 12 px from the press point at x 150, which is far enough for the drag to begin.
        InputScript::Touch(0, TouchPhase::Moved, {162, 150});
        Step();
        InputScript::Touch(0, TouchPhase::Moved, {170, 150});
        Step();
        InputScript::Touch(0, TouchPhase::Ended, {170, 150});
        Step();
        EXPECT_EQ(Log(), c.expected);
    }
}

TEST_F(EventSystemTest, PointerOverUIFollowsTheFirstTouchElseTheMouse) {
    Transform* canvas = MakeCanvas("Canvas", 0);
    ImageBox("A", canvas, 0, 0, 100, 100);
    const Vector2 onA{50, 50}, empty{400, 800};
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI()); // no mouse seen yet, though (0, 0) is on A

    struct Frame {
        // The callbacks capture the test's local points by reference, so they must run while the
        // test body is still active, as the loop below does.
        std::function<void()> script;
        bool over;
    };
    const Frame frames[] = {
        {[&] { InputScript::MoveMouse(onA); }, true},
        {[&] { InputScript::MoveMouse(empty); }, false},
        {[&] { InputScript::Touch(0, TouchPhase::Began, onA); }, true},
        {[&] { InputScript::Touch(0, TouchPhase::Ended, onA); }, true},
        {nullptr, false}, // the finger is gone: the mouse is the pointer again
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(n++));
        // An empty std::function throws when called, so the row without a script just lets a frame
        // pass with no new input.
        if (f.script) {
            f.script();
        }
        Step();
        EXPECT_EQ(EventSystem::IsPointerOverUI(), f.over);
    }
    // Asked about finger 0 by its id, the query answers false once that finger has lifted.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
}

TEST_F(EventSystemTest, PointerHandlersRunBeforeUpdateInTheSameFrame) {
    Transform* canvas = MakeCanvas("Canvas", 0);
    Image* a = ImageBox("A", canvas, 0, 0, 100, 100);
    a->gameObject()->AddComponent<PressSpy>();
    a->gameObject()->AddComponent<UpdateSpy>();
    // A first frame runs before the log is cleared, so the comparison holds only what the frame
    // with the touch produced.
    Step();
    Log().clear();
    InputScript::Touch(0, TouchPhase::Began, {50, 50});
    Step();
    EXPECT_EQ(Log(), (std::vector<std::string>{"down:A", "update:A"}));
}
