// Creation, activation and component attachment of GameObjects.
#include "engine/core/GameObject.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

// Builds, copies and switches GameObjects, leaving storage, wake-up and destruction to the
// ObjectStore. Instantiate clones a template's tree inside a store batch, notes each original with
// its copy in a map, and rewrites references through that map before closing the batch wakes the
// copies. SetActive settles the cached flags of the subtree first and only then lets the store run
// hooks. Attach completes a component's owner and type before registering it, because registration
// may run Awake at once.
GameObject* GameObject::Create(const std::string& name, bool rect) {
    return ObjectStore::Create(name, rect);
}

GameObject::~GameObject() = default;

namespace {

// Works parent first, so components of the copy are registered before those of its children.
// Objects and components queued for destruction are left out.
GameObject* CloneTree(const GameObject* original, Transform* parent, ObjectMap& map) {
    bool rect = original->rectTransform() != nullptr;
    GameObject* copy = GameObject::Create(original->name(), rect);
    map[original] = copy;
    copy->set_tag(original->tag());
    copy->set_layer(original->layer());
    // Set while the copy holds nothing but its Transform, so switching it off finds no component
    // hook to run.
    copy->SetActive(original->activeSelf());
    if (parent != nullptr) {
        copy->transform()->SetParent(parent, false);
    }
    if (rect) {
        copy->rectTransform()->CopyLayout(*original->rectTransform());
    } else {
        copy->transform()->set_localPosition(original->transform()->localPosition());
    }
    copy->transform()->set_localEulerAngles(original->transform()->localEulerAngles());
    copy->transform()->set_localScale(original->transform()->localScale());
    for (const auto& c : original->components()) {
        // Create already made the copy's transform and its values were written above; cloning it
        // would attach a second one.
        if (c.get() == original->transform() || c->destroyQueued()) {
            continue;
        }
        const ComponentRegistry::Type* type = ComponentRegistry::FindFor(*c);
        if (type == nullptr) {
            Application::ReportLog("Instantiate: component of an unregistered type is not copied",
                                   original->name(), LogType::Warning);
            continue;
        }
        copy->Attach(type->clone(*c), type->name);
    }
    for (Transform* child : original->transform()->children()) {
        if (!child->gameObject()->destroyQueued()) {
            CloneTree(child->gameObject(), copy->transform(), map);
        }
    }
    return copy;
}

// References from the copy into its template now point into the copy.
void RemapTree(const ObjectMap& map) {
    // Needs the finished map: a field of an early object may refer to one that was cloned later.
    for (const auto& [original, copy] : map) {
        for (const auto& c : copy->components()) {
            if (const ComponentRegistry::Type* type = ComponentRegistry::FindFor(*c)) {
                for (const auto& [name, field] : type->fields) {
                    field.remap(*c, map);
                }
            }
        }
    }
}

} // namespace

// The batch holds back Awake until references are remapped. Batches nest, so inside another open
// batch the copies wake only when the outermost one ends.
GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    ObjectMap map;
    ObjectStore::BeginBatch();
    GameObject* copy = CloneTree(original, parent, map);
    RemapTree(map);
    ObjectStore::EndBatch();
    return copy;
}

size_t GameObject::childCount() const {
    return _transform->children().size();
}

// The index is used unchecked and must be below childCount().
GameObject* GameObject::child(size_t index) const {
    return _transform->children()[index]->gameObject();
}

GameObject* GameObject::parentObject() const {
    Transform* p = _transform->parent();
    return p == nullptr ? nullptr : p->gameObject();
}

// The root's flag decides for its whole tree, so a child moved under another root takes over that
// root's state.
bool GameObject::persistent() const {
    return _transform->root()->gameObject()->_persistent;
}

// Under an inactive parent only activeSelf flips: with value true, true && false leaves
// activeInHierarchy false, and no hook runs.
void GameObject::SetActive(bool value) {
    if (value == _activeSelf) {
        return;
    }
    bool wasActive = _activeInHierarchy;
    _activeSelf = value;
    _transform->NotifyLayoutChanged(Transform::LayoutChange::Rect);
    PropagateActive(wasActive);
}

// The subtree's flags are all refreshed before the first hook, so a hook reading activeInHierarchy
// further down sees the new value.
void GameObject::PropagateActive(bool wasActive) {
    RefreshActiveInHierarchy();
    if (_activeInHierarchy != wasActive) {
        ObjectStore::ActivateChanged(this, _activeInHierarchy);
    }
}

void GameObject::RefreshActiveInHierarchy() {
    GameObject* parent = parentObject();
    bool now = _activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    if (now == _activeInHierarchy) {
        return; // the children's values follow from this one's, so they hold too
    }
    _activeInHierarchy = now;
    ObjectStore::StateChanged(this);
    for (Transform* child : _transform->children()) {
        child->gameObject()->RefreshActiveInHierarchy();
    }
}

namespace {

template <class T> void Cache(T*& slot, Component* c) {
    if (slot == nullptr) {
        slot = c->As<T>();
    }
}

} // namespace

// Rebuilt from nothing, so when the first of two Graphics is queued for destruction the second
// takes its place.
void GameObject::RefreshCachedComponents() {
    _canvas = nullptr;
    _rectMask2D = nullptr;
    _graphic = nullptr;
    _layoutGroup = nullptr;
    _contentSizeFitter = nullptr;
    for (const auto& c : _components) {
        if (c->_destroyQueued) {
            continue;
        }
        Cache(_canvas, c.get());
        Cache(_rectMask2D, c.get());
        Cache(_graphic, c.get());
        Cache(_layoutGroup, c.get());
        Cache(_contentSizeFitter, c.get());
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const std::string& typeName) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_type = &raw->componentType();
    if (!typeName.empty()) {
        raw->_typeName = typeName;
    }
    _components.push_back(std::move(component));
    // Must precede Register, whose Awake may already ask for canvas() or graphic().
    RefreshCachedComponents();
    ObjectStore::Register(raw);
    return raw;
}

void Destroy(GameObject* object) {
    if (object != nullptr) {
        ObjectStore::QueueDestroy(object);
    }
}

void Destroy(Component* component) {
    if (component != nullptr) {
        ObjectStore::QueueDestroy(component);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr) {
        object->transform()->root()->gameObject()->_persistent = true;
    }
}

} // namespace engine
