// Laying a room out from the room layout table: pooled objects back first, the mirror roll,
// then each detail by difficulty, chance and level type, placed by kind.
#include "game/level/Room.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AssetController.h"
#include "game/core/Level.h"
#include "game/core/RoomAsset.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/level/LevelController.h"
#include "game/level/RandomExtension.h"
#include "game/level/RoomPlatform.h"
#include "game/player/Enemy.h"
#include "game/presentation/PoolController.h"

#include <algorithm>

namespace {

using PoolType = PoolController::PoolType;
using DifficultyType = WorldController::DifficultyType;

// Half the layouts are the mirror image of their table entry.
constexpr float MirrorRoll = 0.5f;
// On a spikes level this share of the bats a layout lists is left out.
constexpr float SpikesLevelBatSkip = 0.4f;
// A ledge on the right wall is turned to face the other way.
const engine::Vector3 HalfTurn{0.0f, 180.0f, 0.0f};
// Set explicitly for ledges that need no turn, so a reused one does not depend on the rotation it
// had before.
const engine::Vector3 NoTurn{0.0f, 0.0f, 0.0f};

// A std::string and not a character pointer, so that the messages below can be joined to it with
// +.
const std::string LogPrefix = "Room - ";

// Without a level controller the answer is Simple, so Setup leaves out no bats.
Level::LevelType CurrentLevelType() {
    const LevelController* levels = LevelController::Instance();
    return levels != nullptr ? levels->TheCurrentLevel().LevelType : Level::LevelType::Simple;
}

// Without a world controller the room is laid out as on Easy, and details that ask for more are
// dropped.
DifficultyType CurrentDifficulty() {
    const WorldController* world = WorldController::Instance();
    return world != nullptr ? world->CurrentDifficulty() : DifficultyType::Easy;
}

// The component a pooled object of that kind must carry; without it the object goes straight
// back, since the room could not return it later.
template <class T>
T* Carried(engine::GameObject* object, PoolType poolType, PoolController& pools) {
    T* component = object->GetComponent<T>();
    if (component == nullptr) {
        Debug::LogError(LogPrefix + "an object of the " +
                        std::string(engine::EnumToName(poolType)) +
                        " pool lacks the component a room sets up");
        pools.ReturnPooledObject(poolType, object);
    }
    return component;
}

} // namespace

Room::Room() = default;

// A copy is a room of its own: it starts with nothing placed.
Room::Room(const Room& other) : engine::Component(other) {
}

Room::~Room() = default;

// Reserves for the longest layout in the table. A detail adds at most one entry to one list, but
// all of them could be of the same kind, so each list gets the full size. Setup can then append
// without reallocating while the table stays the same.
void Room::Awake() {
    const AssetController* assets = AssetController::Instance();
    if (assets == nullptr) {
        return;
    }
    size_t most = 0;
    for (const auto& [type, layout] : assets->RoomAsset().RoomLayoutDictionary) {
        most = std::max(most, layout.size());
    }
    _platformList.reserve(most);
    _enemyList.reserve(most);
    _coinList.reserve(most);
    transform()->ReserveChildren(transform()->children().size() + most);
}

