// The selectable widgets: Button clicks, tints and scene bindings; Toggle state and graphic;
// Slider values set by pressing and dragging.
#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputScript.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/ScreenBox.h"

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::InputScript;
using engine::RectTransform;
using engine::TouchPhase;
using engine::Transform;
using engine::Vector2;

// Both the entry point and the code listener append here, so one vector shows the order in which
// they ran. It lives as long as the process, which is why SetUp empties it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// An entry point for scene bindings.
class ButtonTestCounter : public engine::Component {
    DEEPSHOT_REFLECT(ButtonTestCounter);

public:
    // The object's name goes into the entry because two counters exist in the binding test, and
    // the name tells which one was called.
    void Count() { Log().push_back("count:" + gameObject()->name()); }
};

// Compares channel by channel with a tolerance, since a tinted colour is a product of floats.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

class ButtonTest : public EngineFixture {
protected:
    // The slider test also calls this by hand for each of its cases, so it has to set up
    // everything a case needs, with no reliance on a fresh fixture object.
    void SetUp() override {
        EngineFixture::SetUp();
        Log().clear();
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        _canvas = canvas->transform();
    }
    // A rect filling its parent.
    static GameObject* Stretch(const char* name, Transform* parent) {
        // The second argument gives the object a RectTransform, which the static_cast below
        // depends on.
        GameObject* go = GameObject::Create(name, true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(parent, false);
        // The anchors sit on the parent's opposite corners and the size delta is zero, so the rect
        // keeps the parent's size even when that changes later.
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({1, 1});
        rt->set_sizeDelta({0, 0});
        rt->set_anchoredPosition({0, 0});
        return go;
    }
    // Steps two frames after queuing the tap, so callers can check the click's results as soon as
    // this returns.
    static void Tap(Vector2 p) {
        InputScript::Tap(0, p);
        Step(2);
    }

    Transform* _canvas = nullptr;
};

// Red, green and blue differ, so a tint applied to the wrong channel gives a wrong product.
const Color Base{1.0f, 0.5f, 0.25f, 1.0f};

} // namespace

// Stands outside the unnamed namespace because a member of an engine template can only be
// specialised in a namespace that encloses the template.
template <>
void engine::ComponentRegistration<ButtonTestCounter>::Describe(
    engine::TypeBuilder<ButtonTestCounter>& b) {
    // This string is the part after the dot in a scene binding such as "ButtonTestCounter.Count".
    b.EntryPoint("Count", &ButtonTestCounter::Count);
}
DEEPSHOT_REGISTER(ButtonTestCounter);

