// A named node of the scene: tag, layer, active flag, a Transform and an ordered component list.
// GameObjects are owned by the ObjectStore; game code holds them through Ref<GameObject>.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Transform;
class RectTransform;
class Canvas;
class RectMask2D;
class Graphic;
class LayoutGroup;
class ContentSizeFitter;

class GameObject : public Object {
public:
    // Creates an active, empty object at the scene root. A RectTransform is used when rect is set.
    static GameObject* Create(const std::string& name, bool rect = false);
    // Deep copy of a template and its children, with references inside the copy remapped.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void set_name(const std::string& n) { _name = n; }
    const std::string& tag() const { return _tag; }
    void set_tag(const std::string& t) { _tag = t; }
    bool CompareTag(const std::string& t) const { return _tag == t; }
    int layer() const { return _layer; }
    void set_layer(int l) { _layer = l; }

    Transform* transform() const { return _transform; }
    // The transform as a RectTransform; nullptr for a plain one.
    RectTransform* rectTransform() const { return _rectTransform; }

    bool activeSelf() const { return _activeSelf; }
    // Kept by SetActive and SetParent for the whole subtree; no walk up the parents.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    // True once Destroy has been asked for; the object lives until the end of the frame.
    bool destroyQueued() const { return _destroyQueued; }
    // Objects marked this way (roots only) survive scene loads.
    bool persistent() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        detail::RequireReflectedInterfaces<T>();
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), "");
        return raw;
    }
    // Adds a component made elsewhere (the registry); typeName names its registered type.
    Component* Attach(std::unique_ptr<Component> component, const std::string& typeName);

    // First component that is a T and not queued for destruction; T declares DEEPSHOT_REFLECT.
    template <class T> T* GetComponent() const {
        const ComponentType& type = componentTypeOf<T>;
        for (const auto& c : _components) {
            if (!c->_destroyQueued && c->_type->Is(type)) {
                return static_cast<T*>(c.get());
            }
        }
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // What the UI and the renderer look up every frame, kept equal to GetComponent<T>() as
    // components are added and queued for destruction; nullptr when there is none.
    Canvas* canvas() const { return _canvas; }
    RectMask2D* rectMask2D() const { return _rectMask2D; }
    Graphic* graphic() const { return _graphic; }
    LayoutGroup* layoutGroup() const { return _layoutGroup; }
    ContentSizeFitter* contentSizeFitter() const { return _contentSizeFitter; }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Hierarchy walks for the templates above, without needing Transform's definition.
    size_t childCount() const;
    GameObject* child(size_t index) const;
    GameObject* parentObject() const;

private:
    friend class ObjectStore;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject* object);

    GameObject() = default;
    // Brings activeInHierarchy of this subtree in line with the flags, then runs the hooks of a
    // change from wasActive.
    void PropagateActive(bool wasActive);
    void RefreshActiveInHierarchy();
    void RefreshCachedComponents();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _persistent = false;
    Transform* _transform = nullptr;
    RectTransform* _rectTransform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    Canvas* _canvas = nullptr;
    RectMask2D* _rectMask2D = nullptr;
    Graphic* _graphic = nullptr;
    LayoutGroup* _layoutGroup = nullptr;
    ContentSizeFitter* _contentSizeFitter = nullptr;
};

// Queues a GameObject (with its children) or a component for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Marks the root of this object to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace engine

#include "engine/core/Transform.h"

template <class T> T* engine::GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (size_t i = 0; i < childCount(); ++i) {
        if (T* found = child(i)->template GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void engine::GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    const ComponentType& type = componentTypeOf<T>;
    for (const auto& c : _components) {
        if (!c->_destroyQueued && c->_type->Is(type)) {
            out.push_back(static_cast<T*>(c.get()));
        }
    }
    for (size_t i = 0; i < childCount(); ++i) {
        child(i)->template GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T> T* engine::GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parentObject()) {
        if (T* found = o->template GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}
