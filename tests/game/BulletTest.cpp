// Bullets from the shipped Bullet pool during a run: the flight along the down axis, what each
// kind of bullet does to each tag it meets, the floor, passing through, and the world's clean-up.
#include "game/player/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/ShaftRunScene.h"
#include "game/core/WorldController.h"
#include "game/player/Enemy.h"
#include "game/player/PlayerController.h"
#include "game/presentation/PoolController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using PoolType = PoolController::PoolType;
using engine::Vector2;

// Away from the character (no bat there notices it) and from every wall and platform.
constexpr Vector2 Spot{-3.0f, -4.0f};

// The shipped shaft, the character's body stood in for by a tagged collider, a run under way.
class BulletTest : public EngineFixture {
protected:
    // The scene is changed as JSON before it is built, and the controllers are fetched only
    // afterwards, since they come from that scene. The run is then started in order: the Game
    // screen, StartGame, a little over a second of frames, and the player's start input. The
    // closing assertion is fatal, so no test body runs without a game under way.
    void SetUp() override {
        EngineFixture::SetUp();
        Json scene = ShaftRunScene::Scene();
        for (Json& object : scene["objects"]) {
            // The empty default lets objects without a name pass by instead of raising an error.
            if (object.value("name", "") == "Player") {
                // This replaces all the children of the character's object. The "Player" tag sits
                // on the new body with the collider, because that is what a bullet meets, and the
                // body is kinematic so that gravity doesn't move it.
                object["children"] = {{{"name", "Body"},
                                       {"tag", "Player"},
                                       {"components",
                                        {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                         {{"type", "CircleCollider2D"}, {"radius", 0.4}}}}}};
            }
        }
        ShaftRunScene::Build(_saveDir, scene);
        world = WorldController::Instance();
        player = PlayerController::Instance();
        pools = PoolController::Instance();
        ASSERT_NE(pools, nullptr);
        Step();
        UIController::Instance()->PushUI(UIController::UIType::Game);
        world->StartGame();
        StepSeconds(1.05);
        world->InputStartGame();
        Step();
        ASSERT_TRUE(world->PlayingGame());
    }

    // A bullet fired the way the character and the bats fire one.
    Bullet* Fire(Vector2 at, float rotation, int32_t damage, float speed, const char* targetTag) {
        // The order matters: the rotation has to be set before Shoot, which takes the flight
        // direction from it. Moving the bullet under the world's holder is what lets the clean-up
        // find it and Flying recognise it.
        engine::GameObject* object = pools->GetPooledObject(PoolType::Bullet);
        engine::Transform* t = object->transform();
        t->set_position({at.x, at.y, 0.0f});
        t->set_eulerAngles({0.0f, 0.0f, rotation});
        object->SetActive(true);
        t->SetParent(world->SpawnedObjectHolder());
        Bullet* bullet = object->GetComponent<Bullet>();
        bullet->Shoot(damage, speed, targetTag);
        return bullet;
    }
    Enemy* PlaceBat(Vector2 at) {
        engine::GameObject* object = pools->GetPooledObject(PoolType::EnemyBat);
        object->SetActive(true);
        // Taken out of the pool's container, the bat stands at the top of the scene, so its
        // position doesn't hang on a parent.
        object->transform()->SetParent(nullptr);
        object->transform()->set_position({at.x, at.y, 0.0f});
        Enemy* bat = object->GetComponent<Enemy>();
        bat->Setup(Enemy::EnemyType::Chaser);
        return bat;
    }
    // Both halves are needed: a bullet that was merely switched off would still lie under the
    // world's holder and be lost to the pool.
    bool TakenBack(const Bullet* bullet) const {
        return !bullet->gameObject()->activeSelf() &&
               bullet->transform()->parent() ==
                   pools->FindPoolData(PoolType::Bullet)->ContainerTransform.get();
    }
    // Not simply the opposite of TakenBack, so the tests check both and would notice a bullet
    // stuck in between.
    bool Flying(const Bullet* bullet) const {
        return bullet->gameObject()->activeSelf() &&
               bullet->transform()->parent() == world->SpawnedObjectHolder();
    }
    Vector2 PlayerAt() const { return player->transform()->position(); }
    int32_t Score() const { return SaveGameController::Instance()->SaveGameData().Score; }

    WorldController* world = nullptr;
    PlayerController* player = nullptr;
    PoolController* pools = nullptr;
};

} // namespace

TEST_F(BulletTest, ShootSendsTheBulletAlongItsDownAxisAndKeepsWhatItWasGiven) {
    struct Case {
        float rotation;
        Vector2 direction;
    };
    // At zero rotation a bullet flies straight down, and a rotation by r gives the direction (sin
    // r, -cos r). So 90 degrees points right, 180 up, and -45 down and to the left, which at speed
    // 12 is about -8.49 on both axes.
    for (const Case c : {Case{0.0f, {0.0f, -1.0f}}, Case{90.0f, {1.0f, 0.0f}},
                         Case{180.0f, {0.0f, 1.0f}}, Case{-45.0f, {-0.7071f, -0.7071f}}}) {
        SCOPED_TRACE(c.rotation);
        Bullet* bullet = Fire(Spot, c.rotation, 2, 12.0f, Bullet::EnemyTag);
        // No frame has run yet, so the velocity must come from Shoot itself.
        const Vector2 v = bullet->GetComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, c.direction.x * 12.0f, 1e-3f);
        EXPECT_NEAR(v.y, c.direction.y * 12.0f, 1e-3f);
        EXPECT_EQ(bullet->Damage(), 2);
        EXPECT_EQ(bullet->Speed(), 12.0f);
        EXPECT_EQ(bullet->TargetTag(), "Enemy");
        bullet->TakeBack();
        EXPECT_TRUE(TakenBack(bullet));
    }
}

