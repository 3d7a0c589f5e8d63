// One entry of the pool table of handed-out objects, and how the scene file spells it:
//   { "Type": "Coin", "ObjectTemplate": "Pools/CoinTemplate", "Amount": 10, "CanGrow": true }
// Type and ObjectTemplate are required; Amount and CanGrow keep their defaults when absent.
#pragma once

#include "game/presentation/PoolController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

struct PoolData {
    // The key of this entry in the table.
    PoolController::PoolType Type = PoolController::PoolType::Text;
    engine::Ref<engine::GameObject> ObjectTemplate;
    int32_t Amount = 1;
    bool CanGrow = true;
    // Made at start: idle objects are exactly its children.
    engine::Ref<engine::Transform> ContainerTransform;
    // Every copy ever made for this pool, idle or in use, in creation order.
    std::vector<engine::Ref<engine::GameObject>> PooledObjectList;
};

// Reads the table fields shared by both kinds of pool entry (Type, ObjectTemplate, Amount,
// CanGrow); any other key is a data error.
template <class Entry>
void ReadPoolTableEntry(const nlohmann::json& j, Entry& out, engine::LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("expected a pool entry {\"Type\", \"ObjectTemplate\", \"Amount\", \"CanGrow\"}");
    }
    const std::string base = ctx.key;
    for (const char* required : {"Type", "ObjectTemplate"}) {
        if (!j.contains(required) || j[required].is_null()) {
            ctx.key = base + "." + required;
            ctx.Fail("every pool entry needs a " + std::string(required));
        }
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.key = base + "." + it.key();
        if (it.key() == "Type") {
            engine::FieldIO<decltype(out.Type)>::Read(*it, out.Type, ctx);
        } else if (it.key() == "ObjectTemplate") {
            engine::FieldIO<engine::Ref<engine::GameObject>>::Read(*it, out.ObjectTemplate, ctx);
        } else if (it.key() == "Amount") {
            engine::FieldIO<int32_t>::Read(*it, out.Amount, ctx);
            if (out.Amount < 0) {
                ctx.Fail("expected a count of 0 or more");
            }
        } else if (it.key() == "CanGrow") {
            engine::FieldIO<bool>::Read(*it, out.CanGrow, ctx);
        } else {
            ctx.Fail("unknown key '" + it.key() + "' of a pool entry");
        }
    }
    ctx.key = base;
}

template <> struct engine::FieldIO<PoolData> {
    static void Read(const nlohmann::json& j, PoolData& out, LoadContext& ctx) {
        ReadPoolTableEntry(j, out, ctx);
    }
    static void Remap(PoolData& d, const ObjectMap& map) {
        FieldIO<Ref<GameObject>>::Remap(d.ObjectTemplate, map);
        FieldIO<Ref<Transform>>::Remap(d.ContainerTransform, map);
        FieldIO<std::vector<Ref<GameObject>>>::Remap(d.PooledObjectList, map);
    }
};
