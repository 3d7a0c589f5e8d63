// The singleton rule every controller applies first thing at creation:
//   1. Instance empty: this component becomes Instance (and survives scene loads if asked);
//   2. Instance is another component: destroy this component's object and stop;
//   3. this already is Instance: go on.
// Instance is a handle: it reads null once its object has been destroyed.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

template <class T> class Singleton {
public:
    static T* Instance() { return _instance.get(); }

protected:
    // The full rule; false for a duplicate, whose creation step must stop there.
    bool ClaimInstance(T* self, bool surviveLoads = true) {
        T* current = _instance.get();
        if (current == nullptr) {
            _instance = engine::Ref<T>(self);
            if (surviveLoads) {
                engine::DontDestroyOnLoad(self->gameObject());
            }
            return true;
        }
        if (current != self) {
            engine::Destroy(self->gameObject());
            return false;
        }
        return true;
    }
    // Takes Instance only when it is empty; never destroys anything, never survives loads.
    void TakeInstanceIfEmpty(T* self) {
        if (_instance.get() == nullptr) {
            _instance = engine::Ref<T>(self);
        }
    }

private:
    static inline engine::Ref<T> _instance;
};
