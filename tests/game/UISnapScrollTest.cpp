// The snap pager on five pages of a 300-wide view: page positions, a flick turning exactly one
// page (and gliding back at the last), long or slow drags settling on the nearest page, the
// arrows greying out at the ends, and the jumps that skip the glide.
#include "game/progression/UISnapScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Anchors at the centre make each position an offset from the middle of the parent, which the
// expected page positions rely on. The extra fields are taken by value and completed here.
Json Rect(const std::string& name, Json extra = Json::object()) {
    extra["name"] = name;
    extra["rect"] = true;
    extra["anchorMin"] = {0.5, 0.5};
    extra["anchorMax"] = {0.5, 0.5};
    return extra;
}

// A pager 300 wide shows one of five pages of the same width. Tests drag or jump, let time pass,
// then compare the page number and the content's position.
class UISnapScrollTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Json pages = Json::array();
        for (int i = 0; i < 5; ++i) {
            pages.push_back(Rect("Page" + std::to_string(i), {{"sizeDelta", {300, 200}}}));
        }
        // The image inside the button is a separate child, and its alpha is what the tests read as
        // greyed out.
        auto arrow = [](const std::string& name) {
            return Rect(name,
                        {{"sizeDelta", {40, 40}},
                         {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                         {"children", {Rect("Icon", {{"components", {{{"type", "Image"}}}}})}}});
        };
        // Inertia is off, so after a release the content is moved by the pager's own glide and not
        // by the scroll view. The swipe limits are 0.3 seconds and a distance of 20.
        Json pager = Rect("Pager", {{"sizeDelta", {300, 200}},
                                    {"components",
                                     {{{"type", "Image"}},
                                      {{"type", "ScrollRect"},
                                       {"content", "Canvas/Pager/Content"},
                                       {"horizontal", true},
                                       {"vertical", false},
                                       {"inertia", false}},
                                      {{"type", "UISnapScroll"},
                                       {"_fastSwipeThresholdTime", 0.3},
                                       {"_fastSwipeThresholdDistance", 20},
                                       {"_previousPageButton", "Canvas/Previous"},
                                       {"_nextPageButton", "Canvas/Next"},
                                       {"_previousPageButtonChildImage", "Canvas/Previous/Icon"},
                                       {"_nextPageButtonChildImage", "Canvas/Next/Icon"}}}},
                                    {"children", {Rect("Content", {{"children", pages}})}}});
        Json canvas = {{"name", "Canvas"},
                       {"rect", true},
                       {"components", {{{"type", "Canvas"}}}},
                       {"children", {pager, arrow("Previous"), arrow("Next")}}};
        engine::SceneFile::Build({{"objects", {canvas}}}, "UISnapScrollTest");
        engine::GameObject* object = engine::ObjectStore::Find("Pager");
        scroll = object->GetComponent<UISnapScroll>();
        content = engine::ObjectStore::Find("Content")->rectTransform();
        previous = engine::ObjectStore::Find("Previous")->GetComponent<engine::Button>();
        next = engine::ObjectStore::Find("Next")->GetComponent<engine::Button>();
        // Lets the pager start and lay out its pages before a test reads positions.
        StepSeconds(1.0);
    }

    // The content moved by dx over seconds of real time, as a drag of the scroll view leaves it,
    // then let go and the glide run out.
    void Drag(float dx, double seconds) {
        // Returns at the moment of release, with the glide still to come. A test that checks the
        // resting position calls Settle afterwards.
        engine::PointerEventData data;
        scroll->OnBeginDrag(data);
        scroll->OnDrag(data);
        const engine::Vector2 start = content->anchoredPosition();
        // Time passes between the start and the end of the drag, because its length helps decide
        // whether it was a flick.
        StepSeconds(seconds);
        // The content is moved directly, so the distance is exactly dx and the height stays the
        // same.
        content->set_anchoredPosition({start.x + dx, start.y});
        scroll->OnEndDrag(data);
    }
    void Settle() { StepSeconds(1.0); }
    float Alpha(const char* arrow) const {
        // The first child of the arrow is its icon.
        return engine::ObjectStore::Find(arrow)->child(0)->GetComponent<engine::Image>()->color().a;
    }

    UISnapScroll* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Button* previous = nullptr;
    engine::Button* next = nullptr;
};

