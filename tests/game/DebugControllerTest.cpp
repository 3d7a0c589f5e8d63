// The debug overlay: the readout's status colours and number formats, the corner moves of both
// blocks and the containers that show only while they hold one, and the switch by build type.
#include "game/debug/DebugController.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/SceneJson.h"
#include "game/bot/TapTarget.h"
#include "game/core/GameController.h"
#include "game/debug/DebugFPS.h"
#include "game/debug/DebugScreen.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;
using Anchor = DebugController::AnchorType;

// Holds one overlay scene at a time. A test builds it, taps a block, steps a frame and then checks
// which corner container the block sits in and which containers are shown.
class DebugControllerTest : public EngineFixture {
protected:
    // The shipped overlay's shape: the controller and both blocks on one object, a canvas and
    // its root below. GameController is set to build.
    void Build(GameController::BuildType build = GameController::BuildType::DebugBuild,
               Json controller = Json::object(), Json fps = Json::object(),
               Json screen = Json::object()) {
        // The Json arguments are taken by value, so the type names and the canvas path join a
        // test's own fields, such as `_anchor`, without changing the caller's objects. A `type`
        // passed in would be overwritten.
        controller["type"] = "DebugController";
        controller["_debugObject"] = "Debug/Canvas/Root";
        fps["type"] = "DebugFPS";
        screen["type"] = "DebugScreen";
        Json debug = {{"name", "Debug"},
                      {"components", {controller, fps, screen}},
                      {"children",
                       {{{"name", "Canvas"},
                         {"rect", true},
                         {"components", {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}}},
                         {"children", {{{"name", "Root"}, {"rect", true}}}}}}}};
        Json scene = {{"objects", {SceneJson::Single("GameController"), debug}}};
        // Roots come back in the order of the objects array: index 0 is GameController, index 1 is
        // Debug. An object added before Debug would shift it.
        engine::GameObject* object = engine::SceneFile::Build(scene, "Debug.json")[1];
        // Set after loading and before the first Step, so the first frame already runs under the
        // build type the test asks for.
        GameController::Instance()->set_Build(build);
        controllerComponent = object->GetComponent<DebugController>();
        readout = object->GetComponent<DebugFPS>();
        messages = object->GetComponent<DebugScreen>();
        Step();
    }
    engine::GameObject* ParentOf(engine::RectTransform* rect) const {
        return rect->parent()->gameObject();
    }
    // Calls the click handlers directly, without pointer input or a hit test. The Button must sit
    // on the text's own object, as the pointer is not checked.
    void Tap(engine::Text* text) {
        auto* button = text->gameObject()->GetComponent<engine::Button>();
        button->onClick().Invoke(*button);
    }

    DebugController* controllerComponent = nullptr;
    DebugFPS* readout = nullptr;
    DebugScreen* messages = nullptr;
};

} // namespace

TEST_F(DebugControllerTest, StatusColoursFollowTheRateAndMemoryThresholds) {
    Build();
    const std::string good = "<#5BF96FFF>", warning = "<#ECE058FF>", error = "<#F95B5BFF>";
    // Each limit is tried from both sides: 9.99 is still an error and 10 a warning, 29.99 still a
    // warning and 30 good. The value is compared as it is, not rounded first.
    const std::pair<float, std::string> rates[] = {
        {0.0f, error},    {9.5f, error},     {9.99f, error}, {10.0f, warning},
        {29.0f, warning}, {29.99f, warning}, {30.0f, good},  {144.0f, good}};
    for (const auto& [fps, colour] : rates) {
        EXPECT_EQ(readout->FpsColor(fps), colour) << fps;
    }
    // Here higher is worse: good below 25, a warning from 25 and an error from 50, so a value on
    // the limit belongs to the worse band.
    const std::pair<float, std::string> memory[] = {
        {24.0f, good},     {24.99f, good}, {25.0f, warning}, {40.0f, warning},
        {49.99f, warning}, {50.0f, error}, {80.0f, error}};
    for (const auto& [mb, colour] : memory) {
        EXPECT_EQ(readout->MemColor(mb), colour) << mb;
    }
}

TEST_F(DebugControllerTest, ARefreshAtNineAndAHalfFramesASecondColoursTheRateLineAsAnError) {
    Build();
    Step(12, 1.0 / 9.5); // the first refresh also counts the set-up frame
    Step(10, 1.0 / 9.5);
    const std::string& text = readout->text()->text();
    // The printed rate is rounded but its colour is not taken from the rounded value: 9.5 shows as
    // 10 and still gets the error colour. The frame time is 1000 / 9.5 = 105.26 ms. A result of 0
    // from rfind started at 0 means the text begins with this string.
    EXPECT_EQ(text.rfind("<b><#F95B5BFF>FPS: 10 [105.26 MS]\n", 0), 0u) << text;
    EXPECT_NE(text.find("MEM TOTAL: "), std::string::npos);
}

