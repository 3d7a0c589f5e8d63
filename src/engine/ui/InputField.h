// A one-line text entry. A click focuses it; while focused, text typed on the keyboard
// (Input::inputString) is appended and a backspace removes the last character; Return, or a
// press anywhere outside the field, ends the edit (onEndEdit with the text). onValueChanged
// runs with the new text once in each frame that changed it (and on each change made in code).
// characterLimit caps the length in characters (0: no cap), and IntegerNumber accepts digits
// only. The text shows in textComponent; the placeholder graphic shows only while it is empty.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
    DEEPSHOT_REFLECT(InputField);

public:
    enum class ContentType : int32_t { Standard, IntegerNumber };

    const std::string& text() const { return _text; }
    // Cut to the content type and the limit first; runs onValueChanged when the text changes.
    void set_text(std::string_view value) { Set(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Set(value, false); }
    // Both may be null.
    Text* textComponent() const { return _textComponent.get(); }
    void set_textComponent(Text* text);
    Graphic* placeholder() const { return _placeholder.get(); }
    void set_placeholder(Graphic* graphic);
    // Characters (not bytes); 0 for no limit.
    int characterLimit() const { return _characterLimit; }
    void set_characterLimit(int limit);
    ContentType contentType() const { return _contentType; }
    void set_contentType(ContentType type);
    bool isFocused() const { return _focused; }
    UIEvent<std::string>& onValueChanged() { return _onValueChanged; }
    UIEvent<std::string>& onEndEdit() { return _onEndEdit; }

    // Starts taking keyboard text.
    void ActivateInputField();
    // Stops taking text and runs onEndEdit; nothing happens when not focused.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit() override { ActivateInputField(); }
    bool TakesKeys() const override { return _focused; }
    void Awake() override;
    void OnDisable() override;
    // Takes this frame's typed text and keys (input is polled before Update).
    void Update() override;

private:
    void Set(std::string_view value, bool notify);
    // The part of value this field accepts: allowed characters, up to the limit.
    std::string Accepted(std::string_view value) const;
    bool Allows(uint32_t codePoint) const;
    void UpdateLabel();
    bool PressedOutside() const;

    std::string _text;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    UIEvent<std::string> _onValueChanged;
    UIEvent<std::string> _onEndEdit;

    bool _focused = false;
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::InputField::ContentType,
                    {engine::InputField::ContentType::Standard, "Standard"},
                    {engine::InputField::ContentType::IntegerNumber, "IntegerNumber"});
