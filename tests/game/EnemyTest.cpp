// Bats on the shipped shaft during a run: health by level, the shooter's aim by difficulty, the
// chaser's course, the shield's knock-back and the bump into the character.
#include "game/player/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/ShaftRunScene.h"
#include "game/core/Level.h"
#include "game/core/WorldController.h"
#include "game/level/LevelController.h"
#include "game/player/Bullet.h"
#include "game/player/PlayerController.h"
#include "game/presentation/PoolController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <cmath>
#include <vector>

namespace {

using Json = nlohmann::json;
using EnemyType = Enemy::EnemyType;
using DifficultyType = WorldController::DifficultyType;
using PoolType = PoolController::PoolType;
using engine::Vector2;

constexpr float DegreesPerRadian = 57.29578f;
// Sets how near the body must come to touch a bat's areas. Together with ShieldRadius it decides
// the distance of 5 used in the shield test.
constexpr float BodyRadius = 0.4f;
constexpr float ShieldRadius = 1.0f;

// Degrees from -180 to 180, counted from the positive x axis; a zero vector gives 0. Angles are
// compared without wrapping, so courses close to 180 degrees would not compare well.
float AngleOf(Vector2 v) {
    return std::atan2(v.y, v.x) * DegreesPerRadian;
}

// The shipped shaft with the character's body and shield stood in for by tagged colliders under
// the character, and a run under way.
class EnemyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Json scene = ShaftRunScene::Scene();
        // The colliders are added to the scene data before it is built, so they load with the
        // character. The assignment replaces any children the Player entry had.
        for (Json& object : scene["objects"]) {
            if (object.value("name", "") != "Player") {
                continue;
            }
            object["children"] = {{{"name", "Body"},
                                   {"tag", "Player"},
                                   {"components",
                                    {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                     {{"type", "CircleCollider2D"}, {"radius", BodyRadius}}}}},
                                  {{"name", "Shield"},
                                   {"tag", "Shield"},
                                   {"active", false},
                                   {"components",
                                    {{{"type", "CircleCollider2D"},
                                      {"isTrigger", true},
                                      {"radius", ShieldRadius}}}}}};
        }
        ShaftRunScene::Build(_saveDir, scene);
        world = WorldController::Instance();
        player = PlayerController::Instance();
        pools = PoolController::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // three pointers unchecked.
        ASSERT_NE(world, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(pools, nullptr);
        Step();
        UIController::Instance()->PushUI(UIController::UIType::Game);
        world->StartGame();
        // The run needs StartGame, just over a second of game time and then InputStartGame, in
        // this order; the assertion below confirms that it is under way.
        StepSeconds(1.05);
        world->InputStartGame();
        Step();
        ASSERT_TRUE(world->PlayingGame());
    }

    Vector2 PlayerAt() const { return player->transform()->position(); }
    void MovePlayer(Vector2 to) { player->transform()->set_position({to.x, to.y, 0.0f}); }
    engine::GameObject* Shield() const { return player->transform()->Find("Shield")->gameObject(); }
    // Deep enough for the difficulty; the ring of rooms catches up (its layouts roll) first.
    void Descend(float y) {
        MovePlayer({0.0f, y});
        Step(30);
        world->RequestRoom();
        Step();
    }
    // A bat taken from its pool the way a room places one, offset from the character.
    Enemy* PlaceBat(EnemyType type, Vector2 offset) {
        engine::GameObject* object = pools->GetPooledObject(PoolType::EnemyBat);
        object->SetActive(true);
        object->transform()->SetParent(nullptr);
        const Vector2 at = PlayerAt() + offset;
        object->transform()->set_position({at.x, at.y, 0.0f});
        Enemy* bat = object->GetComponent<Enemy>();
        bat->Setup(type);
        return bat;
    }
    static Vector2 VelocityOf(const engine::Component* c) {
        return c->GetComponent<engine::Rigidbody2D>()->velocity();
    }
    // Looks at the parent and not at whether the bat is active: a dead bat is inactive yet still
    // outside the pool.
    bool InPool(const Enemy* bat) const {
        return bat->transform()->parent() ==
               pools->FindPoolData(PoolType::EnemyBat)->ContainerTransform.get();
    }
    // Steps until the bat has noticed the character (at most a few fixed steps).
    void StepUntilAttacking(const Enemy* bat) {
        // The limit of ten steps turns a bat that never notices the character into a failure
        // instead of an endless loop.
        for (int i = 0; i < 10 && !bat->AttackingPlayer(); ++i) {
            Step();
        }
        ASSERT_TRUE(bat->AttackingPlayer());
    }

    WorldController* world = nullptr;
    PlayerController* player = nullptr;
    PoolController* pools = nullptr;
};

} // namespace

