// Pools built from the scene's table: the copies made at creation, their names, hand-out,
// growth and return, and particle effects played in place.
#include "game/presentation/PoolController.h"
#include "engine/core/ObjectStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/DataError.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"

#include <string>

namespace {

using PoolType = PoolController::PoolType;
using PoolParticleType = PoolController::PoolParticleType;

// The fixture builds nothing in SetUp. Each test calls Build or loads its own scene, so the growth
// flag and the number of effects can differ per test. Until Build has run, pools and user are
// null, and Container, Take and Explosions use pools without a check.
class PoolControllerTest : public EngineFixture {
protected:
    PoolController* pools = nullptr;
    engine::GameObject* user = nullptr; // stands for a caller's parent, such as a room

    // Coin: 3 copies, growth as asked; Bullet: none made at start; EnemyExplosion: 2 effects.
    void Build(bool coinCanGrow = true, int explosions = 2) {
        // The scene text is glued together from raw string pieces around two inserted values, the
        // growth flag and the effect amount. The Bullet entry leaves CanGrow out, and the tests
        // that take a bullet from its empty pool rely on growth being on in that case.
        std::string scene = R"({"objects": [
            {"name": "Templates", "children": [
                {"name": "Coin", "active": false, "position": [0, 0, 0]},
                {"name": "Bullet", "active": false},
                {"name": "Explosion", "active": false, "components": [
                    {"type": "ParticleSystem", "burstCount": 5, "startLifetime": 2}]}]},
            {"name": "User", "position": [4, -7, 0]},
            {"name": "PoolController", "components": [{"type": "PoolController",
                "_poolDictionary": [
                    {"Type": "Coin", "ObjectTemplate": "Templates/Coin", "Amount": 3,
                     "CanGrow": )" +
                            std::string(coinCanGrow ? "true" : "false") +
                            R"(},
                    {"Type": "Bullet", "ObjectTemplate": "Templates/Bullet", "Amount": 0}],
                "_poolParticleDictionary": [
                    {"Type": "EnemyExplosion", "ObjectTemplate": "Templates/Explosion",
                     "Amount": )" +
                            std::to_string(explosions) + R"(}]}]}]})";
        auto roots = engine::SceneFile::Build(nlohmann::json::parse(scene), "Game.json");
        // Roots come back in the order of the objects array: Templates is 0, User is 1,
        // PoolController is 2. An object added ahead of User in the scene text would shift this
        // index.
        user = roots[1];
        pools = PoolController::Instance();
        // ASSERT_NE leaves the function with a plain return, so Build has to stay void and hand
        // its results over through the members.
        ASSERT_NE(pools, nullptr);
    }

    // Only for kinds that have a table entry, here Coin and Bullet. The lookup gives null for
    // other kinds and is dereferenced unchecked.
    engine::Transform* Container(PoolType type) const {
        return pools->FindPoolData(type)->ContainerTransform.get();
    }
    // Takes an object the way callers do: active, under their own parent.
    engine::GameObject* Take(PoolType type) const {
        // The pool hands the object over still idle and still in its container. Moving it under
        // user is what marks it as taken: without SetParent the next request would get the same
        // object again. A null result from a pool that cannot grow is passed on to the test.
        engine::GameObject* object = pools->GetPooledObject(type);
        if (object != nullptr) {
            object->SetActive(true);
            object->transform()->SetParent(user->transform());
        }
        return object;
    }
    // The table entry exists even when Build is given 0 explosions, so the unchecked dereference
    // holds after any Build. Only the lists inside it can be empty.
    const PoolParticleData& Explosions() const {
        return *pools->FindPoolParticleData(PoolParticleType::EnemyExplosion);
    }
};

} // namespace

// Containers follow the table, with the object pools first and the particle pools after them.
// Within a container the copies are numbered from 0 in the order they were made.
TEST_F(PoolControllerTest, TableAmountsMakeThatManyIdleNamedCopiesInContainersInTableOrder) {
    Build();
    engine::Transform* root = pools->transform();
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "Coin Container");
    EXPECT_EQ(root->GetChild(1)->gameObject()->name(), "Bullet Container");
    EXPECT_EQ(root->GetChild(2)->gameObject()->name(), "EnemyExplosion Particle Container");

    const PoolData& coins = *pools->FindPoolData(PoolType::Coin);
    ASSERT_EQ(coins.PooledObjectList.size(), 3u);
    // The list and the container's children must agree index by index: entry 2 is child 2 and is
    // named "Pool Coin (2)".
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* copy = Container(PoolType::Coin)->GetChild(i)->gameObject();
        EXPECT_EQ(copy->name(), "Pool Coin (" + std::to_string(i) + ")");
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(coins.PooledObjectList[static_cast<size_t>(i)].get(), copy);
    }
    // An Amount of 0 still creates the container, so a copy made later by growth has a place to
    // go.
    EXPECT_EQ(Container(PoolType::Bullet)->childCount(), 0);
    EXPECT_TRUE(pools->FindPoolData(PoolType::Bullet)->PooledObjectList.empty());

    const PoolParticleData& explosions = Explosions();
    ASSERT_EQ(explosions.ParticleSystemList.size(), 2u);
    ASSERT_EQ(explosions.ParticleTransformList.size(), 2u);
    // Idle means something different for effects than for objects. An idle coin is inactive, while
    // an idle effect stays active and is merely not playing. That is why playOnAwake must be off,
    // as an active copy would otherwise start by itself. The two lists are parallel, with entry i
    // of each belonging to the same effect.
    for (size_t i = 0; i < 2; ++i) {
        engine::ParticleSystem* effect = explosions.ParticleSystemList[i].get();
        EXPECT_EQ(effect->gameObject()->name(),
                  "Pool Particle System EnemyExplosion (" + std::to_string(i) + ")");
        EXPECT_EQ(effect->transform()->parent(), explosions.ContainerTransform.get());
        EXPECT_EQ(explosions.ParticleTransformList[i].get(), effect->transform());
        EXPECT_TRUE(effect->gameObject()->activeSelf());
        EXPECT_FALSE(effect->playOnAwake());
        EXPECT_FALSE(effect->isPlaying());
    }
}

// Each Take moves a coin out of the container, so the fourth request finds it empty. With growth a
// fourth copy is made and the list goes from 3 to 4; without it the request yields null and the
// list stays at 3.
TEST_F(PoolControllerTest, FourthRequestOnAPoolOfThreeGrowsOrYieldsNothing) {
    struct Case {
        bool canGrow;
        size_t listAfter;
    };
    for (const Case c : {Case{true, 4}, Case{false, 3}}) {
        SCOPED_TRACE(c.canGrow ? "CanGrow" : "cannot grow");
        // Both rounds build a whole scene within one test, so the engine is reset first and the
        // names, counts and controller instance belong to the scene built next.
        engine::Loop::Reset();
        Build(c.canGrow);
        // A braced initializer list is evaluated from left to right, so taken[0] holds the first
        // request. The name checks below depend on that order.
        engine::GameObject* taken[4] = {Take(PoolType::Coin), Take(PoolType::Coin),
                                        Take(PoolType::Coin), Take(PoolType::Coin)};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(taken[i], nullptr);
            EXPECT_EQ(taken[i]->name(), "Pool Coin (" + std::to_string(i) + ")");
        }
        const PoolData& coins = *pools->FindPoolData(PoolType::Coin);
        EXPECT_EQ(coins.PooledObjectList.size(), c.listAfter);
        if (c.canGrow) {
            ASSERT_NE(taken[3], nullptr);
            EXPECT_EQ(taken[3]->name(), "Pool Coin (3)");
            EXPECT_EQ(coins.PooledObjectList[3].get(), taken[3]);
        } else {
            EXPECT_EQ(taken[3], nullptr);
        }
        // In the round without growth taken[3] is null, so this loop also covers returning a null
        // object, which must leave the count at 3. With growth the added copy goes back like the
        // others and the container ends up with 4.
        for (engine::GameObject* object : taken) {
            pools->ReturnPooledObject(PoolType::Coin, object);
        }
        EXPECT_EQ(Container(PoolType::Coin)->childCount(), static_cast<int>(c.listAfter));
        for (engine::Transform* idle : Container(PoolType::Coin)->children()) {
            EXPECT_FALSE(idle->gameObject()->activeSelf());
        }
    }
}

// A pooled object counts as free for as long as it sits in its container. Asking for it neither
// activates nor moves it, so a caller has to reparent it before asking again.
TEST_F(PoolControllerTest, AskingTwiceWithoutMovingTheObjectAwayReturnsTheSameObject) {
    Build();
    engine::GameObject* first = pools->GetPooledObject(PoolType::Coin);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), Container(PoolType::Coin));
    EXPECT_EQ(pools->GetPooledObject(PoolType::Coin), first);
    // An empty pool that may grow hands out its new copy until it is moved away as well.
    engine::GameObject* bullet = pools->GetPooledObject(PoolType::Bullet);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->name(), "Pool Bullet (0)");
    // The first request grew the pool from 0 to 1. The second finds that copy still in the
    // container and reuses it, so the list stays at 1.
    EXPECT_EQ(pools->GetPooledObject(PoolType::Bullet), bullet);
    EXPECT_EQ(pools->FindPoolData(PoolType::Bullet)->PooledObjectList.size(), 1u);
}

