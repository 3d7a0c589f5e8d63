// A widget's event (Button.onClick, Toggle/Slider.onValueChanged): scene bindings naming entry
// points ("UIController.DisplayUIGame") followed by listeners added in code, called in that order.
// Copies (Instantiate) keep the bindings only: code listeners belong to whoever added them.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& other) : _bindings(other._bindings) {}
    UIEvent& operator=(const UIEvent& other) {
        _bindings = other._bindings;
        _listeners.clear();
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        _listeners.emplace_back(_nextId, std::move(listener));
        return _nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    // Removes the code listeners; scene bindings stay.
    void RemoveAllListeners() { _listeners.clear(); }
    size_t listenerCount() const { return _listeners.size(); }

    // Qualified entry-point names, as the scene file lists them.
    const std::vector<std::string>& bindings() const { return _bindings; }
    void AddBinding(std::string qualifiedName) { _bindings.push_back(std::move(qualifiedName)); }

    // A binding prefers a component on the owner's own object, then the first in the scene; one
    // that finds nothing is logged as a warning. Listeners added during the call wait for the next.
    void Invoke(const Component& owner, Args... args) {
        for (const std::string& name : _bindings) {
            if (!ComponentRegistry::InvokeEntryPoint(name, owner.gameObject())) {
                Application::ReportLog("no component answers the binding '" + name + "'",
                                       owner.gameObject()->name(), LogType::Warning);
            }
        }
        auto listeners = _listeners;
        for (auto& [id, listener] : listeners) {
            listener(args...);
        }
    }

private:
    std::vector<std::string> _bindings;
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

// A list of qualified entry-point names; each must be registered, so a typo stops the load.
template <class... Args> struct FieldIO<UIEvent<Args...>, void> {
    static void Read(const nlohmann::json& j, UIEvent<Args...>& out, LoadContext& ctx) {
        std::vector<std::string> names;
        FieldIO<std::vector<std::string>>::Read(j, names, ctx);
        out = UIEvent<Args...>{};
        std::string base = ctx.key;
        for (size_t i = 0; i < names.size(); ++i) {
            if (!ComponentRegistry::HasEntryPoint(names[i])) {
                ctx.key = base + "[" + std::to_string(i) + "]";
                ctx.Fail("unknown entry point '" + names[i] + "'");
            }
            out.AddBinding(names[i]);
        }
    }
    static void Remap(UIEvent<Args...>&, const ObjectMap&) {}
};

} // namespace engine
