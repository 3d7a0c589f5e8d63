// Registry storage, value readers for vectors and colours, and reference remapping.
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Keeps one Type record per registered component and looks it up by scene-file name or by an
// object's runtime class. Registration fills both maps through Add; Find and FindFor read them,
// and the entry-point calls and scene loading build on those two. The rest of the code turns JSON
// into vectors and colours, reporting bad input through the LoadContext, and finds a copied
// component's counterpart by position.
struct RegistryState {
    std::map<std::string, ComponentRegistry::Type> byName;
    // Points into byName. A std::map never moves its nodes on insertion, so these pointers stay
    // valid as more types are added.
    std::unordered_map<std::type_index, ComponentRegistry::Type*> byType;
};

// Built on first use because DEEPSHOT_REGISTER runs during static initialisation, whose order
// across source files is not fixed; a plain global might not exist yet.
RegistryState& R() {
    static RegistryState state;
    return state;
}

float ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
    return ReadRealNumber<float>(j, ctx);
}

} // namespace

ComponentRegistry::Type& ComponentRegistry::Add(const std::string& name, std::type_index type) {
    Type& t = R().byName[name];
    t.name = name;
    R().byType[type] = &t;
    return t;
}

const ComponentRegistry::Type* ComponentRegistry::Find(const std::string& name) {
    auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Type* ComponentRegistry::FindFor(const Component& component) {
    // The lookup is by exact runtime class: a class derived from a registered one is not found
    // under its base.
    auto it = R().byType.find(std::type_index(typeid(component)));
    return it == R().byType.end() ? nullptr : it->second;
}

bool ComponentRegistry::HasEntryPoint(const std::string& qualifiedName) {
    // Splits at the first dot: "Door.Open" gives type "Door" and operation "Open". Without a dot
    // there is no type to look up.
    size_t dot = qualifiedName.find('.');
    if (dot == std::string::npos) {
        return false;
    }
    const Type* type = Find(qualifiedName.substr(0, dot));
    return type != nullptr && type->entryPoints.count(qualifiedName.substr(dot + 1)) > 0;
}

bool ComponentRegistry::InvokeEntryPoint(const std::string& qualifiedName, GameObject* context) {
    size_t dot = qualifiedName.find('.');
    if (dot == std::string::npos) {
        return false;
    }
    const Type* type = Find(qualifiedName.substr(0, dot));
    if (type == nullptr) {
        return false;
    }
    auto op = type->entryPoints.find(qualifiedName.substr(dot + 1));
    if (op == type->entryPoints.end()) {
        return false;
    }
    auto matches = [type](const Component& c) { return FindFor(c) == type; };
    // The context's own components win over the rest of the scene; its children get no such
    // preference.
    if (context != nullptr) {
        for (const auto& c : context->components()) {
            if (matches(*c)) {
                op->second(*c);
                return true;
            }
        }
    }
    for (Transform* root : ObjectStore::Roots()) {
        std::vector<Component*> all;
        root->gameObject()->GetComponentsInChildren<Component>(all, true);
        for (Component* c : all) {
            if (matches(*c) && !c->gameObject()->destroyQueued()) {
                // Returning straight after the call keeps the loops from going on over objects the
                // operation may have changed.
                op->second(*c);
                return true;
            }
        }
    }
    return false;
}

Component* RemapComponent(const Component* original, const ObjectMap& map) {
    auto it = map.find(original->gameObject());
    if (it == map.end()) {
        return nullptr;
    }
    const auto& from = original->gameObject()->components();
    const auto& to = it->second->components();
    // Relies on the copy holding its components in the template's order: the third component maps
    // to the third. The second bound covers a copy with fewer.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i].get() == original) {
            return to[i].get();
        }
    }
    return nullptr;
}

void FieldIO<Vector2>::Read(const nlohmann::json& j, Vector2& out, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2) {
        ctx.Fail("expected [x, y]");
    }
    out = {ReadFloat(j[0], ctx), ReadFloat(j[1], ctx)};
}

void FieldIO<Vector3>::Read(const nlohmann::json& j, Vector3& out, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
        ctx.Fail("expected [x, y, z]");
    }
    // Two numbers are enough: [3, 4] reads as (3, 4, 0).
    out = {ReadFloat(j[0], ctx), ReadFloat(j[1], ctx), j.size() == 3 ? ReadFloat(j[2], ctx) : 0};
}

void FieldIO<Color>::Read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        if (!Color::FromHex(j.get<std::string>(), out)) {
            ctx.Fail("expected a colour as #RRGGBB or #RRGGBBAA");
        }
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        ctx.Fail("expected a colour");
    }
    // Three numbers give an opaque colour: [1, 0, 0] gets alpha 1.
    out = {ReadFloat(j[0], ctx), ReadFloat(j[1], ctx), ReadFloat(j[2], ctx),
           j.size() == 4 ? ReadFloat(j[3], ctx) : 1.0f};
}

} // namespace engine