TEST_F(PoolControllerTest, ReturnKeepsTheWorldPositionDeactivatesAndIsHarmlessTwice) {
    Build();
    engine::GameObject* coin = Take(PoolType::Coin);
    // User stands at (4, -7, 0), so a local position of (1, 2, 0) puts the coin at (5, -5, 0) in
    // the world. That is the position expected after it has changed parents.
    coin->transform()->set_localPosition({1, 2, 0});
    pools->ReturnPooledObject(PoolType::Coin, coin);
    pools->ReturnPooledObject(PoolType::Coin, coin);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), Container(PoolType::Coin));
    EXPECT_EQ(coin->transform()->position(), engine::Vector3(5, -5, 0));
    // Two returns of the same coin still give 3 children: it is neither counted twice nor left
    // behind under user.
    EXPECT_EQ(Container(PoolType::Coin)->childCount(), 3);
    EXPECT_EQ(user->transform()->childCount(), 0);
}

// One call has to cover every object pool as well as the particle pools, including the bullet,
// which exists only because its empty pool grew on request.
TEST_F(PoolControllerTest, ReturnEverythingTakesBackTheObjectsInUseAndSilencesTheEffects) {
    Build();
    engine::GameObject* a = Take(PoolType::Coin);
    engine::GameObject* b = Take(PoolType::Coin);
    engine::GameObject* bullet = Take(PoolType::Bullet);
    pools->PlayParticleSystemAtLocation(PoolParticleType::EnemyExplosion, {1, 1, 0});
    // Lets the burst come out. The assertion that particles exist keeps the later zero count from
    // passing merely because nothing was ever emitted.
    Step(3);
    engine::ParticleSystem* effect = Explosions().ParticleSystemList[0].get();
    ASSERT_GT(effect->particleCount(), 0);

    pools->ReturnEverything();
    for (engine::GameObject* object : {a, b}) {
        EXPECT_FALSE(object->activeSelf());
        EXPECT_EQ(object->transform()->parent(), Container(PoolType::Coin));
    }
    EXPECT_EQ(bullet->transform()->parent(), Container(PoolType::Bullet));
    // Two coins came back and the third had never left the container.
    EXPECT_EQ(Container(PoolType::Coin)->childCount(), 3);
    // The particles in flight are gone too, not only the emission.
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_FALSE(effect->isPlaying());
    // Running on after the return shows that no leftover emission starts up again.
    Step(3);
    EXPECT_EQ(effect->particleCount(), 0);
}