TEST_F(DebugControllerTest, NumbersDropZerosAndLeadingZerosAndShowNothingForZero) {
    const std::pair<double, std::string> whole[] = {
        {0.0, ""}, {0.4, ""}, {9.5, "10"}, {59.7, "60"}};
    for (const auto& [value, text] : whole) {
        EXPECT_EQ(DebugFPS::FormatWhole(value), text) << value;
    }
    // Rounding to two decimals comes before the zeros are dropped: 16.6666 gives 16.67, 0.001
    // rounds to zero and gives nothing, 2.0 loses its decimals and 0.5 its leading zero.
    const std::pair<double, std::string> hundredths[] = {
        {0.0, ""},          {0.001, ""}, {0.5, ".5"},         {4.5, "4.5"},
        {16.6666, "16.67"}, {2.0, "2"},  {105.2631, "105.26"}};
    for (const auto& [value, text] : hundredths) {
        EXPECT_EQ(DebugFPS::FormatHundredths(value), text) << value;
    }
}

TEST_F(DebugControllerTest, ATapSwapsLeftAndRightAndLeavesTheCentres) {
    const std::pair<Anchor, Anchor> moves[] = {
        {Anchor::TopLeft, Anchor::TopRight},       {Anchor::TopRight, Anchor::TopLeft},
        {Anchor::BottomLeft, Anchor::BottomRight}, {Anchor::BottomRight, Anchor::BottomLeft},
        {Anchor::TopCenter, Anchor::TopCenter},    {Anchor::BottomCenter, Anchor::BottomCenter}};
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(static_cast<int>(from));
        engine::Loop::Reset();
        Build(GameController::BuildType::DebugBuild, Json::object(),
              {{"_anchor", std::string(engine::EnumToName(from))}},
              {{"_anchor", std::string(engine::EnumToName(from))}});
        Tap(readout->text());
        Tap(messages->text());
        // A tap does not move the block at once; it stays in its old container until the next
        // frame has run.
        EXPECT_EQ(ParentOf(readout->rect()), controllerComponent->Container(from));
        Step();
        EXPECT_EQ(ParentOf(readout->rect()), controllerComponent->Container(to));
        EXPECT_EQ(ParentOf(messages->rect()), controllerComponent->Container(to));
        EXPECT_TRUE(controllerComponent->Container(to)->activeSelf());
        // Both blocks have left a swapped corner, so its container must be hidden. For the two
        // centres the old and the new container are the same one, which stays shown.
        EXPECT_EQ(controllerComponent->Container(from)->activeSelf(), from == to);
        // The readout keeps to the screen's edge: first at the top, last at the bottom.
        const int readoutIndex = readout->rect()->GetSiblingIndex();
        EXPECT_EQ(readoutIndex, DebugController::IsTop(to) ? 0 : 1);
    }
}

TEST_F(DebugControllerTest, TappingTheReadoutInTopLeftEmptiesAndHidesTheTopLeftContainer) {
    // The messages go to BottomLeft so that the readout, which starts in TopLeft by default, is
    // alone there and one tap empties the container.
    Build(GameController::BuildType::DebugBuild, Json::object(), Json::object(),
          {{"_anchor", "BottomLeft"}});
    EXPECT_TRUE(controllerComponent->Container(Anchor::TopLeft)->activeSelf());
    EXPECT_FALSE(controllerComponent->Container(Anchor::TopRight)->activeSelf());
    Tap(readout->text());
    Step();
    EXPECT_FALSE(controllerComponent->Container(Anchor::TopLeft)->activeSelf());
    EXPECT_TRUE(controllerComponent->Container(Anchor::TopRight)->activeSelf());
    EXPECT_EQ(readout->text()->alignment(), engine::TextAlignment::TopRight);
}

TEST_F(DebugControllerTest, TheOverlayShowsInDebugBuildsOnlyAndBackgroundsFollowTheirSwitch) {
    Build(GameController::BuildType::PublishBuild);
    EXPECT_FALSE(TapTarget::FindByPath("Debug/Canvas")->activeSelf());
    // The readout component sits on Debug, outside the canvas, so hiding the canvas does not
    // switch it off; it has to be disabled itself.
    EXPECT_FALSE(readout->enabled());
    engine::Loop::Reset();
    Build(GameController::BuildType::DebugBuild, {{"_displayBackgrounds", false}});
    EXPECT_TRUE(TapTarget::FindByPath("Debug/Canvas")->activeSelf());
    // With backgrounds off the container still has its Image, which is disabled and not removed,
    // so the pointer can be used here.
    engine::GameObject* corner = controllerComponent->Container(Anchor::TopLeft);
    EXPECT_FALSE(corner->GetComponent<engine::Image>()->enabled());
}
