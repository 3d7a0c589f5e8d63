// A pick-one-of-many widget: the caption shows the chosen option's text. A click opens a list
// of the options under the dropdown (over it when there is no room below), on top of the
// whole canvas; picking an item sets value (onValueChanged runs when it changes) and closes the
// list, and a tap anywhere outside the list closes it without a change. A dropdown can also
// hold no choice (value -1) until the first pick.
// Items are copies of itemTemplate (an inactive object; the first Text in it gets the option's
// text) or, without one, plain rectangles in itemColor with a label in itemTextColor.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
    DEEPSHOT_REFLECT(Dropdown);

public:
    // May be null.
    Text* captionText() const { return _captionText.get(); }
    void set_captionText(Text* text);
    const std::vector<std::string>& options() const { return _options; }
    // Replaces the options; the value is clamped to the new list and the caption refreshed.
    void set_options(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    // Index of the chosen option (0 when there are none, -1 after ClearSelection).
    int value() const { return _value; }
    // Clamped to the options; runs onValueChanged when the value changes.
    void set_value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // No option is chosen (value -1) and the caption keeps its text, so that a prompt can stand
    // there; the next pick of any option is a change.
    void ClearSelection() { _value = -1; }
    UIEvent<int>& onValueChanged() { return _onValueChanged; }
    // May be null (plain items are made).
    RectTransform* itemTemplate() const { return _itemTemplate.get(); }
    void set_itemTemplate(RectTransform* rect) { _itemTemplate = rect; }
    // Canvas units; 0 takes the template's height, else the dropdown's own.
    float itemHeight() const { return _itemHeight; }
    void set_itemHeight(float h) { _itemHeight = h; }

    // Whether the list is open.
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The open list (children are the items, in option order), or nullptr.
    GameObject* list() const { return _list.get(); }
    void Show();
    void Hide();
    // Shows the option's text in the caption.
    void RefreshShownValue();

    void OnPointerClick(PointerEventData& eventData) override;
    // Opens the list, or closes it when open.
    void OnSubmit() override;
    // While the list is open, up and down pick the option above or below.
    bool OnMove(MoveDirection direction) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int v, bool notify);
    int ClampValue(int v) const;
    GameObject* MakeItem(int index, Transform* parent, float height);
    void OnItemPicked(int index);

    Ref<Text> _captionText;
    std::vector<std::string> _options;
    int _value = 0;
    Ref<RectTransform> _itemTemplate;
    float _itemHeight = 0.0f;
    Color _itemColor = Color::white();
    Color _itemTextColor = Color::black();
    UIEvent<int> _onValueChanged;

    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

} // namespace engine