// Empties the room, then places the layout's details in table order. The difficulty, chance and
// bat checks come before the pool is asked, so a rejected detail takes no object. The type is
// stored before the failure returns, so _currentRoomType names the requested layout even when the
// room stays empty.
void Room::Setup(RoomType roomType) {
    // RandomByDifficulty is a request for a draw and not a layout, so it is replaced before the
    // type is stored and looked up.
    if (roomType == RoomType::RandomByDifficulty) {
        const LevelController* levels = LevelController::Instance();
        roomType = levels != nullptr ? levels->RandomRoomLayoutByCurrentLevel() : RoomType::Empty;
    }
    _currentRoomType = roomType;
    // Has to come before the returns below, so that the old contents go even when the new room is
    // Empty or cannot be laid out. It also hands objects back before new ones are taken.
    ReturnContents();
    if (roomType == RoomType::Empty) {
        return;
    }
    const AssetController* assets = AssetController::Instance();
    const std::vector<RoomAsset::RoomDetail>* layout =
        assets != nullptr ? assets->RoomAsset().Find(roomType) : nullptr;
    PoolController* pools = PoolController::Instance();
    if (layout == nullptr || pools == nullptr) {
        Debug::LogError(
            LogPrefix + "cannot lay out " + std::string(engine::EnumToName(roomType)) +
            (layout == nullptr ? ": the room table has no such layout" : ": there are no pools"));
        return;
    }
    // Rolled once per room, so that bats, coins and ledges flip together and keep their places
    // relative to each other.
    const bool mirrored = engine::Random::value() <= MirrorRoll;
    const DifficultyType difficulty = CurrentDifficulty();
    const bool spikesLevel = CurrentLevelType() == Level::LevelType::Spikes;
    for (const RoomAsset::RoomDetail& detail : *layout) {
        // Relies on the difficulty values being declared from easiest to hardest.
        if (detail.MinimumDifficultyType > difficulty) {
            continue;
        }
        // A chance of 1 or more passes without spending a roll, and one of 0 or less fails without
        // one.
        if (detail.SpawnChance < 1.0f && !RandomExtension::WeightedBool(detail.SpawnChance)) {
            continue;
        }
        // The roll comes last in the condition, so it is drawn only for bats on a spikes level.
        if (spikesLevel && detail.PoolType == PoolType::EnemyBat &&
            engine::Random::value() <= SpikesLevelBatSkip) {
            continue;
        }
        const RoomAsset::RoomDetail roomDetail = detail;
        engine::GameObject* roomDetailObject = pools->GetPooledObject(roomDetail.PoolType);
        // When the pool gives nothing, just this detail is left out and the rest of the room is
        // still laid out.
        if (roomDetailObject == nullptr) {
            continue;
        }
        roomDetailObject->SetActive(true);
        engine::Transform* placed = roomDetailObject->transform();
        // The parent is set first because the positions and angles below are local to the room.
        // StillHere later checks this same link to decide whether the object is the room's to
        // return.
        placed->SetParent(transform());
        engine::Vector3 roomDetailPosition = roomDetail.Position;
        switch (roomDetail.PoolType) {
        case PoolType::EnemyBat: {
            if (mirrored) {
                roomDetailPosition.x = -roomDetailPosition.x;
            }
            placed->set_localPosition(roomDetailPosition);
            auto* enemy = Carried<Enemy>(roomDetailObject, roomDetail.PoolType, *pools);
            if (enemy == nullptr) {
                // This continues the loop over the details, not just the switch. Carried has
                // already handed the object back, so it must not enter a list.
                continue;
            }
            _enemyList.emplace_back(enemy);
            enemy->Setup(roomDetail.EnemyType);
            break;
        }
        case PoolType::GameCoin:
            if (mirrored) {
                roomDetailPosition.x = -roomDetailPosition.x;
            }
            placed->set_localPosition(roomDetailPosition);
            // A coin is kept as a plain object, since returning it needs no component.
            _coinList.emplace_back(roomDetailObject);
            break;
        case PoolType::PlatformLedge: {
            // Either way a ledge that ends up on the right is turned round; one at x = 0
            // turns only when mirrored.
            if (!mirrored) {
                placed->set_localEulerAngles(roomDetailPosition.x > 0.0f ? HalfTurn : NoTurn);
            } else {
                // For a ledge listed at x = 2, an unmirrored room turns it and leaves it at 2,
                // while a mirrored one puts it at -2 unturned. One listed at -2 ends up at 2 and
                // turned when mirrored.
                placed->set_localEulerAngles(roomDetail.Position.x > 0.0f ? NoTurn : HalfTurn);
                roomDetailPosition.x = -roomDetailPosition.x;
            }
            placed->set_localPosition(roomDetailPosition);
            auto* platform = Carried<RoomPlatform>(roomDetailObject, roomDetail.PoolType, *pools);
            if (platform == nullptr) {
                continue;
            }
            _platformList.emplace_back(platform);
            platform->Setup(roomDetail.LedgePlatformType);
            break;
        }
        default:
            // Floating platforms and any other kind keep the table's position, never mirrored.
            placed->set_localPosition(roomDetail.Position);
            break;
        }
        // Floating platforms were positioned by the default case; here they are recorded for their
        // return and set up.
        if (roomDetail.PoolType == PoolType::PlatformFloating) {
            auto* platform = Carried<RoomPlatform>(roomDetailObject, roomDetail.PoolType, *pools);
            if (platform == nullptr) {
                continue;
            }
            _platformList.emplace_back(platform);
            platform->Setup(roomDetail.FloatingPlatformType);
        }
    }
}

void Room::Clear() {
    ReturnContents();
}

// Hands back what the three lists hold and then clears them. The lists are cleared even when there
// are no pools, so Setup starts from empty lists in either case.
void Room::ReturnContents() {
    PoolController* pools = PoolController::Instance();
    auto giveBack = [&](PoolType poolType, engine::GameObject* object) {
        // An object that has since been given another parent is no longer this room's, so it is
        // dropped from the list without being returned.
        if (pools != nullptr && StillHere(object)) {
            pools->ReturnPooledObject(poolType, object);
        }
    };
    for (const engine::Ref<RoomPlatform>& platform : _platformList) {
        if (RoomPlatform* p = platform.get()) {
            // The platform is asked for its pool because this list mixes ledges and floating
            // platforms, which come from different pools.
            giveBack(p->PoolType(), p->gameObject());
        }
    }
    _platformList.clear();
    for (const engine::Ref<Enemy>& enemy : _enemyList) {
        if (Enemy* e = enemy.get()) {
            giveBack(PoolType::EnemyBat, e->gameObject());
        }
    }
    _enemyList.clear();
    for (const engine::Ref<engine::GameObject>& coin : _coinList) {
        giveBack(PoolType::GameCoin, coin.get());
    }
    _coinList.clear();
}

bool Room::StillHere(const engine::GameObject* object) const {
    // The null check matters for coins, whose reference is passed on without a test of its own.
    return object != nullptr && object->transform()->parent() == transform();
}

template <> void engine::ComponentRegistration<Room>::Describe(TypeBuilder<Room>&) {
}
DEEPSHOT_REGISTER(Room);