TEST_F(ButtonTest, ANonInteractableButtonIgnoresClicksAndShowsTheDisabledTint) {
    GameObject* go = ScreenBox("Play", _canvas, 0, 0, 100, 100);
    Image* image = go->AddComponent<Image>();
    // The colour is set before the Button exists; every tint expected below is this colour
    // multiplied by the tint of the current state.
    image->set_color(Base);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&clicks] { ++clicks; });

    button->set_interactable(false);
    // No frame is stepped in between: the setter itself has to apply the tint.
    ExpectColor(image->color(), Base * button->disabledColor());
    InputScript::Touch(0, TouchPhase::Began, {50, 50});
    Step();
    ExpectColor(image->color(), Base * button->disabledColor()); // no pressed look either
    // The finger lifts inside the box, so only the interactable flag keeps this from being a
    // click.
    InputScript::Touch(0, TouchPhase::Ended, {50, 50});
    Step();
    EXPECT_EQ(clicks, 0);

    button->set_interactable(true);
    // The exact base colour has to return, with no trace of the disabled tint left in it.
    ExpectColor(image->color(), Base);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ThePressedTintShowsWhileHeldOverTheLatestBaseColour) {
    GameObject* go = ScreenBox("Play", _canvas, 0, 0, 100, 100);
    Image* image = go->AddComponent<Image>();
    image->set_color(Base);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&clicks] { ++clicks; });

    InputScript::Touch(0, TouchPhase::Began, {50, 50});
    // Held for three frames on purpose. The tint must be worked out from the base colour each
    // time; multiplying the shown colour again every frame would darken it further with each step.
    Step(3);
    EXPECT_TRUE(button->isPressed());
    ExpectColor(image->color(), Base * button->pressedColor());
    InputScript::Touch(0, TouchPhase::Ended, {50, 50});
    Step();
    ExpectColor(image->color(), Base);
    EXPECT_EQ(clicks, 1);

    // A colour set by other code while idle is what the next press tints; a release outside
    // the button restores it without a click.
    const Color red{1, 0, 0, 1};
    // While the button is idle the image shows the plain base colour, so a colour written now
    // becomes the base for the next press.
    image->set_color(red);
    InputScript::Touch(0, TouchPhase::Began, {50, 50});
    Step();
    ExpectColor(image->color(), red * button->pressedColor());
    InputScript::Touch(0, TouchPhase::Ended, {300, 300});
    Step();
    ExpectColor(image->color(), red);
    EXPECT_EQ(clicks, 1);

    // Hiding a held button drops the press and gives the colour back.
    InputScript::Touch(0, TouchPhase::Began, {50, 50});
    Step();
    // Nothing is stepped after this call, so the press has to be dropped and the colour restored
    // during the deactivation itself, not in a later frame.
    go->SetActive(false);
    ExpectColor(image->color(), red);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, AnOnClickSceneBindingCallsTheEntryPointBeforeCodeListeners) {
    // "Play" has no counter on its own object, so its binding must reach the one on "Counter".
    // "Own" carries a counter itself, and that one has to win although "Counter" comes earlier in
    // the scene.
    auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
        {"name": "Counter", "components": [{"type": "ButtonTestCounter"}]},
        {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "rect": true, "sizeDelta": [100, 100],
             "components": [{"type": "Image"},
                            {"type": "Button", "onClick": ["ButtonTestCounter.Count"]}]},
            {"name": "Own", "rect": true, "sizeDelta": [100, 100], "anchoredPosition": [0, -300],
             "components": [{"type": "Image"}, {"type": "ButtonTestCounter"},
                            {"type": "Button", "onClick": ["ButtonTestCounter.Count"]}]}]}]})"),
                                          "data/scene/Test.json");
    auto* play = roots[1]->transform()->Find("Play")->gameObject()->GetComponent<Button>();
    // Added after the scene was built, and expected in the log after the entry of the scene's
    // binding.
    play->onClick().AddListener([] { Log().push_back("listener"); });
    Tap({270, 480});
    // Touch y grows downwards while anchoredPosition y grows upwards: "Own" lies at -300 from the
    // centre of the 540x960 screen, so its middle is at 480 + 300 = 780.
    Tap({270, 780}); // the button's own object answers first
    EXPECT_EQ(Log(), (std::vector<std::string>{"count:Counter", "listener", "count:Own"}));

    // A copy keeps the binding but not the code listener.
    GameObject::Instantiate(play->gameObject(), roots[1]->transform());
    Log().clear();
    Tap({270, 480}); // the copy is the later sibling, so on top
    // A single entry also shows that the original underneath was not clicked, since its listener
    // would have added "listener".
    EXPECT_EQ(Log(), (std::vector<std::string>{"count:Counter"}));

    try {
        // "Cuont" is not an entry point that Describe registers. The mistake has to surface while
        // the scene is built, not at the first click, and the error's key has to lead to the entry
        // in the onClick list.
        engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [{"name": "B", "rect": true,
            "components": [{"type": "Button", "onClick": ["ButtonTestCounter.Cuont"]}]}]})"),
                                 "data/scene/Test.json");
        ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_NE(e.key().find("onClick[0]"), std::string::npos) << e.key();
    }
}

