// Dropdown: the caption shows the chosen option; a click opens the list over everything, a pick
// sets the value (an event only on change) and closes it, a tap outside closes it as it was; a
// dropdown with no choice keeps its prompt until any pick; the list opens upward near the
// screen's bottom; scene files set the options and bindings.
#include "engine/ui/Dropdown.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Dropdown;
using engine::GameObject;
using engine::InputScript;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vector2;

class DropdownTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        _canvas = canvas->transform();
    }
    // A 200 x 40 dropdown whose top-left corner is at screen (100, top), with a caption.
    Dropdown* MakeDropdown(float top) {
        GameObject* go = GameObject::Create("Difficulty", true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(_canvas, false);
        rt->set_sizeDelta({200, 40});
        rt->set_position({200, 960.0f - (top + 20), 0});
        go->AddComponent<engine::Image>();
        GameObject* label = GameObject::Create("Label", true);
        label->transform()->SetParent(rt, false);
        _caption = label->AddComponent<Text>();
        auto* dropdown = go->AddComponent<Dropdown>();
        dropdown->set_captionText(_caption);
        dropdown->set_options({"Easy", "Normal", "Hard"});
        dropdown->onValueChanged().AddListener([this](int v) { _events.push_back(v); });
        return dropdown;
    }
    static void Tap(Vector2 p) {
        InputScript::Tap(0, p);
        Step(2);
    }

    Transform* _canvas = nullptr;
    Text* _caption = nullptr;
    std::vector<int> _events;
};

} // namespace

TEST_F(DropdownTest, AClickOpensTheListAndAPickSetsTheValueAndClosesIt) {
    Dropdown* dropdown = MakeDropdown(100);
    EXPECT_EQ(_caption->text(), "Easy");

    Tap({200, 120});
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = dropdown->list();
    ASSERT_EQ(list->childCount(), 3u);
    EXPECT_EQ(list->child(1)->GetComponentInChildren<Text>()->text(), "Normal");
    // The list hangs from the dropdown's bottom edge (y 140), one 40-unit item per option.
    Tap({200, 200}); // the second item: y 180..220
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(_caption->text(), "Normal");
    EXPECT_EQ(_events, (std::vector<int>{1}));
    Step();
    EXPECT_EQ(engine::EventSystem::Raycast({200, 200}), nullptr); // the list is gone

    struct Case {
        const char* name;
        Vector2 second; // where the tap after opening lands
        int value;
    };
    const Case cases[] = {
        {"tap outside the list", {450, 800}, 1},
        {"tap on the dropdown itself", {200, 120}, 1},
        {"pick the chosen option again", {200, 200}, 1},
        {"pick the last option", {200, 250}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _events.clear();
        int before = dropdown->value();
        Tap({200, 120});
        ASSERT_TRUE(dropdown->IsExpanded());
        Tap(c.second);
        EXPECT_FALSE(dropdown->IsExpanded());
        EXPECT_EQ(dropdown->value(), c.value);
        EXPECT_EQ(_events.size(), c.value != before ? 1u : 0u);
        Step();
    }
}

TEST_F(DropdownTest, TheListOpensUpwardWhenItWouldLeaveTheScreen) {
    Dropdown* dropdown = MakeDropdown(880); // y 880..920: three items do not fit below
    Tap({200, 900});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({200, 860}); // items keep their order: the last one (y 840..880) touches the dropdown
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(_events, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ValuesAreClampedToTheOptionsAndSceneFilesSetThem) {
    Dropdown* dropdown = MakeDropdown(100);
    dropdown->set_value(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(_caption->text(), "Easy");
    dropdown->set_options({"Only"});
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->ClearOptions();
    EXPECT_EQ(_caption->text(), "");
    Tap({200, 120}); // nothing to pick from
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(_events, (std::vector<int>{2}));

    auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
            {"name": "Dropdown", "rect": true, "sizeDelta": [200, 40], "components": [
                {"type": "Image"},
                {"type": "Dropdown", "captionText": "Canvas/Dropdown/Label", "value": 1,
                 "options": ["Low", "High"], "itemHeight": 50}],
             "children": [{"name": "Label", "rect": true,
                           "components": [{"type": "Text"}]}]}]}]})"),
                                          "data/scene/Test.json");
    auto* loaded = roots[0]->transform()->Find("Dropdown")->gameObject()->GetComponent<Dropdown>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->value(), 1);
    EXPECT_EQ(loaded->options(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(loaded->captionText()->text(), "High");
    EXPECT_EQ(loaded->itemHeight(), 50.0f);
}

TEST_F(DropdownTest, WithNoChoiceTheCaptionKeepsItsPromptAndAnyPickIsAChange) {
    Dropdown* dropdown = MakeDropdown(100);
    dropdown->ClearSelection();
    _caption->set_text("Pick one");
    dropdown->set_options({"Easy", "Normal", "Hard"});
    EXPECT_EQ(dropdown->value(), -1);
    EXPECT_EQ(_caption->text(), "Pick one");

    Tap({200, 120});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({200, 160}); // the first item, the one a cleared dropdown held before
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(_caption->text(), "Easy");
    EXPECT_EQ(_events, (std::vector<int>{0}));
}
