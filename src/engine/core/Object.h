// Base of every engine object and the handle type that refers to one safely.
// A Ref<T> resolves to nullptr once its object has been destroyed (at the end-of-frame flush),
// so tweens, tasks, pools and game fields never hold a dangling pointer.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Weak token that expires when this object is destroyed.
    std::weak_ptr<int> aliveToken() const { return _alive; }
    // Ends the object's life for every Ref that points at it; called by the store on flush.
    void Expire() { _alive.reset(); }

private:
    std::shared_ptr<int> _alive;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : _ptr(ptr) {
        if (ptr != nullptr) {
            _token = static_cast<const Object*>(ptr)->aliveToken();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // nullptr when never set or when the object has been destroyed.
    T* get() const { return _token.expired() ? nullptr : _ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        _ptr = nullptr;
        _token.reset();
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<int> _token;
};

} // namespace engine