TEST_F(ButtonTest, AToggleFlipsOnClickAndShowsItsGraphicOnlyWhenOn) {
    GameObject* go = ScreenBox("Vibrate", _canvas, 0, 0, 100, 100);
    go->AddComponent<Image>();
    // The check mark covers the whole toggle as a child with its own Image, so it lies on top of
    // the toggle under the finger.
    Image* check = Stretch("Checkmark", go->transform())->AddComponent<Image>();
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->set_graphic(check);
    std::vector<bool> changes;
    toggle->onValueChanged().AddListener([&changes](bool on) { changes.push_back(on); });
    // A new toggle starts switched on, so the first tap below turns it off.
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());

    Tap({50, 50}); // on the check mark: it bubbles to the toggle
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Tap({50, 50});
    EXPECT_TRUE(toggle->isOn());
    toggle->set_isOn(true); // no change, no event
    // Updates the state and the graphic but leaves the listeners uncalled, so nothing is added to
    // changes.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    toggle->set_interactable(false);
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
    // Only the two taps that flipped the toggle are recorded. Setting the same value, the silent
    // setter and the tap while not interactable add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ButtonTest, ASliderTakesTheValueUnderTheFingerAlongItsTrack) {
    struct Case {
        const char* name;
        float start, max;
        bool wholeNumbers;
        float pressX, dragX, expected;
    };
    // The track runs from x 100 to 400; the handle is 20 px wide.
    const Case cases[] = {
        {"press jumps", 0, 1, false, 175, 175, 0.25f},
        {"drag along", 0, 1, false, 175, 325, 0.75f},
        {"left of the track", 0, 1, false, 175, 40, 0.0f},
        {"right of the track", 0, 1, false, 175, 500, 1.0f},
        {"grab the handle off-centre", 0.5f, 1, false, 255, 285, 0.6f},
        {"whole numbers", 0, 5, true, 178, 208, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset loop and a new canvas, so no slider or touch of the case
        // before can take part.
        engine::Loop::Reset();
        SetUp();
        GameObject* go = ScreenBox("Slider", _canvas, 100, 500, 400, 520);
        Stretch("Background", go->transform())->AddComponent<Image>();
        GameObject* fill = Stretch("Fill", Stretch("Fill Area", go->transform())->transform());
        fill->AddComponent<Image>();
        GameObject* handle =
            Stretch("Handle", Stretch("Handle Area", go->transform())->transform());
        handle->AddComponent<Image>();
        // The slider brings both x anchors of the handle to one point, so the width comes from
        // this size delta alone; the height still stretches with the area.
        static_cast<RectTransform*>(handle->transform())->set_sizeDelta({20, 0});
        auto* slider = go->AddComponent<engine::Slider>();
        slider->set_fillRect(static_cast<RectTransform*>(fill->transform()));
        slider->set_handleRect(static_cast<RectTransform*>(handle->transform()));
        slider->set_maxValue(c.max);
        slider->set_wholeNumbers(c.wholeNumbers);
        slider->set_value(c.start);
        float reported = -1.0f;
        // Added after the start value is set, so reported only holds values caused by the finger.
        // The initial -1 lies outside every case's range and would reveal that no event came.
        slider->onValueChanged().AddListener([&reported](float v) { reported = v; });

        InputScript::Touch(0, TouchPhase::Began, {c.pressX, 510});
        Step();
        InputScript::Touch(0, TouchPhase::Moved, {c.dragX, 510});
        InputScript::Touch(0, TouchPhase::Ended, {c.dragX, 510});
        Step(2);
        EXPECT_NEAR(slider->value(), c.expected, 1e-4f);
        // Skipped only for "left of the track", where the value ends at the 0 it started from.
        if (c.expected != c.start) {
            EXPECT_NEAR(reported, c.expected, 1e-4f);
        }
        // The anchors follow the normalised value, not the value: 2 out of 5 puts the fill's right
        // edge and the handle at 0.4 of their areas.
        float n = slider->normalizedValue();
        auto* fillRect = static_cast<RectTransform*>(fill->transform());
        auto* handleRect = static_cast<RectTransform*>(handle->transform());
        EXPECT_NEAR(fillRect->anchorMax().x, n, 1e-5f);
        EXPECT_NEAR(fillRect->anchorMin().x, 0.0f, 1e-5f);
        EXPECT_NEAR(handleRect->anchorMin().x, n, 1e-5f);
        EXPECT_NEAR(handleRect->anchorMax().x, n, 1e-5f);
    }
}
