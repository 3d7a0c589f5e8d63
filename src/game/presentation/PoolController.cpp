// Pool creation, hand-out and return, particle effects played in place, and floating texts.
#include "game/presentation/PoolController.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/debug/Debug.h"

#include <string_view>

// Keeps ready-made copies of scene objects and particle effects so that play can reuse them. Awake
// first indexes the two tables by kind, then builds a container and the starting copies for each
// accepted entry; later operations find their pool through that index. A pooled object is idle
// while it is a child of its container, so handing out and taking back depend on reparenting.
// Particle copies never leave their container, and count as idle when they are not playing.
// Floating texts are taken from the Text pool, filled in, and placed over a world point by way of
// the main camera and the canvas size.
static_assert(engine::EnumCount<PoolController::PoolType>() == 9);
// These counts match the lengths of _poolIndex and _poolParticleIndex, which are indexed by
// enumerator value. A new kind stops the build here until the array length is changed with it.
static_assert(engine::EnumCount<PoolController::PoolParticleType>() == 2);

namespace {

// EnumToName's result is turned into a std::string so that callers can join it to other text with
// +.
template <class E> std::string KindName(E kind) {
    return std::string(engine::EnumToName(kind));
}

// "Pool Coin (3)": the prefix, the kind and the copy's place in its pool's list.
template <class E> std::string CopyName(const char* prefix, E kind, size_t index) {
    return prefix + KindName(kind) + " (" + std::to_string(index) + ")";
}

// Moving each container to the last place keeps the containers in creation order, after the
// children the owner already had.
engine::Transform* CreateContainer(engine::Transform* owner, const std::string& name) {
    engine::GameObject* container = engine::GameObject::Create(name);
    container->transform()->SetParent(owner);
    container->transform()->SetAsLastSibling();
    return container->transform();
}

} // namespace

// The index arrays start zeroed in the class, and 0 is a valid table position. Filling them with
// -1 makes a lookup before Awake find no pool instead of the first entry.
PoolController::PoolController() {
    _poolIndex.fill(-1);
    _poolParticleIndex.fill(-1);
}

// The copy takes the tables and their index arrays together, so the positions stay right for the
// copied tables. It is defaulted here and not in the header because PoolData and PoolParticleData
// are still incomplete where the class is defined.
PoolController::PoolController(const PoolController& other) = default;

PoolController::~PoolController() = default;

// An instance that fails the claim leaves at once, so it indexes nothing and creates no copies.
// The index must be filled before the two creation steps, as both use it to decide which entries
// to build.
void PoolController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    IndexTables();
    CreatePools();
    CreateParticlePools();
}