// When all effects are busy, a request adds a copy but does not play it; the request after that
// does. With Amount 2 the first two calls play effects 0 and 1, the third adds effect 2 and the
// fourth plays it. With Amount 0 the loop is skipped, the first call adds effect 0 and the second
// plays it.
TEST_F(PoolControllerTest, BusyEffectsMakeOneMoreCopyThatServesTheNextRequest) {
    for (int amount : {2, 0}) {
        SCOPED_TRACE("Amount " + std::to_string(amount));
        engine::Loop::Reset();
        Build(true, amount);
        // No time passes between the calls, so no effect finishes early and call i has to start
        // effect i.
        for (int i = 0; i < amount; ++i) {
            pools->PlayParticleSystemAtLocation(PoolParticleType::EnemyExplosion,
                                                {static_cast<float>(i), 0, 0});
            EXPECT_TRUE(Explosions().ParticleSystemList[static_cast<size_t>(i)]->isPlaying());
        }
        pools->PlayParticleSystemAtLocation(PoolParticleType::EnemyExplosion, {9, 9, 0});
        // n is the old list size and therefore also the index of the added copy.
        const auto n = static_cast<size_t>(amount);
        ASSERT_EQ(Explosions().ParticleSystemList.size(), n + 1);
        ASSERT_EQ(Explosions().ParticleTransformList.size(), n + 1);
        engine::ParticleSystem* grown = Explosions().ParticleSystemList[n].get();
        EXPECT_EQ(grown->gameObject()->name(),
                  "Pool Particle System EnemyExplosion (" + std::to_string(amount) + ")");
        EXPECT_EQ(grown->transform()->parent(), Explosions().ContainerTransform.get());
        EXPECT_TRUE(grown->gameObject()->activeSelf());
        EXPECT_FALSE(grown->isPlaying());

        // The waiting copy is used and moved to the requested place, so the list must not grow a
        // second time.
        pools->PlayParticleSystemAtLocation(PoolParticleType::EnemyExplosion, {3, -8, 0});
        EXPECT_TRUE(grown->isPlaying());
        EXPECT_EQ(grown->transform()->position(), engine::Vector3(3, -8, 0));
        EXPECT_EQ(Explosions().ParticleSystemList.size(), n + 1);
    }
}