TEST_F(EnemyTest, EveryHitTakesOnePointAndOnlyTheLastPaysScoreAndExplodes) {
    struct Case {
        Level::LevelType level;
        int32_t hitsToKill;
    };
    for (const Case c :
         {Case{Level::LevelType::Simple, 1}, Case{Level::LevelType::Reinforced, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.level));
        // Loaded before the bat is placed, because the health checked right after placing depends
        // on the level.
        LevelController::Instance()->LoadSpecificLevel(c.level);
        Enemy* bat = PlaceBat(EnemyType::Chaser, {-4.0f, -6.0f});
        EXPECT_EQ(bat->CurrentHealth(), c.hitsToKill);
        // A reference, so each later check reads the current score, while `before` keeps the old
        // value.
        int32_t& score = SaveGameController::Instance()->SaveGameData().Score;
        const int32_t before = score;
        // Runs once less than the hits needed: not at all for Simple, once for Reinforced. There a
        // bat with 2 health survives a call with damage 2, so the amount passed in does not
        // matter.
        for (int32_t hit = 1; hit < c.hitsToKill; ++hit) {
            bat->TakeDamage(2);
            EXPECT_TRUE(bat->gameObject()->activeSelf());
            EXPECT_EQ(score, before);
        }
        bat->TakeDamage(2);
        EXPECT_FALSE(bat->gameObject()->activeSelf());
        EXPECT_FALSE(InPool(bat)) << "a dead bat waits for its room's next layout";
        EXPECT_EQ(score, before + 5);
        bat->TakeDamage(2);
        EXPECT_EQ(score, before + 5) << "a dead bat pays once";

        const PoolParticleData& effects =
            *pools->FindPoolParticleData(PoolController::PoolParticleType::EnemyExplosion);
        bool exploded = false;
        // The two lists run in parallel: the transform at index i belongs to the particle system
        // at index i.
        for (size_t i = 0; i < effects.ParticleSystemList.size(); ++i) {
            if (effects.ParticleSystemList[i]->isPlaying()) {
                exploded = true;
                EXPECT_EQ(Vector2(effects.ParticleTransformList[i]->position()),
                          Vector2(bat->transform()->position()));
            }
        }
        EXPECT_TRUE(exploded);
        // Takes the explosion back, so the next case cannot pass on a system still playing from
        // this one.
        pools->ReturnAllPooledParticleSystems();
    }
}

TEST_F(EnemyTest, ShooterAimsAtTheCharacterWithinItsDifficultysSpread) {
    struct Case {
        float depth;
        DifficultyType difficulty;
        float spread;
    };
    for (const Case c :
         {Case{2.0f, DifficultyType::Easy, 25.0f}, Case{-150.0f, DifficultyType::Medium, 15.0f},
          Case{-250.0f, DifficultyType::Hard, 5.0f}}) {
        SCOPED_TRACE(c.spread);
        Descend(c.depth);
        ASSERT_EQ(world->CurrentDifficulty(), c.difficulty);
        // The rolls 0 and 1 are the two ends of the spread. For Easy they give 45 - 25 = 20 and 45
        // + 25 = 70 degrees.
        for (const float roll : {0.0f, 1.0f}) {
            // The character lies at 45 degrees above the bat.
            Enemy* bat = PlaceBat(EnemyType::Shooter, {-2.0f, -2.0f});
            // Scripted after the descent and the placing, so that neither can use up the number.
            // Nothing being left afterwards shows that the attack took exactly this roll.
            engine::Random::Script({roll});
            StepUntilAttacking(bat);
            EXPECT_EQ(engine::Random::scriptedRemaining(), 0u);
            engine::GameObject* shot = bat->CachedBulletObject();
            ASSERT_NE(shot, nullptr);
            EXPECT_TRUE(shot->activeSelf());
            // The shot hangs under the world's holder and not under the bat, so it does not move
            // along with it.
            EXPECT_EQ(shot->transform()->parent(), world->SpawnedObjectHolder());
            const Bullet* bullet = shot->GetComponent<Bullet>();
            EXPECT_EQ(bullet->Damage(), 1);
            EXPECT_EQ(bullet->TargetTag(), "Player");
            const Vector2 v = VelocityOf(bullet);
            EXPECT_NEAR(v.magnitude(), 5.0f, 1e-3f);
            EXPECT_NEAR(AngleOf(v), 45.0f + (roll == 0.0f ? -c.spread : c.spread), 1e-2f);
            // Bat and shot both go back before the next roll; a bat left here would still have the
            // character within reach and could attack again.
            pools->ReturnPooledObject(PoolType::EnemyBat, bat->gameObject());
            shot->GetComponent<Bullet>()->TakeBack();
        }
    }
}