// Entries that cannot work are left out, so that every operation on their kind fails.
void PoolController::IndexTables() {
    // Clearing first means that positions from an earlier run or from a copied controller can't
    // survive for a kind the table no longer serves.
    _poolIndex.fill(-1);
    _poolParticleIndex.fill(-1);
    for (size_t i = 0; i < _poolDictionary.size(); ++i) {
        const PoolData& pool = _poolDictionary[i];
        // The cast to an unsigned type turns a negative kind into a very large number, so the
        // single upper bound check below rejects values on both sides of the range.
        auto kind = static_cast<size_t>(pool.Type);
        if (kind >= _poolIndex.size()) {
            Debug::LogError("PoolController: a pool entry has an unknown kind");
        } else if (!pool.ObjectTemplate) {
            Debug::LogError("PoolController: the " + KindName(pool.Type) + " pool has no template");
        } else if (_poolIndex[kind] >= 0) {
            Debug::LogError("PoolController: the " + KindName(pool.Type) + " pool is listed twice");
        } else {
            _poolIndex[kind] = static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < _poolParticleDictionary.size(); ++i) {
        const PoolParticleData& pool = _poolParticleDictionary[i];
        auto kind = static_cast<size_t>(pool.Type);
        if (kind >= _poolParticleIndex.size()) {
            // The effect is required on the template itself because AddParticleCopy uses the
            // copy's ParticleSystem without testing it for null.
            Debug::LogError("PoolController: a particle pool entry has an unknown kind");
        } else if (!pool.ObjectTemplate ||
                   pool.ObjectTemplate->GetComponent<engine::ParticleSystem>() == nullptr) {
            Debug::LogError("PoolController: the " + KindName(pool.Type) +
                            " particle pool needs a template with a particle effect");
        } else if (_poolParticleIndex[kind] >= 0) {
            Debug::LogError("PoolController: the " + KindName(pool.Type) +
                            " particle pool is listed twice");
        } else {
            _poolParticleIndex[kind] = static_cast<int>(i);
        }
    }
}

void PoolController::CreatePools() {
    for (PoolData& pool : _poolDictionary) {
        // Comparing addresses and not kinds singles out the accepted entry. A duplicate gets the
        // address of the first entry, and an entry with no usable pool gets nullptr, so both are
        // skipped.
        if (FindPoolData(pool.Type) != &pool) {
            continue;
        }
        pool.ContainerTransform =
            CreateContainer(transform(), KindName(pool.Type) + ContainerSuffix);
        pool.PooledObjectList.clear();
        // Amount must not be negative, since the cast would ask for an enormous reservation.
        // ReadPoolTableEntry rejects such values when the scene is read.
        pool.PooledObjectList.reserve(static_cast<size_t>(pool.Amount));
        for (int32_t n = 0; n < pool.Amount; ++n) {
            AddPooledCopy(pool);
        }
    }
}

void PoolController::CreateParticlePools() {
    for (PoolParticleData& pool : _poolParticleDictionary) {
        // As for objects, only the entry that the index points to gets a container and copies.
        if (FindPoolParticleData(pool.Type) != &pool) {
            continue;
        }
        pool.ContainerTransform =
            CreateContainer(transform(), KindName(pool.Type) + ParticleContainerSuffix);
        pool.ParticleSystemList = {};
        pool.ParticleTransformList = {};
        pool.ParticleSystemList.reserve(static_cast<size_t>(pool.Amount));
        pool.ParticleTransformList.reserve(static_cast<size_t>(pool.Amount));
        for (int32_t n = 0; n < pool.Amount; ++n) {
            AddParticleCopy(pool);
        }
    }
}

// Adds one inactive copy under the container, which makes it available to GetPooledObject at once.
// Both the initial fill and later growth come through here, so the list records grown copies as
// well.
engine::GameObject* PoolController::AddPooledCopy(PoolData& pool) {
    engine::GameObject* original = pool.ObjectTemplate.get();
    engine::Transform* container = pool.ContainerTransform.get();
    if (original == nullptr || container == nullptr) {
        return nullptr;
    }
    engine::GameObject* copy = engine::GameObject::Instantiate(original, container);
    // The list size is read before the copy is added, so numbering starts at 0: the fourth Coin
    // copy is named "Pool Coin (3)".
    copy->set_name(CopyName(CopyPrefix, pool.Type, pool.PooledObjectList.size()));
    copy->SetActive(false);
    pool.PooledObjectList.emplace_back(copy);
    return copy;
}

void PoolController::AddParticleCopy(PoolParticleData& pool) {
    engine::GameObject* original = pool.ObjectTemplate.get();
    engine::Transform* container = pool.ContainerTransform.get();
    if (original == nullptr || container == nullptr) {
        return;
    }
    engine::GameObject* copy = engine::GameObject::Instantiate(original);
    copy->set_name(CopyName(ParticleCopyPrefix, pool.Type, pool.ParticleSystemList.size()));
    copy->transform()->SetParent(container);
    auto* effect = copy->GetComponent<engine::ParticleSystem>();
    // This has to be off before the copy is activated below, or activation could start the effect.
    effect->set_playOnAwake(false);
    copy->SetActive(true);
    // An active template has already started its copy at creation; idle copies never play.
    effect->Stop(true);
    effect->Clear(true);
    // Both lists must grow together, because PlayParticleSystemAtLocation uses one position to
    // find an effect and its transform.
    pool.ParticleSystemList.emplace_back(effect);
    pool.ParticleTransformList.emplace_back(copy->transform());
}

// Lookup for operations that need a pool: a missing one is logged as an error. FindPoolData makes
// the same lookup silently. The pointer refers into _poolDictionary, so it holds only while that
// table is not resized.
PoolData* PoolController::Pool(PoolType poolType) {
    auto kind = static_cast<size_t>(poolType);
    int index = kind < _poolIndex.size() ? _poolIndex[kind] : -1;
    if (index < 0) {
        Debug::LogError("PoolController: no pool for " + KindName(poolType));
        return nullptr;
    }
    return &_poolDictionary[static_cast<size_t>(index)];
}

PoolParticleData* PoolController::ParticlePool(PoolParticleType poolParticleType) {
    auto kind = static_cast<size_t>(poolParticleType);
    int index = kind < _poolParticleIndex.size() ? _poolParticleIndex[kind] : -1;
    if (index < 0) {
        Debug::LogError("PoolController: no particle pool for " + KindName(poolParticleType));
        return nullptr;
    }
    return &_poolParticleDictionary[static_cast<size_t>(index)];
}

const PoolData* PoolController::FindPoolData(PoolType poolType) const {
    auto kind = static_cast<size_t>(poolType);
    int index = kind < _poolIndex.size() ? _poolIndex[kind] : -1;
    return index < 0 ? nullptr : &_poolDictionary[static_cast<size_t>(index)];
}

// Reports the configured starting count, not the current one: a pool that started with 10 and grew
// to 12 still gives 10.
size_t PoolController::Amount(PoolType poolType) const {
    const PoolData* pool = FindPoolData(poolType);
    return pool != nullptr && pool->Amount > 0 ? static_cast<size_t>(pool->Amount) : 0;
}

const PoolParticleData*
PoolController::FindPoolParticleData(PoolParticleType poolParticleType) const {
    auto kind = static_cast<size_t>(poolParticleType);
    int index = kind < _poolParticleIndex.size() ? _poolParticleIndex[kind] : -1;
    return index < 0 ? nullptr : &_poolParticleDictionary[static_cast<size_t>(index)];
}

engine::GameObject* PoolController::GetPooledObject(PoolType poolType) {
    PoolData* pool = Pool(poolType);
    engine::Transform* container = pool == nullptr ? nullptr : pool->ContainerTransform.get();
    if (container == nullptr) {
        return nullptr;
    }
    // The first child is returned without being detached. Two requests in a row give the same
    // object unless the caller reparents it in between.
    if (container->childCount() > 0) {
        return container->GetChild(0)->gameObject();
    }
    if (!pool->CanGrow) {
        return nullptr;
    }
    return AddPooledCopy(*pool);
}

// Nothing here checks which pool the object came from. The caller must pass the kind it asked for,
// or the object joins another container and is handed out as that kind.
void PoolController::ReturnPooledObject(PoolType poolType, engine::GameObject* object) {
    PoolData* pool = Pool(poolType);
    engine::Transform* container = pool == nullptr ? nullptr : pool->ContainerTransform.get();
    if (container == nullptr || object == nullptr) {
        return;
    }
    object->transform()->SetParent(container, true);
    object->SetActive(false);
}

void PoolController::ReturnAllPooledObjects(PoolType poolType) {
    PoolData* pool = Pool(poolType);
    if (pool == nullptr) {
        return;
    }
    for (const engine::Ref<engine::GameObject>& pooled : pool->PooledObjectList) {
        engine::GameObject* object = pooled.get();
        // Idle copies are inactive and are passed over. Returning a copy changes its parent and
        // active state but not PooledObjectList, so the loop can walk the list directly.
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        if (poolType == PoolType::Text) {
            if (auto* label = object->GetComponent<UITextMiscAnimateAndPool>()) {
                // Stopped while the label is still active, before it goes back, so that no
                // animation is left running on an idle text.
                label->StopAnimation();
            }
        }
        ReturnPooledObject(poolType, object);
    }
}

void PoolController::ReturnAllPooledObjects() {
    for (const PoolData& pool : _poolDictionary) {
        // Skipping entries that are not indexed avoids a logged error for a kind without a pool,
        // and a second pass over a kind that is listed twice.
        if (FindPoolData(pool.Type) == &pool) {
            ReturnAllPooledObjects(pool.Type);
        }
    }
}

// Takes the first copy in creation order that is not playing. With 4 copies all busy, a fifth
// request only adds copy 4, and a sixth can play on it even if the others are still running.
// CanGrow is not consulted.
void PoolController::PlayParticleSystemAtLocation(PoolParticleType poolParticleType,
                                                  engine::Vector3 targetPosition) {
    PoolParticleData* pool = ParticlePool(poolParticleType);
    if (pool == nullptr) {
        return;
    }
    for (size_t i = 0; i < pool->ParticleSystemList.size(); ++i) {
        engine::ParticleSystem* effect = pool->ParticleSystemList[i].get();
        engine::Transform* place = pool->ParticleTransformList[i].get();
        if (effect != nullptr && place != nullptr && !effect->isPlaying()) {
            // The copy is moved before it plays so that the effect starts at the target and not
            // where it was last used.
            place->set_position(targetPosition);
            effect->Play(true);
            return;
        }
    }
    AddParticleCopy(*pool);
}

void PoolController::ReturnAllPooledParticleSystems(PoolParticleType poolParticleType) {
    PoolParticleData* pool = ParticlePool(poolParticleType);
    if (pool == nullptr) {
        return;
    }
    for (const engine::Ref<engine::ParticleSystem>& pooled : pool->ParticleSystemList) {
        if (engine::ParticleSystem* effect = pooled.get()) {
            // Stopping ends playback and clearing removes particles already emitted. The copy
            // stays active under its container and can be chosen again once it no longer reports
            // that it is playing.
            effect->Stop(true);
            effect->Clear(true);
        }
    }
}

void PoolController::ReturnAllPooledParticleSystems() {
    for (const PoolParticleData& pool : _poolParticleDictionary) {
        if (FindPoolParticleData(pool.Type) == &pool) {
            ReturnAllPooledParticleSystems(pool.Type);
        }
    }
}

void PoolController::ReturnEverything() {
    ReturnAllPooledObjects();
    ReturnAllPooledParticleSystems();
}

void PoolController::DisplayText(const std::string& textContent, int32_t textSize,
                                 engine::Color textColor, engine::Transform* parentTransform,
                                 engine::Vector2 targetPosition,
                                 UITextMiscAnimateAndPool::AnimationType animationType) {
    engine::Camera* camera = engine::Camera::main();
    engine::RectTransform* canvas = _uiCanvasRect.get();
    if (camera == nullptr || canvas == nullptr) {
        Debug::LogError("PoolController: floating texts need a main camera and _uiCanvasRect");
        return;
    }
    // The object is still idle at this point. The early return below, for a template lacking a
    // component, therefore leaves it in its container, inactive and available.
    engine::GameObject* object = GetPooledObject(PoolType::Text);
    if (object == nullptr) {
        return;
    }
    engine::RectTransform* rect = object->rectTransform();
    auto* label = object->GetComponent<engine::Text>();
    auto* animation = object->GetComponent<UITextMiscAnimateAndPool>();
    if (rect == nullptr || label == nullptr || animation == nullptr) {
        Debug::LogError("PoolController: the Text template needs a RectTransform, a Text and a "
                        "UITextMiscAnimateAndPool");
        return;
    }
    rect->set_localScale({1.0f, 1.0f, 1.0f});
    label->set_text(textContent);
    label->set_fontSize(static_cast<float>(textSize));
    label->set_color(textColor);
    object->SetActive(true);
    // Local values stay: the label keeps the scale of 1 set above under any parent.
    rect->SetParent(parentTransform, false);
    // The world point is taken at z = 0, and the viewport result is a fraction of the view.
    // Scaling by the canvas size and subtracting half moves the origin to the canvas centre. On a
    // 1000 by 2000 canvas, viewport (0.5, 0.75) gives x = 500 - 500 = 0 and y = 1500 - 1000 = 500.
    engine::Vector3 viewport =
        camera->WorldToViewportPoint(engine::Vector3(targetPosition.x, targetPosition.y, 0.0f));
    engine::Vector2 size = canvas->size();
    rect->set_anchoredPosition(
        {viewport.x * size.x - size.x / 2.0f, viewport.y * size.y - size.y / 2.0f});
    // Started last, when the text, parent and position are already in place.
    animation->StartAnimationAndPool(animationType);
}

// Only the canvas and the two tables are described as fields. The index arrays are left out
// because Awake rebuilds them from the tables.
template <>
void engine::ComponentRegistration<PoolController>::Describe(TypeBuilder<PoolController>& b) {
    b.Field("_uiCanvasRect", &PoolController::_uiCanvasRect)
        .Field("_poolDictionary", &PoolController::_poolDictionary)
        .Field("_poolParticleDictionary", &PoolController::_poolParticleDictionary);
}
DEEPSHOT_REGISTER(PoolController);