TEST_F(UISnapScrollTest, PagesSitOneViewApartAndTheFirstIsShown) {
    EXPECT_EQ(content->sizeDelta(), (engine::Vector2{1500, 0}));
    // The content is 1500 wide and the view 300, so the first page needs an offset of (1500 - 300)
    // / 2 = 600, and each later page 300 less.
    const float expected[] = {600, 300, 0, -300, -600};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(scroll->PagePosition(i), (engine::Vector2{expected[i], 0})) << "page " << i;
    }
    EXPECT_EQ(scroll->CurrentPage(), 0);
    EXPECT_EQ(content->anchoredPosition(), (engine::Vector2{600, 0}));
}

TEST_F(UISnapScrollTest, AFlickTurnsExactlyOnePageAndAtTheLastGlidesBack) {
    // Fifty units in 0.1 seconds is within both swipe limits. It is far short of half a page, 150,
    // so going to the nearest page would have stayed on page 0.
    Drag(-50.0f, 0.1); // toward the next page
    // The page number changes on release, before the glide has run.
    EXPECT_EQ(scroll->CurrentPage(), 1);
    Settle();
    EXPECT_EQ(content->anchoredPosition(), scroll->PagePosition(1));
    Drag(50.0f, 0.1);
    Settle();
    EXPECT_EQ(scroll->CurrentPage(), 0);
    scroll->SetPageNoAnimation(4);
    // There is no page after the last, so the content goes from -650 back to -600.
    Drag(-50.0f, 0.1);
    Settle();
    EXPECT_EQ(scroll->CurrentPage(), 4);
    EXPECT_EQ(content->anchoredPosition(), scroll->PagePosition(4));
}

TEST_F(UISnapScrollTest, LongOrSlowDragsSettleOnTheNearestPage) {
    struct Case {
        const char* name;
        float dx;
        double seconds;
        int page;
    };
    // Starting at 600, the drags leave the content at 280, 400, 500 and -40. The nearest page
    // positions are 300, 300, 600 and 0, which are pages 1, 1, 0 and 2.
    const Case cases[] = {
        {"more than a page, quickly", -320.0f, 0.1, 1}, // a flick would not skip a page
        {"slowly, past half a page", -200.0f, 0.6, 1},
        {"slowly, short of half a page", -100.0f, 0.6, 0},
        {"slowly, two pages and a bit", -640.0f, 0.6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from page 0 at rest, with no glide left over from the one before.
        scroll->SetPageNoAnimation(0);
        Drag(c.dx, c.seconds);
        Settle();
        EXPECT_EQ(scroll->CurrentPage(), c.page);
        EXPECT_EQ(content->anchoredPosition(), scroll->PagePosition(c.page));
        EXPECT_FALSE(scroll->Gliding());
    }
}

TEST_F(UISnapScrollTest, ArrowsGreyOutAtTheEndsAndTurnPages) {
    EXPECT_FALSE(previous->interactable());
    EXPECT_FLOAT_EQ(Alpha("Previous"), 0.6f);
    EXPECT_TRUE(next->interactable());
    EXPECT_FLOAT_EQ(Alpha("Next"), 1.0f);
    Drag(-200.0f, 0.6); // a slow drag onto page 1 refreshes the arrows too
    // Checked without Settle: the arrows follow the page number, which is already set on release.
    EXPECT_TRUE(previous->interactable());
    EXPECT_FLOAT_EQ(Alpha("Previous"), 1.0f);
    scroll->LastPage();
    Settle();
    EXPECT_EQ(scroll->CurrentPage(), 4);
    EXPECT_FALSE(next->interactable());
    EXPECT_FLOAT_EQ(Alpha("Next"), 0.6f);
    // Page and arrows change at the call itself, so no waiting is needed here either.
    scroll->PreviousPage();
    EXPECT_EQ(scroll->CurrentPage(), 3);
    EXPECT_TRUE(next->interactable());
}

} // namespace