TEST_F(BulletTest, EachKindOfBulletHurtsOnlyItsTargetAndStopsAtShieldAndFloor) {
    struct Case {
        const char* targetTag;
        const char* metTag; // "Player" is the character's body, "Enemy" a bat's hit box
        bool takenBack;
    };
    // The floor stops both kinds of bullet, a shield stops only those aimed at the character, and
    // every other tag but the bullet's own target is flown through.
    const std::vector<Case> cases = {{"Enemy", "Enemy", true},   {"Player", "Player", true},
                                     {"Player", "Shield", true}, {"Enemy", "Floor", true},
                                     {"Player", "Floor", true},  {"Player", "Enemy", false},
                                     {"Enemy", "Player", false}, {"Enemy", "Shield", false},
                                     {"Player", "Death", false}, {"Enemy", "Collect", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.targetTag) + " bullet meets " + c.metTag);
        const std::string met = c.metTag;
        Enemy* bat = nullptr;
        engine::GameObject* thing = nullptr;
        Vector2 at = Spot;
        if (met == "Enemy") {
            bat = PlaceBat(Spot);
        } else if (met == "Player") {
            // The character isn't moved, so the bullet is put where the character is.
            at = PlayerAt();
        } else {
            thing = engine::GameObject::Create("Thing");
            thing->set_tag(met);
            thing->transform()->set_position({Spot.x, Spot.y, 0.0f});
            // Only the floor is a solid collider; the other things are triggers, so a bullet has
            // to react to both sorts of contact.
            thing->AddComponent<engine::BoxCollider2D>()->set_isTrigger(met != "Floor");
        }
        // Health and score are read anew for each case, because earlier cases have already changed
        // them.
        const int32_t hearts = player->CurrentHealth();
        const int32_t score = Score();
        // At speed 0 the bullet stays on top of the thing it meets, so a few frames are sure to
        // bring the contact about.
        Bullet* bullet =
            Fire(at, 0.0f, c.targetTag == std::string("Enemy") ? 2 : 1, 0.0f, c.targetTag);
        Step(3);
        EXPECT_EQ(TakenBack(bullet), c.takenBack);
        EXPECT_EQ(Flying(bullet), !c.takenBack);
        // Meeting the right tag isn't enough: a bullet aimed at the character that touches a bat
        // must leave both the bat and the score alone.
        const bool batHit = met == "Enemy" && c.takenBack;
        const bool playerHit = met == "Player" && c.takenBack;
        if (bat != nullptr) {
            EXPECT_EQ(bat->gameObject()->activeSelf(), !batHit);
            pools->ReturnPooledObject(PoolType::EnemyBat, bat->gameObject());
        }
        // A killed bat is worth 5 points; nothing else here may change the score.
        EXPECT_EQ(Score(), batHit ? score + 5 : score);
        EXPECT_EQ(player->CurrentHealth(), playerHit ? hearts - 1 : hearts);
        if (thing != nullptr) {
            engine::Destroy(thing);
        }
        if (!c.takenBack) {
            // A bullet that flew through is still active at the spot, where it could meet the next
            // case's object.
            bullet->TakeBack();
        }
        StepSeconds(1.1); // past the character's hurt second
    }
}

TEST_F(BulletTest, ABatsBulletFliesThroughABatAndStopsAtTheWall) {
    Enemy* bat = PlaceBat({0.0f, Spot.y});
    // Rotation 90 sends it right at 5 units a second: from -3 it has reached x = 1 after 0.8 s,
    // past the bat at 0. After 1.2 s more it would be at 7, so something must have stopped it at
    // the wall.
    Bullet* bullet = Fire({-3.0f, Spot.y}, 90.0f, 1, 5.0f, Bullet::PlayerTag);
    StepSeconds(0.8); // past the bat
    EXPECT_TRUE(Flying(bullet));
    EXPECT_GT(bullet->transform()->position().x, 0.5f);
    EXPECT_EQ(bat->CurrentHealth(), 1);
    StepSeconds(1.2); // the wall's face is at x = 5
    EXPECT_TRUE(TakenBack(bullet));
}

TEST_F(BulletTest, ASecondBulletInTheSameStepFliesOnPastTheBatTheFirstKilled) {
    Enemy* bat = PlaceBat(Spot);
    const int32_t score = Score();
    // Both bullets lie on the bat without moving, so both touch it in the same step.
    Bullet* first = Fire(Spot, 0.0f, 2, 0.0f, Bullet::EnemyTag);
    Bullet* second = Fire(Spot, 0.0f, 2, 0.0f, Bullet::EnemyTag);
    Step(3);
    EXPECT_FALSE(bat->gameObject()->activeSelf());
    EXPECT_EQ(Score(), score + 5);
    // Which of the two meets the bat first is left open; exactly one must be used up.
    EXPECT_TRUE(TakenBack(first) != TakenBack(second));
}

TEST_F(BulletTest, TheWorldTakesBackAFiredBulletOnceItIsMoreThanTenAboveTheCharacter) {
    // Speed 0 keeps the bullet in place, so its height over the character is exactly what the test
    // sets: 9.5 is within the limit of ten, and 10.5 below is past it.
    Bullet* bullet = Fire({Spot.x, PlayerAt().y + 9.5f}, 180.0f, 2, 0.0f, Bullet::EnemyTag);
    // The clean-up is done as part of asking for a room, so calling that directly is enough and no
    // frame is needed.
    world->RequestRoom();
    EXPECT_TRUE(Flying(bullet));
    bullet->transform()->set_position({Spot.x, PlayerAt().y + 10.5f, 0.0f});
    world->RequestRoom();
    EXPECT_TRUE(TakenBack(bullet));
}
