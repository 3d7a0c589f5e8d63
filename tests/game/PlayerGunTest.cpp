// The character's gun with the starting record (4 shots, one a second, 2 s reload, Single),
// the reload lost on release, recoil on a ledge and in the air, the shield, the hurt window
// and the third hit.
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "fixtures/PlayerRunScene.h"

#include <vector>

namespace {

using PlayerGunTest = PlayerRunFixture;

engine::Color BarColor() {
    return engine::ObjectStore::Find("Bar")->GetComponent<engine::SpriteRenderer>()->color();
}

TEST_F(PlayerGunTest, StartRecordFiresOnceASecondWhileReleasedThenRecharges) {
    StartHolding();
    ASSERT_EQ(player->CurrentGun().ClipSize, 4);
    HoverFor(0.5);
    Release();
    std::vector<double> shotTimes;
    int32_t shots = player->ShotsRemaining();
    while (shotTimes.size() < 4 && engine::Time::timeAsDouble() < 10.0) {
        HoverFor(1.0 / 60.0);
        if (player->ShotsRemaining() < shots) {
            shots = player->ShotsRemaining();
            shotTimes.push_back(engine::Time::timeAsDouble());
        }
    }
    ASSERT_EQ(shotTimes.size(), 4u);
    for (size_t i = 1; i < shotTimes.size(); ++i) {
        EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 1.0, 1.5 / 60.0) << "shot " << i;
    }
    EXPECT_EQ(player->GunState(), WeaponState::Active);
    HoverFor(1.0 / 60.0);
    EXPECT_EQ(player->GunState(), WeaponState::Recharging);
    EXPECT_EQ(BarColor(), PlayerController::ReloadBarEmptyColor);
}

TEST_F(PlayerGunTest, EmptyGunReloadsOneShotPerReloadTimeFasterOnGround) {
    struct Case {
        const char* name;
        bool onGround;
        double secondsPerShot;
    };
    const Case cases[] = {{"in the air", false, 2.0}, {"on a ledge", true, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartHolding();
        Release();
        HoverFor(3.1); // four shots
        HoverFor(1.0 / 60.0);
        ASSERT_EQ(player->GunState(), WeaponState::Recharging);
        HoldAt(0.0f); // held, so the refilled gun does not fire at once
        if (c.onGround) {
            for (int i = 0; i < 300 && !player->OnGround(); ++i) {
                Step();
            }
            ASSERT_TRUE(player->OnGround());
        }
        std::vector<double> gains;
        int32_t shots = player->ShotsRemaining();
        while (player->GunState() == WeaponState::Recharging &&
               engine::Time::timeAsDouble() < 20.0) {
            if (c.onGround) {
                Step();
            } else {
                HoverFor(1.0 / 60.0);
            }
            if (player->ShotsRemaining() != shots) {
                shots = player->ShotsRemaining();
                gains.push_back(engine::Time::timeAsDouble());
            }
        }
        ASSERT_GE(gains.size(), 2u);
        EXPECT_NEAR(gains.back() - gains[gains.size() - 2], c.secondsPerShot, 1.5 / 60.0);
        EXPECT_EQ(player->GunState(), WeaponState::Ready) << "Ready with the last shot back";
        EXPECT_EQ(player->ShotsRemaining(), 4);
        EXPECT_EQ(BarColor(), engine::Color::white()) << "the Reload branch";
        TearDown();
    }
    SetUp();
}

TEST_F(PlayerGunTest, ReleasingLosesTheHeldReload) {
    StartHolding();
    HoverFor(1.1);
    Release();
    HoverFor(1.0 / 60.0);
    ASSERT_EQ(player->ShotsRemaining(), 3);
    HoldAt(0.0f);
    HoverFor(0.8); // reload 0.8 s of 2, shot timer not yet due
    Release();
    HoverFor(1.0 / 60.0);
    ASSERT_EQ(player->ShotsRemaining(), 3) << "no shot: the shot timer was not due";
    HoldAt(0.0f);
    HoverFor(1.5); // would pass 2 s had the first 0.8 s been kept
    EXPECT_EQ(player->ShotsRemaining(), 3);
    EXPECT_EQ(player->GunState(), WeaponState::Active);
}

TEST_F(PlayerGunTest, RecoilIsAtLeastAHopOfTenOnALedgeAndTheGunsKickInTheAir) {
    struct Case {
        const char* name;
        bool onLedge;
        float velocity;
    };
    // Start record: KnockbackPerShot 3 x 2.
    const Case cases[] = {{"on a ledge", true, 10.0f}, {"falling", false, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartHolding();
        if (c.onLedge) {
            for (int i = 0; i < 300 && !player->OnGround(); ++i) {
                Step();
            }
            Step(60);
            ASSERT_TRUE(player->OnGround());
        } else {
            HoverFor(1.1);
            ASSERT_LT(body->velocity().y, 0.0f);
        }
        Release();
        Step();
        ASSERT_EQ(player->ShotsRemaining(), 3);
        EXPECT_FLOAT_EQ(body->velocity().y, c.velocity);
        EXPECT_FALSE(player->Grounded());
        TearDown();
    }
    SetUp();
}

TEST_F(PlayerGunTest, HitsCostAHeartExceptUnderTheShieldOrWithinASecondOfTheLast) {
    StartHolding();
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 2);
    EXPECT_TRUE(player->Hurt());
    HoverFor(0.9);
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 2) << "inside the hurt second";
    HoverFor(0.2);
    EXPECT_FALSE(player->Hurt());
    Release();
    HoverFor(1.0 / 60.0);
    ASSERT_EQ(player->ShieldState(), WeaponState::Active);
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 2) << "under the shield";
    HoverFor(0.7);
    EXPECT_EQ(player->ShieldState(), WeaponState::Recharging);
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 1);
    EXPECT_EQ(world->GameState(), GameStateType::GamePlaying);
    HoverFor(1.1);
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 0);
    EXPECT_EQ(world->GameState(), GameStateType::GameOverAnimation) << "the third hit ends it";
}

} // namespace
