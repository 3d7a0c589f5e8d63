// Maps component and entry-point names used in scene files to code, and knows how to read each
// registered field from JSON, copy a component for Instantiate and remap its references.
//
// A component opts in with DEEPSHOT_REFLECT(T) inside the class (so private fields can be named)
// and, in its .cpp:
//   template <> void engine::ComponentRegistration<T>::Describe(engine::TypeBuilder<T>& b) {
//       b.Field("_maxMessages", &T::_maxMessages).EntryPoint("DoIt", &T::DoIt);
//   }
//   DEEPSHOT_REGISTER(T);
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/DataError.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

using ObjectMap = std::unordered_map<const GameObject*, GameObject*>;

// Where a field is read from, and the references waiting for the whole scene to exist.
struct LoadContext {
    std::string file;
    std::string key; // path of the value being read, for messages
    // Resolves a path against the scene being built; nullptr if nothing is there.
    std::function<GameObject*(const std::string&)> findPath;
    std::vector<std::function<void()>> pendingRefs;
    // Component rules, run once every reference is resolved, so that they can see the targets.
    std::vector<std::function<void()>> pendingChecks;

    [[noreturn]] void Fail(const std::string& what) const { throw DataError(file, key, what); }
};

// Component at the same place in the copy as `original` in the template; nullptr outside it.
Component* RemapComponent(const Component* original, const ObjectMap& map);

template <class T, class = void> struct FieldIO {
    static_assert(sizeof(T) == 0, "no FieldIO for this field type");
};

// A whole number that fits I: fractions and values out of I's range are errors, never cut.
template <class I> I ReadWholeNumber(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Fail("expected a whole number");
    }
    bool fits = j.is_number_unsigned()
                    ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<I>::max())
                    : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
                          j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<I>::max());
    if (!fits) {
        ctx.Fail("number out of range");
    }
    return j.get<I>();
}

// A number that fits F (a double's range is already the parser's).
template <class F> F ReadRealNumber(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Fail("expected a number");
    }
    double value = j.get<double>();
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<F>::max()))) {
        ctx.Fail("number out of range");
    }
    return static_cast<F>(value);
}

template <class T> struct FieldIO<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) {
                ctx.Fail("expected true or false");
            }
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            out = ReadWholeNumber<T>(j, ctx);
        } else {
            out = ReadRealNumber<T>(j, ctx);
        }
    }
    static void Remap(T&, const ObjectMap&) {}
};

template <> struct FieldIO<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.Fail("expected a string");
        }
        out = j.get<std::string>();
    }
    static void Remap(std::string&, const ObjectMap&) {}
};

// By name, or by the number of a named value: a number no value has is an error.
template <class E> struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(HasEnumNames<E>::value, "enumerations in data files have names");
    static void Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
        if (j.is_number_integer()) {
            using Underlying = std::underlying_type_t<E>;
            auto number = static_cast<E>(ReadWholeNumber<Underlying>(j, ctx));
            if (EnumToName(number).empty()) {
                ctx.Fail("unknown value " + j.dump());
            }
            out = number;
            return;
        }
        if (j.is_string()) {
            if (auto v = EnumFromName<E>(j.get<std::string>())) {
                out = *v;
                return;
            }
            ctx.Fail("unknown value '" + j.get<std::string>() + "'");
        }
        ctx.Fail("expected an enumeration value");
    }
    static void Remap(E&, const ObjectMap&) {}
};

template <> struct FieldIO<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& out, LoadContext& ctx);
    static void Remap(Vector2&, const ObjectMap&) {}
};
template <> struct FieldIO<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& out, LoadContext& ctx);
    static void Remap(Vector3&, const ObjectMap&) {}
};
template <> struct FieldIO<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx);
    static void Remap(Color&, const ObjectMap&) {}
};

template <class U> struct FieldIO<Ref<U>> {
    // A path of object names from the scene root ("Canvas/Logo"); null for JSON null.
    static void Read(const nlohmann::json& j, Ref<U>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("expected an object path");
        }
        std::string path = j.get<std::string>();
        std::string key = ctx.key;
        std::string file = ctx.file;
        ctx.pendingRefs.push_back([&out, path, key, file, &ctx] {
            GameObject* target = ctx.findPath(path);
            if (target == nullptr) {
                throw DataError(file, key, "no object at '" + path + "'");
            }
            if constexpr (std::is_same_v<U, GameObject>) {
                out = Ref<U>(target);
            } else {
                U* c = target->GetComponent<U>();
                if (c == nullptr) {
                    throw DataError(file, key, "'" + path + "' lacks the referenced component");
                }
                out = Ref<U>(c);
            }
        });
    }
    static void Remap(Ref<U>& ref, const ObjectMap& map) {
        U* target = ref.get();
        if (target == nullptr) {
            return;
        }
        if constexpr (std::is_same_v<U, GameObject>) {
            if (auto it = map.find(target); it != map.end()) {
                ref = Ref<U>(it->second);
            }
        } else {
            if (Component* c = RemapComponent(target, map)) {
                ref = Ref<U>(static_cast<U*>(c));
            }
        }
    }
};

