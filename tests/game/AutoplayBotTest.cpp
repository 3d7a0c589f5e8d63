// The autoplay bot in a run, playing only through the scripted touches: a bat below a hovering
// character is shot, which needs the lifted finger to be seen as up by the character.
#include "game/bot/AutoplayBot.h"
#include "fixtures/PlayerRunScene.h"
#include "game/player/Enemy.h"
#include "game/presentation/PoolController.h"

namespace {

using AutoplayBotTest = PlayerRunFixture;

TEST_F(AutoplayBotTest, ShootsABatBelowTheCharacterAndKillsIt) {
    ShowRun();
    AutoplayBot bot;
    for (int i = 0; i < 120 && world->GameState() != GameStateType::GamePlaying; ++i) {
        bot.BeforeFrame();
        Step();
    }
    ASSERT_EQ(world->GameState(), GameStateType::GamePlaying);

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

} // namespace
