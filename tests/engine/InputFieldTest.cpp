// InputField: a click focuses it, typed text is filtered by the content type and cut at the
// limit, backspace removes whole characters, Return or a press outside ends the edit, and the
// placeholder shows only while the field is empty; SDL text events and backspace get there.
#include "engine/ui/InputField.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fixtures/EngineFixture.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::InputField;
using engine::InputScript;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

class InputFieldTest : public EngineFixture {
protected:
    // A 200 x 40 field over screen x 100..300, y 100..140, with a label and a placeholder.
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        GameObject* go = GameObject::Create("Name", true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(canvas->transform(), false);
        rt->set_sizeDelta({200, 40});
        rt->set_position({200, 840, 0});
        go->AddComponent<engine::Image>();
        _label = Child("Text", rt);
        _placeholder = Child("Placeholder", rt);
        _placeholder->set_text("Enter a name");
        _field = go->AddComponent<InputField>();
        _field->set_textComponent(_label);
        _field->set_placeholder(_placeholder);
        _field->onValueChanged().AddListener(
            [this](const std::string& s) { _changes.push_back(s); });
        _field->onEndEdit().AddListener([this](const std::string& s) { _ends.push_back(s); });
    }
    static Text* Child(const char* name, RectTransform* parent) {
        GameObject* go = GameObject::Create(name, true);
        go->transform()->SetParent(parent, false);
        Text* text = go->AddComponent<Text>();
        text->set_raycastTarget(false);
        return text;
    }
    static void Tap(Vector2 p) {
        InputScript::Tap(0, p);
        Step(2);
    }
    static void Type(const std::string& text) {
        InputScript::TypeText(text);
        Step();
    }

    InputField* _field = nullptr;
    Text* _label = nullptr;
    Text* _placeholder = nullptr;
    std::vector<std::string> _changes;
    std::vector<std::string> _ends;
};

} // namespace

TEST_F(InputFieldTest, TypedTextIsFilteredByContentTypeAndLimitAndBackspaceRemovesCharacters) {
    struct Case {
        const char* name;
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    using CT = InputField::ContentType;
    const Case cases[] = {
        {"anything printable", CT::Standard, 0, "Zoë 42!", "Zoë 42!"},
        {"digits only", CT::IntegerNumber, 0, "a1b2-3.4 5", "12345"},
        {"limit", CT::Standard, 4, "abcdef", "abcd"},
        {"limit counts characters", CT::Standard, 3, "ëëëë", "ëëë"},
        {"backspace", CT::Standard, 0, "abc\b\bd", "ad"},
        {"backspace frees room under the limit", CT::Standard, 3, "abc\bde", "abd"},
        {"backspace removes a whole character", CT::Standard, 0, "hë\b", "h"},
        {"backspace on empty", CT::Standard, 0, "\b\bx", "x"},
        {"control characters dropped", CT::Standard, 0, "a\tb", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _field->SetTextWithoutNotify("");
        _field->set_contentType(c.type);
        _field->set_characterLimit(c.limit);
        _field->ActivateInputField();
        _changes.clear();
        Type(c.typed);
        EXPECT_EQ(_field->text(), c.expected);
        EXPECT_EQ(_label->text(), c.expected);
        EXPECT_EQ(_changes, (std::vector<std::string>{c.expected}));
    }

    // Text set in code obeys the same rules.
    _field->set_characterLimit(3);
    _field->set_contentType(CT::IntegerNumber);
    _field->set_text("x98765");
    EXPECT_EQ(_field->text(), "987");
}

TEST_F(InputFieldTest, AClickFocusesAndReturnOrAPressOutsideEndsTheEdit) {
    Type("ignored"); // not focused yet
    EXPECT_EQ(_field->text(), "");
    EXPECT_TRUE(_placeholder->enabled());

    Tap({200, 120});
    EXPECT_TRUE(_field->isFocused());
    Type("Ann");
    EXPECT_FALSE(_placeholder->enabled());
    InputScript::TapKey(engine::KeyCode::Return);
    Step();
    EXPECT_FALSE(_field->isFocused());
    EXPECT_EQ(_ends, (std::vector<std::string>{"Ann"}));
    Type("x");
    EXPECT_EQ(_field->text(), "Ann");

    // A press inside keeps the focus; one outside ends the edit.
    Tap({200, 120});
    Type("e");
    Tap({150, 130});
    EXPECT_TRUE(_field->isFocused());
    Tap({400, 600});
    EXPECT_FALSE(_field->isFocused());
    EXPECT_EQ(_ends, (std::vector<std::string>{"Ann", "Anne"}));

    // Emptied, the placeholder is back; a non-interactable field cannot be focused.
    _field->set_text("");
    EXPECT_TRUE(_placeholder->enabled());
    _field->set_interactable(false);
    Tap({200, 120});
    EXPECT_FALSE(_field->isFocused());
    EXPECT_EQ(_changes, (std::vector<std::string>{"Ann", "Anne", ""})); // once a frame
}

TEST_F(InputFieldTest, SdlTextEventsAndHeldBackspaceReachTheField) {
    _field->ActivateInputField();
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "Zoë");
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    back.key.repeat = 1; // a held key repeats, and so does its erasing
    for (const SDL_Event* e : {&typed, &back, &back}) {
        engine::SdlInput::HandleEvent(*e, {540, 960}, {540, 960});
    }
    Step();
    EXPECT_EQ(_field->text(), "Z");
}
