// InputField editing, focus and registration.
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Length in bytes of the UTF-8 character starting with lead; 1 for a stray byte.
size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    // Bytes from 0xF8 up also arrive here and get 1, since they start no valid character.
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// The character at text[i] and its length; 0xFFFD for a broken sequence.
uint32_t Decode(std::string_view text, size_t i, size_t& length) {
    auto lead = static_cast<unsigned char>(text[i]);
    length = CharLength(lead);
    if (length == 1) {
        return lead < 0x80 ? lead : 0xFFFD;
    }
    if (i + length > text.size()) {
        // A length of 1 makes the caller step over just the lead byte and try again at the next
        // one.
        length = 1;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the mask 0x0F,
    // giving 2; the next bytes add six bits each, making 0x82 and then 0x20AC.
    uint32_t cp = lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
        auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        cp = cp << 6 | (b & 0x3F);
    }
    return cp;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so C3 A9 counts as one character.
size_t CountChars(std::string_view text) {
    size_t n = 0;
    for (char c : text) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Drops trailing continuation bytes up to and including the lead byte, so no half character is
// left behind. Empty text stays as it is.
void PopChar(std::string& text) {
    while (!text.empty()) {
        bool lead = (static_cast<unsigned char>(text.back()) & 0xC0) != 0x80;
        text.pop_back();
        if (lead) {
            return;
        }
    }
}

// An object counts as being under itself; a null o gives false.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o != nullptr; o = o->parentObject()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void InputField::set_textComponent(Text* text) {
    _textComponent = text;
    UpdateLabel();
}

void InputField::set_placeholder(Graphic* graphic) {
    _placeholder = graphic;
    UpdateLabel();
}

void InputField::set_characterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    // Passes the current text through the new limit; onValueChanged runs only if that shortened
    // it.
    Set(_text, true);
}

void InputField::set_contentType(ContentType type) {
    _contentType = type;
    Set(_text, true);
}

bool InputField::Allows(uint32_t cp) const {
    // Refusing control characters keeps line breaks out of the text, and refusing 0xFFFD drops the
    // bytes Decode could not read.
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) {
        return false;
    }
    return _contentType != ContentType::IntegerNumber || (cp >= '0' && cp <= '9');
}

std::string InputField::Accepted(std::string_view value) const {
    std::string out;
    size_t count = 0;
    // Decode sets n to at least 1, so the loop always moves on.
    for (size_t i = 0, n = 0; i < value.size(); i += n) {
        uint32_t cp = Decode(value, i, n);
        if (!Allows(cp)) {
            continue;
        }
        // Refused characters were skipped before this test and don't use up the limit: with
        // IntegerNumber and a limit of 3, "1a2b34" becomes "123".
        if (_characterLimit > 0 && count >= static_cast<size_t>(_characterLimit)) {
            break;
        }
        out.append(value.substr(i, n));
        ++count;
    }
    return out;
}

void InputField::Set(std::string_view value, bool notify) {
    std::string next = Accepted(value);
    // The filtered text is compared, so a value that differs only in refused characters changes
    // nothing and notifies nobody.
    if (next == _text) {
        return;
    }
    _text = std::move(next);
    // The label is brought up to date before the handlers run, so they see it match the text.
    UpdateLabel();
    if (notify) {
        _onValueChanged.Invoke(*this, _text);
    }
}

void InputField::UpdateLabel() {
    if (Text* label = _textComponent.get()) {
        label->set_text(_text);
    }
    if (Graphic* placeholder = _placeholder.get()) {
        placeholder->set_enabled(_text.empty());
    }
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) {
        return;
    }
    _focused = true;
}

void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    // Cleared before the event, so a handler that calls this again does not run onEndEdit twice,
    // and one that focuses the field again is not overruled.
    _focused = false;
    _onEndEdit.Invoke(*this, _text);
}

void InputField::OnPointerClick(PointerEventData& /*eventData*/) {
    ActivateInputField();
}

// Looks only at presses that begin in this frame, and relies on the event system having already
// recorded for them which object was hit.
bool InputField::PressedOutside() const {
    auto outside = [this](int pointerId) {
        const PointerEventData* p = EventSystem::pointer(pointerId);
        return p == nullptr || !IsUnder(p->pointerPressRaycast.get(), gameObject());
    };
    int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && outside(t.fingerId)) {
            return true;
        }
    }
    // The mouse counts only when there are no touches, as in EventSystem::Process.
    return touches == 0 && Input::GetMouseButtonDown(0) &&
           outside(PointerEventData::MousePointerId);
}

void InputField::Update() {
    if (!_focused) {
        return;
    }
    // Checked before the typed text is read, so text arriving in the same frame as an outside
    // press is not added.
    if (PressedOutside()) {
        DeactivateInputField();
        return;
    }
    std::string_view typed = Input::inputString();
    if (typed.empty()) {
        if (Input::GetKeyDown(KeyCode::Return)) {
            DeactivateInputField();
        }
        return;
    }
    // Edits are gathered in a copy, so several keys in one frame lead to a single comparison and a
    // single onValueChanged.
    std::string edited = _text;
    bool ended = false;
    size_t count = CountChars(edited);
    for (size_t i = 0, n = 0; i < typed.size() && !ended; i += n) {
        uint32_t cp = Decode(typed, i, n);
        // Backspace and line ends are handled before Allows, which would refuse them as control
        // characters. Typing backspace and then "c" after "ab" gives "ac".
        if (cp == '\b') {
            if (!edited.empty()) {
                PopChar(edited);
                --count;
            }
        } else if (cp == '\n' || cp == '\r') {
            // Ends the loop, so whatever was typed after the line end is dropped.
            ended = true;
        } else if (Allows(cp) &&
                   (_characterLimit == 0 || count < static_cast<size_t>(_characterLimit))) {
            edited.append(typed.substr(i, n));
            ++count;
        }
    }
    if (edited != _text) {
        // Assigned directly rather than through Set, as the loop has already applied the filter
        // and the limit.
        _text = std::move(edited);
        UpdateLabel();
        _onValueChanged.Invoke(*this, _text);
    }
    // Comes after the change was reported, so onValueChanged precedes onEndEdit. If a handler has
    // already ended the edit, the call does nothing.
    if (ended || Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
    }
}

void InputField::Awake() {
    Selectable::Awake();
    // Text loaded with the scene goes through the same filter, but without running onValueChanged.
    _text = Accepted(_text);
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A field disabled while focused still ends its edit, so onEndEdit runs.
    DeactivateInputField();
}

template <> void ComponentRegistration<InputField>::Describe(TypeBuilder<InputField>& b) {
    Selectable::DescribeFields(b);
    b.Field("text", &InputField::_text)
        .Field("textComponent", &InputField::_textComponent)
        .Field("placeholder", &InputField::_placeholder)
        .Field("characterLimit", &InputField::_characterLimit)
        .Field("contentType", &InputField::_contentType)
        .Field("onValueChanged", &InputField::_onValueChanged)
        .Field("onEndEdit", &InputField::_onEndEdit);
}
DEEPSHOT_REGISTER(InputField);

} // namespace engine