// A kind missing from the table makes lookups and requests yield null, while returning and playing
// do nothing.
TEST_F(PoolControllerTest, KindsWithoutATableEntryFailWithoutHarm) {
    Build();
    EXPECT_EQ(pools->FindPoolData(PoolType::EnemyBat), nullptr);
    EXPECT_EQ(pools->GetPooledObject(PoolType::EnemyBat), nullptr);
    engine::GameObject* stray = engine::GameObject::Create("Stray");
    pools->ReturnPooledObject(PoolType::EnemyBat, stray);
    // The stray object stays active, so a return under an unknown kind must leave the object alone
    // rather than deactivate it.
    EXPECT_TRUE(stray->activeSelf());
    pools->ReturnAllPooledObjects(PoolType::EnemyBat);
    pools->PlayParticleSystemAtLocation(PoolParticleType::Fireworks, {0, 0, 0});
    pools->ReturnAllPooledParticleSystems(PoolParticleType::Fireworks);
    EXPECT_EQ(pools->FindPoolParticleData(PoolParticleType::Fireworks), nullptr);
}

TEST_F(PoolControllerTest, BadPoolEntriesStopTheSceneLoadNamingTheKey) {
    struct Case {
        const char* what;
        const char* entry;
        // Only a part of the reported key, matched by substring, so text before or after the
        // entry's own path does not matter.
        const char* keyPart;
    };
    const Case cases[] = {
        {"no template", R"({"Type": "Coin", "Amount": 2})", "_poolDictionary[0].ObjectTemplate"},
        {"null template", R"({"Type": "Coin", "ObjectTemplate": null})",
         "_poolDictionary[0].ObjectTemplate"},
        {"no kind", R"({"ObjectTemplate": "T"})", "_poolDictionary[0].Type"},
        {"unknown kind", R"({"Type": "Dragon", "ObjectTemplate": "T"})", "_poolDictionary[0].Type"},
        {"negative amount", R"({"Type": "Coin", "ObjectTemplate": "T", "Amount": -1})",
         "_poolDictionary[0].Amount"},
        {"unknown key", R"({"Type": "Coin", "ObjectTemplate": "T", "Size": 3})",
         "_poolDictionary[0].Size"},
        {"template path to nothing", R"({"Type": "Coin", "ObjectTemplate": "Nowhere"})",
         "_poolDictionary[0].ObjectTemplate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene contains a valid template named T, so in the cases that refer to it the
        // entry's other mistake is the only reason to fail.
        std::string scene = R"({"objects": [{"name": "T", "active": false},
            {"name": "P", "components": [{"type": "PoolController", "_poolDictionary": [)" +
                            std::string(c.entry) + "]}]}]}";
        try {
            engine::SceneFile::Build(nlohmann::json::parse(scene), "Game.json");
            // Reached only when Build did not throw, which means a bad entry was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_NE(e.key().find(c.keyPart), std::string::npos) << e.key();
        }
        // A failed load must leave none of its objects behind, neither T nor the half-built P. The
        // next case builds on that, since this loop does not reset the engine.
        EXPECT_TRUE(engine::ObjectStore::Roots().empty());
    }
}