TEST_F(EnemyTest, ChaserCorrectsItsCourseEveryHalfSecondAndStopsWhenTheCharacterLeaves) {
    Enemy* bat = PlaceBat(EnemyType::Chaser, {-3.0f, -3.0f});
    StepUntilAttacking(bat);
    // Bat at (-3, -3) from the character, so the straight course is up and to the right at 45
    // degrees.
    EXPECT_NEAR(AngleOf(VelocityOf(bat)), 45.0f, 0.5f);
    EXPECT_NEAR(VelocityOf(bat).magnitude(), 2.0f, 1e-3f);

    // The character jumps to the bat's right: the old course holds until the next correction.
    MovePlayer(Vector2(bat->transform()->position()) + Vector2{2.5f, 0.0f});
    const double jumped = engine::Time::realtimeAsDouble();
    // Ends when the course turns by half a degree or more. The limit of one second ends the wait
    // if no correction comes, and the check against 0.55 then fails.
    while (std::abs(AngleOf(VelocityOf(bat)) - 45.0f) < 0.5f &&
           engine::Time::realtimeAsDouble() < jumped + 1.0) {
        Step();
    }
    const double corrected = engine::Time::realtimeAsDouble() - jumped;
    // The range lies mostly below half a second because part of the interval may have passed
    // before the jump.
    EXPECT_GT(corrected, 0.4);
    EXPECT_LT(corrected, 0.55);
    // Worked out afresh, since the bat kept its old course at 2 units a second and has moved about
    // one unit by now; the direction is no longer 0 degrees.
    const Vector2 toPlayer = PlayerAt() - Vector2(bat->transform()->position());
    EXPECT_NEAR(AngleOf(VelocityOf(bat)), AngleOf(toPlayer), 1.0f);
    EXPECT_NEAR(VelocityOf(bat).magnitude(), 2.0f, 1e-3f);

    MovePlayer(Vector2(bat->transform()->position()) + Vector2{0.0f, 8.0f});
    Step(3);
    EXPECT_FALSE(bat->AttackingPlayer());
    EXPECT_EQ(VelocityOf(bat), Vector2{});
}

TEST_F(EnemyTest, LeavingTheHitBoxInsideTheDetectionAreaKeepsTheAttack) {
    Enemy* bat = PlaceBat(EnemyType::Shooter, {-0.8f, 0.0f}); // body in the hit box only
    StepUntilAttacking(bat);
    Step(2);
    // At 2.5 units the body is out of the hit box but still in the detection area. Leaving the one
    // must not be taken for leaving the other.
    MovePlayer(Vector2(bat->transform()->position()) + Vector2{2.5f, 0.0f});
    Step(3);
    EXPECT_TRUE(bat->AttackingPlayer());
}

TEST_F(EnemyTest, ShieldEnteringTheDetectionAreaThrowsTheBatAwayAtFive) {
    // Both offsets are 5 long. The edge of the body is then 4.6 from the bat and that of the
    // shield 4.0, so the shield reaches the detection area and the body does not.
    for (const Vector2 offset : {Vector2{0.0f, 5.0f}, Vector2{-3.0f, -4.0f}}) {
        SCOPED_TRACE(offset.y);
        Enemy* bat = PlaceBat(EnemyType::Chaser, offset); // just outside detection
        Step(3);
        ASSERT_FALSE(bat->AttackingPlayer());
        Shield()->SetActive(true);
        Step(2);
        const Vector2 v = VelocityOf(bat);
        EXPECT_NEAR(v.magnitude(), Enemy::ShieldReflectionForce, 1e-3f);
        // The throw follows the line from the character to the bat: 90 degrees for the first
        // offset and about -127 for the second.
        EXPECT_NEAR(AngleOf(v), AngleOf(offset), 0.5f);
        // Shield off, bat back and one frame run, so the next bat starts beside an unshielded
        // character and its first check can hold.
        Shield()->SetActive(false);
        pools->ReturnPooledObject(PoolType::EnemyBat, bat->gameObject());
        Step();
    }
}

TEST_F(EnemyTest, BumpingIntoTheCharacterCostsAHeartAndSendsTheBatBackToItsPool) {
    struct Case {
        const char* name;
        bool justHurt; // inside the hurt second the hit is ignored, the bat still goes
        int32_t cost;
    };
    for (const Case c : {Case{"fresh", false, 1}, Case{"just hurt", true, 0}}) {
        SCOPED_TRACE(c.name);
        StepSeconds(1.1); // out of any earlier hurt second
        if (c.justHurt) {
            player->TakeDamage(1);
        }
        // Read after the extra hit, so the heart lost in preparing the second case is not counted
        // as a cost of the bump.
        const int32_t hearts = player->CurrentHealth();
        const int32_t score = SaveGameController::Instance()->SaveGameData().Score;
        Enemy* bat = PlaceBat(EnemyType::Chaser, {0.6f, 0.0f});
        Step(3);
        // Unlike a bat that was shot, one that bumps goes straight back to its pool, and it does
        // so even when its hit is ignored.
        EXPECT_TRUE(InPool(bat));
        EXPECT_FALSE(bat->gameObject()->activeSelf());
        EXPECT_EQ(player->CurrentHealth(), hearts - c.cost);
        // A bump pays nothing, whereas a kill adds 5 points.
        EXPECT_EQ(SaveGameController::Instance()->SaveGameData().Score, score);
    }
}