template <class X> struct FieldIO<std::vector<X>> {
    static void Read(const nlohmann::json& j, std::vector<X>& out, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected a list");
        }
        out.clear();
        out.resize(j.size());
        std::string base = ctx.key;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.key = base + "[" + std::to_string(i) + "]";
            FieldIO<X>::Read(j[i], out[i], ctx);
        }
        ctx.key = base;
    }
    static void Remap(std::vector<X>& v, const ObjectMap& map) {
        for (auto& x : v) {
            FieldIO<X>::Remap(x, map);
        }
    }
};

class ComponentRegistry {
public:
    struct Field {
        std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
        std::function<void(Component&, const ObjectMap&)> remap;
    };
    struct Type {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        std::function<std::unique_ptr<Component>(const Component&)> clone;
        std::map<std::string, Field> fields;
        std::map<std::string, std::function<void(Component&)>> entryPoints;
        // Rules over several fields, checked once a scene file has set them and its references
        // are resolved: each returns the key and the problem, or an empty key when it is fine.
        std::vector<std::function<std::pair<std::string, std::string>(const Component&)>> checks;
    };

    template <class T> static bool Register(const char* name);
    static const Type* Find(const std::string& name);
    static const Type* FindFor(const Component& component);
    // Calls "Type.Operation" on the first component of that type found in the scene.
    static bool InvokeEntryPoint(const std::string& qualifiedName, GameObject* context = nullptr);
    static bool HasEntryPoint(const std::string& qualifiedName);

private:
    template <class T> friend class TypeBuilder;
    static Type& Add(const std::string& name, std::type_index type);
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentRegistry::Type& type) : _type(type) {}

    // member may belong to T or to one of its bases.
    template <class F, class C> TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        _type.fields[name] = ComponentRegistry::Field{
            [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                FieldIO<F>::Read(j, static_cast<T&>(c).*member, ctx);
            },
            [member](Component& c, const ObjectMap& map) {
                FieldIO<F>::Remap(static_cast<T&>(c).*member, map);
            }};
        return *this;
    }
    // One element of an array member, read and remapped as a field of its own name.
    template <class F, size_t N, class C>
    TypeBuilder& Field(const char* name, std::array<F, N> C::*member, size_t index) {
        static_assert(std::is_base_of_v<C, T>);
        _type.fields[name] = ComponentRegistry::Field{
            [member, index](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                FieldIO<F>::Read(j, (static_cast<T&>(c).*member).at(index), ctx);
            },
            [member, index](Component& c, const ObjectMap& map) {
                FieldIO<F>::Remap((static_cast<T&>(c).*member).at(index), map);
            }};
        return *this;
    }
    // A rule a scene file must meet, checked once its references are resolved; check returns
    // the problem, empty when fine.
    TypeBuilder& Check(const char* field, std::function<std::string(const T&)> check) {
        _type.checks.push_back(
            [field, check](const Component& c) -> std::pair<std::string, std::string> {
                std::string problem = check(static_cast<const T&>(c));
                return {problem.empty() ? std::string() : std::string(field), problem};
            });
        return *this;
    }
    TypeBuilder& EntryPoint(const char* name, void (T::*fn)()) {
        _type.entryPoints[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    ComponentRegistry::Type& _type;
};

template <class T> struct ComponentRegistration { static void Describe(TypeBuilder<T>& builder); };

template <class T> bool ComponentRegistry::Register(const char* name) {
    detail::RequireReflectedInterfaces<T>();
    Type& type = Add(name, std::type_index(typeid(T)));
    type.make = [] { return std::make_unique<T>(); };
    type.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    TypeBuilder<T> builder(type);
    ComponentRegistration<T>::Describe(builder);
    return true;
}

} // namespace engine

#define DEEPSHOT_REGISTER(T)                                                                       \
    [[maybe_unused]] static const bool deepshotRegistered##T =                                     \
        ::engine::ComponentRegistry::Register<T>(#T)
