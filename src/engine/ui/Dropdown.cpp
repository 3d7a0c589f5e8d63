// Dropdown value, caption, the open list with its blocker, and registration.
#include "engine/ui/Dropdown.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Keeps a chosen index in step with a caption text and builds the open list on demand. Show places
// a full-screen blocker and then the list under the outermost canvas; a pick goes through
// OnItemPicked, a tap on the blocker through Hide, and both destroy the two objects. As these are
// not children of the dropdown, it holds refs to them and must remove them itself when disabled or
// destroyed. RectOf casts unchecked, so it may only be given objects that have a RectTransform.
RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

void Stretch(RectTransform& rt) {
    rt.set_anchorMin({0.0f, 0.0f});
    rt.set_anchorMax({1.0f, 1.0f});
    rt.set_sizeDelta({0.0f, 0.0f});
    rt.set_anchoredPosition({0.0f, 0.0f});
}

// The outermost canvas above the object: the list goes there, over everything it draws.
RectTransform* RootCanvasRect(const GameObject* go) {
    // Overwritten at every canvas on the way up, so the last one found, the outermost, wins; stays
    // null without a canvas.
    RectTransform* root = nullptr;
    for (const GameObject* o = go; o != nullptr; o = o->parentObject()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            root = canvas->rectTransform();
        }
    }
    return root;
}

} // namespace

void Dropdown::set_captionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::set_options(std::vector<std::string> options) {
    _options = std::move(options);
    // A negative value means no choice and is kept; others are pulled into the new range, so 4
    // with three options becomes 2. Listeners are not told.
    _value = _value < 0 ? _value : ClampValue(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    // The index stays valid as the list only grows, but a caption left blank by an empty list now
    // gets its text.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

int Dropdown::ClampValue(int v) const {
    if (_options.empty()) {
        return 0;
    }
    return std::clamp(v, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
    // Clamping comes before the comparison, so a request past the end while the last option is
    // chosen counts as no change.
    int next = ClampValue(v);
    if (next == _value) {
        return;
    }
    // Value and caption are updated before listeners run, so they read the new state.
    _value = next;
    RefreshShownValue();
    if (notify) {
        _onValueChanged.Invoke(*this, _value);
    }
}

void Dropdown::RefreshShownValue() {
    Text* caption = _captionText.get();
    // With a negative value the caption keeps whatever text it already has.
    if (caption == nullptr || _value < 0) {
        return;
    }
    caption->set_text(_options.empty() ? std::string() : _options[static_cast<size_t>(_value)]);
}

void Dropdown::Show() {
    auto* self = gameObject()->rectTransform();
    RectTransform* canvas = RootCanvasRect(gameObject());
    if (IsExpanded() || _options.empty() || self == nullptr || canvas == nullptr) {
        return;
    }
    // The listeners below hold this ref rather than a bare pointer, so a click after the dropdown
    // is gone does nothing.
    Ref<Dropdown> owner(this);

    // Under the list, over everything else: a tap that misses the list lands here.
    GameObject* blocker = GameObject::Create("Blocker", true);
    RectOf(blocker)->SetParent(canvas, false);
    Stretch(*RectOf(blocker));
    blocker->AddComponent<Image>()->set_color(Color::clear());
    blocker->AddComponent<Button>()->onClick().AddListener([owner] {
        if (Dropdown* d = owner.get()) {
            d->Hide();
        }
    });
    _blocker = blocker;

    // Sizes in canvas units: the dropdown's rect times its scale relative to the canvas.
    Rect r = self->rect();
    // A dropdown at world scale 3 under a canvas at 1.5 gives 2, so a rect 100 wide makes a list
    // 200 units wide.
    float unitsPerLocal =
        canvas->lossyScale().x != 0.0f ? self->lossyScale().x / canvas->lossyScale().x : 1.0f;
    float itemHeight = _itemHeight;
    if (itemHeight <= 0.0f) {
        itemHeight = _itemTemplate ? _itemTemplate->rect().height : r.height * unitsPerLocal;
    }
    float height = itemHeight * static_cast<float>(_options.size());
    GameObject* list = GameObject::Create("Dropdown List", true);
    RectTransform* lr = RectOf(list);
    lr->SetParent(canvas, false);
    lr->set_sizeDelta({r.width * unitsPerLocal, height});
    // Below the dropdown when the list fits above the screen's bottom edge, else above it.
    Vector3 below = self->TransformPoint({r.x, r.y, 0.0f});
    float canvasScale = canvas->lossyScale().y;
    // World space is screen pixels, so the height is scaled first: 120 units at 1.5 take 180
    // pixels, which fit under a corner at y 200 but not at 150.
    if (below.y - height * canvasScale >= 0.0f) {
        // With the pivot at the top left, setting the position hangs the list down from the
        // dropdown's bottom-left corner.
        lr->set_pivot({0.0f, 1.0f});
        lr->set_position(below);
    } else {
        lr->set_pivot({0.0f, 0.0f});
        lr->set_position(self->TransformPoint({r.x, r.y + r.height, 0.0f}));
    }
    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject* item = MakeItem(static_cast<int>(i), lr, itemHeight);
        RectTransform* ir = RectOf(item);
        ir->set_anchorMin({0.0f, 1.0f});
        ir->set_anchorMax({1.0f, 1.0f});
        ir->set_pivot({0.5f, 1.0f});
        ir->set_sizeDelta({0.0f, itemHeight});
        // Items hang from the list's top edge: at height 30, item 2 sits at -60.
        ir->set_anchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        Button* button = item->GetComponent<Button>();
        // Items copied from a template may lack a button, or a graphic to go with it; both are
        // filled in here.
        if (button == nullptr) {
            if (item->GetComponent<Graphic>() == nullptr) {
                item->AddComponent<Image>()->set_color(Color::clear());
            }
            button = item->AddComponent<Button>();
        }
        button->onClick().AddListener([owner, i] {
            if (Dropdown* d = owner.get()) {
                d->OnItemPicked(static_cast<int>(i));
            }
        });
    }
    _list = list;
}

GameObject* Dropdown::MakeItem(int index, Transform* parent, float height) {
    const std::string& option = _options[static_cast<size_t>(index)];
    if (const RectTransform* tmpl = _itemTemplate.get()) {
        GameObject* item = GameObject::Instantiate(tmpl->gameObject(), parent);
        item->set_name("Item " + std::to_string(index));
        // Lets an inactive template still give visible items.
        item->SetActive(true);
        if (Text* label = item->GetComponentInChildren<Text>()) {
            label->set_text(option);
        }
        return item;
    }
    GameObject* item = GameObject::Create("Item " + std::to_string(index), true);
    RectOf(item)->SetParent(parent, false);
    item->AddComponent<Image>()->set_color(_itemColor);
    item->AddComponent<Button>();
    GameObject* labelObject = GameObject::Create("Label", true);
    RectOf(labelObject)->SetParent(RectOf(item), false);
    Stretch(*RectOf(labelObject));
    Text* label = labelObject->AddComponent<Text>();
    // Leaves the pointer to the item behind the label, which carries the button.
    label->set_raycastTarget(false);
    label->set_color(_itemTextColor);
    if (const Text* caption = _captionText.get()) {
        label->set_fontSize(caption->fontSize());
        label->set_alignment(caption->alignment());
    } else {
        // With no caption to copy from, the size follows the row: height 30 gives 18.
        label->set_fontSize(height * 0.6f);
    }
    label->set_text(option);
    return item;
}

void Dropdown::OnItemPicked(int index) {
    // Closes first, so the list refs are already cleared when the new value is set.
    Hide();
    set_value(index);
}

void Dropdown::Hide() {
    if (GameObject* list = _list.get()) {
        Destroy(list);
    }
    if (GameObject* blocker = _blocker.get()) {
        Destroy(blocker);
    }
    // Clearing the refs makes a repeated Hide harmless, as when OnDestroy follows OnDisable.
    _list.reset();
    _blocker.reset();
}

void Dropdown::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsInteractable()) {
        Show();
    }
}

