// One entry of the particle pool table, spelt in the scene file like a pool entry:
//   { "Type": "EnemyExplosion", "ObjectTemplate": "Pools/ExplosionTemplate", "Amount": 4 }
// The template's own object must hold the particle effect.
#pragma once

#include "game/presentation/PoolController.h"
#include "game/presentation/PoolData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

#include <cstdint>
#include <vector>

struct PoolParticleData {
    // The key of this entry in the table.
    PoolController::PoolParticleType Type = PoolController::PoolParticleType::EnemyExplosion;
    engine::Ref<engine::GameObject> ObjectTemplate;
    int32_t Amount = 0;
    // Kept for the table only: a particle pool grows whenever every copy is busy.
    bool CanGrow = true;
    // Made at start: every copy stays its child.
    engine::Ref<engine::Transform> ContainerTransform;
    // Element i of one list belongs to element i of the other, in creation order.
    std::vector<engine::Ref<engine::ParticleSystem>> ParticleSystemList;
    std::vector<engine::Ref<engine::Transform>> ParticleTransformList;
};

template <> struct engine::FieldIO<PoolParticleData> {
    static void Read(const nlohmann::json& j, PoolParticleData& out, LoadContext& ctx) {
        ReadPoolTableEntry(j, out, ctx);
    }
    static void Remap(PoolParticleData& d, const ObjectMap& map) {
        FieldIO<Ref<GameObject>>::Remap(d.ObjectTemplate, map);
        FieldIO<Ref<Transform>>::Remap(d.ContainerTransform, map);
        FieldIO<std::vector<Ref<ParticleSystem>>>::Remap(d.ParticleSystemList, map);
        FieldIO<std::vector<Ref<Transform>>>::Remap(d.ParticleTransformList, map);
    }
};
