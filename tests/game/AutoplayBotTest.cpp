// The autoplay bot in a run, playing only through the scripted touches: a bat below a hovering
// character is shot, which needs the lifted finger to be seen as up by the character, and a
// character left standing on the corner of a ledge gets off it.
#include "game/bot/AutoplayBot.h"
#include "engine/physics/BoxCollider2D.h"
#include "fixtures/PlayerRunScene.h"
#include "game/player/Enemy.h"
#include "game/presentation/PoolController.h"

namespace {

class AutoplayBotTest : public PlayerRunFixture {
protected:
    // The bot taps to start and plays until the run is under way.
    void StartRun(AutoplayBot& bot) {
        ShowRun();
        for (int i = 0; i < 120 && world->GameState() != GameStateType::GamePlaying; ++i) {
            bot.BeforeFrame();
            Step();
        }
        ASSERT_EQ(world->GameState(), GameStateType::GamePlaying);
    }
};

TEST_F(AutoplayBotTest, ShootsABatBelowTheCharacterAndKillsIt) {
    AutoplayBot bot;
    StartRun(bot);

    // Below the start ledge, out of the bat's detection area, where the bot sees it in the
    // world's holder.
    constexpr engine::Vector3 Hover{0.0f, -10.0f, 0.0f};
    engine::GameObject* object =
        PoolController::Instance()->GetPooledObject(PoolController::PoolType::EnemyBat);
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->transform()->SetParent(world->SpawnedObjectHolder());
    object->transform()->set_position({Hover.x, Hover.y - 5.5f, 0.0f});
    Enemy* bat = object->GetComponent<Enemy>();
    bat->Setup(Enemy::EnemyType::Chaser);
    ASSERT_EQ(bat->CurrentHealth(), 1);

    const int32_t clip = player->ShotsRemaining();
    for (int frame = 0; frame < 240 && bat->CurrentHealth() > 0; ++frame) {
        player->transform()->set_position(Hover);
        bot.BeforeFrame();
        Step();
    }
    EXPECT_LT(player->ShotsRemaining(), clip);
    EXPECT_EQ(bat->CurrentHealth(), 0);
    EXPECT_FALSE(object->activeSelf());
}

// The open column beside the ledge lies closer than the steering dead zone, so the character
// stood still just short of it, on the corner, for ever. The parameter is the character's x,
// its body over a corner of the ledge by a hair.
class AutoplayBotOnALedgeCorner : public AutoplayBotTest,
                                  public ::testing::WithParamInterface<float> {};

TEST_P(AutoplayBotOnALedgeCorner, StepsOffTheLedgeWithinTenSeconds) {
    constexpr float LedgeTop = -19.5f;
    constexpr int MaxFrames = 600;
    AutoplayBot bot;
    StartRun(bot);
    // Only the test's ledge in the shaft, from x -1.5 to 0.5, where the bot sees it.
    for (engine::Transform* room :
         engine::ObjectStore::Find("Shaft")->transform()->Find("Rooms")->children()) {
        room->gameObject()->SetActive(false);
    }
    engine::ObjectStore::Find("Ledge")->SetActive(false);
    engine::GameObject* ledge = engine::GameObject::Create("TestLedge");
    ledge->set_tag("Floor");
    ledge->transform()->SetParent(world->SpawnedObjectHolder());
    ledge->transform()->set_position({-0.5f, LedgeTop - 0.5f, 0.0f});
    ledge->AddComponent<engine::BoxCollider2D>()->set_size({2.0f, 1.0f});
    player->transform()->set_position({GetParam(), LedgeTop + 0.37f, 0.0f});
    body->set_velocity({0.0f, 0.0f});
    for (int frame = 0; frame < 30; ++frame) {
        bot.BeforeFrame();
        Step();
    }
    ASSERT_TRUE(player->OnGround());
    ASSERT_GT(player->transform()->position().y, LedgeTop);

    int frames = 0;
    while (frames < MaxFrames && player->transform()->position().y > LedgeTop - 1.0f) {
        bot.BeforeFrame();
        Step();
        ++frames;
    }
    EXPECT_LT(frames, MaxFrames) << "still on the ledge at x " << player->transform()->position().x;
}

INSTANTIATE_TEST_SUITE_P(LeftAndRight, AutoplayBotOnALedgeCorner, ::testing::Values(-1.76f, 0.76f));

} // namespace