void Dropdown::OnSubmit() {
    // Closing is not tied to being interactable; only opening is.
    if (IsExpanded()) {
        Hide();
    } else if (IsInteractable()) {
        Show();
    }
}

bool Dropdown::OnMove(MoveDirection direction) {
    // Moves are taken only while the list is open and only along it; for the rest, false tells the
    // caller the move was not used.
    if (!IsExpanded() || (direction != MoveDirection::Up && direction != MoveDirection::Down)) {
        return false;
    }
    set_value(_value + (direction == MoveDirection::Down ? 1 : -1));
    return true;
}

void Dropdown::Awake() {
    Selectable::Awake();
    // A copy of an open dropdown does not own the original's list.
    _list.reset();
    _blocker.reset();
    // Any negative value is normalised to -1, so no choice survives loading.
    _value = _value < 0 ? -1 : ClampValue(_value);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

template <> void ComponentRegistration<Dropdown>::Describe(TypeBuilder<Dropdown>& b) {
    Selectable::DescribeFields(b);
    b.Field("captionText", &Dropdown::_captionText)
        .Field("options", &Dropdown::_options)
        .Field("value", &Dropdown::_value)
        .Field("itemTemplate", &Dropdown::_itemTemplate)
        .Field("itemHeight", &Dropdown::_itemHeight)
        .Field("itemColor", &Dropdown::_itemColor)
        .Field("itemTextColor", &Dropdown::_itemTextColor)
        .Field("onValueChanged", &Dropdown::_onValueChanged);
}
DEEPSHOT_REGISTER(Dropdown);

} // namespace engine
