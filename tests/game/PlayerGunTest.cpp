// The character's gun with the starting record (4 shots, one a second, 2 s reload, Single),
// a burst gun, the reload lost on release, recoil on a ledge and in the air, the clean-up of
// bullets left far below (behind one back from a hit too), the shield, the hurt window and the
// third hit.
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fixtures/PlayerRunScene.h"
#include "game/core/AssetController.h"
#include "game/player/Bullet.h"

#include <algorithm>
#include <vector>

namespace {

using PlayerGunTest = PlayerRunFixture;

// Looks the object up on every call instead of keeping a pointer, because the tests below tear the
// scene down and build it again between cases. A scene with an object named Bar must be loaded.
engine::Color BarColor() {
    return engine::ObjectStore::Find("Bar")->GetComponent<engine::SpriteRenderer>()->color();
}

// The character's bullets in flight, in the world's holder.
std::vector<Bullet*> FlyingBullets() {
    std::vector<Bullet*> flying;
    const engine::Transform* holder = WorldController::Instance()->SpawnedObjectHolder();
    for (const engine::Transform* child : holder->children()) {
        Bullet* bullet = child->gameObject()->GetComponent<Bullet>();
        // The holder can also contain children without a Bullet, bullets switched off while they
        // wait for reuse, and bullets aimed at another tag. All three are left out, so the size of
        // the result is the number of player bullets live at this moment.
        if (bullet != nullptr && child->gameObject()->activeSelf() &&
            bullet->TargetTag() == Bullet::EnemyTag) {
            flying.push_back(bullet);
        }
    }
    return flying;
}

// Puts a test-made record in place of the equipped gun; the next run start loads it.
void EquipTestGun(const ShopItemData& gun) {
    SaveGameController* save = SaveGameController::Instance();
    // The accessor returns a const reference, so the cast lets the test write into the same table
    // the game reads. Call this before StartHolding: a run that is already going has loaded its
    // gun.
    auto& table = const_cast<ShopItemAsset&>(AssetController::Instance()->ShopItemAsset());
    table.ShopItemDictionary[save->SaveGameData().CurrentEquippedShopItem] = gun;
}

// Shots are detected by watching the clip count drop after each frame, so each time is known to
// the nearest frame. This is why the gap of one second is allowed 1.5 frames (0.025 s) either way.
TEST_F(PlayerGunTest, StartRecordFiresOnceASecondWhileReleasedThenRecharges) {
    StartHolding();
    ASSERT_EQ(player->CurrentGun().ClipSize, 4);
    HoverFor(0.5);
    Release();
    std::vector<double> shotTimes;
    int32_t shots = player->ShotsRemaining();
    // The clock limit ends the loop if the gun stops firing, and the size check after it then
    // reports the failure.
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
    // The frame that fires the fourth shot still ends in Active. The empty clip turns into
    // Recharging one frame later, so this extra frame is needed before the state and the bar are
    // checked.
    HoverFor(1.0 / 60.0);
    EXPECT_EQ(player->GunState(), WeaponState::Recharging);
    EXPECT_EQ(BarColor(), PlayerGun::ReloadBarEmptyColor);
}

// The same empty gun is refilled twice, once hovering and once standing. The air case expects the
// plain 2 s per shot and the ledge case 0.4 s, which is five times faster.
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
        // With shots a second apart the fourth comes about 3 s after the release, so 3.1 s empties
        // the clip and the next frame starts the recharge.
        HoverFor(3.1); // four shots
        HoverFor(1.0 / 60.0);
        ASSERT_EQ(player->GunState(), WeaponState::Recharging);
        HoldAt(0.0f); // held, so the refilled gun does not fire at once
        if (c.onGround) {
            // Plain steps let the character come down on a ledge. 300 steps of a sixtieth give it
            // 5 s, and the assertion below catches a landing that did not happen.
            for (int i = 0; i < 300 && !player->OnGround(); ++i) {
                Step();
            }
            ASSERT_TRUE(player->OnGround());
        }
        std::vector<double> gains;
        // Read after the landing, because a shot may already have come back during the fall.
        // Counting starts from whatever the clip holds now.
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
        // Just the last gap is compared. The reload behind the first gain may have begun in the
        // air at the slower rate, while the last one ran wholly under the conditions of the case.
        EXPECT_NEAR(gains.back() - gains[gains.size() - 2], c.secondsPerShot, 1.5 / 60.0);
        EXPECT_EQ(player->GunState(), WeaponState::Ready) << "Ready with the last shot back";
        EXPECT_EQ(player->ShotsRemaining(), 4);
        EXPECT_EQ(BarColor(), engine::Color::white()) << "the Reload branch";
        TearDown();
    }
    // googletest calls TearDown after the body, and the last case has already done its own. This
    // gives that final call a fixture to take down.
    SetUp();
}

// Reloading an empty gun and topping up a held one must both use the multiplier set on the scene's
// PlayerController, so both cases expect the same time per shot.
TEST_F(PlayerGunTest, EmptyAndHeldReloadsOnALedgeBothRunAtTheScenesGroundedMultiplier) {
    struct Case {
        const char* name;
        double releasedSeconds; // firing before the pointer is held again
    };
    // Four shots empty the start gun; two leave it Active with two shots, reloading held.
    const Case cases[] = {{"empty", 3.1}, {"held", 1.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's scene is already up when the body starts, and it must go before a changed
        // one is loaded. The scene of the last case stays up for googletest's own TearDown.
        TearDown();
        nlohmann::json scene = PlayerRunScene::Scene();
        for (nlohmann::json& object : scene["objects"]) {
            if (object.value("name", "") != "Player") {
                continue;
            }
            for (nlohmann::json& component : object["components"]) {
                if (component["type"] == "PlayerController") {
                    // 10 differs from the fivefold speed seen in the test above, so the result
                    // shows that the value is read from the scene. It has to be changed before
                    // SetUpScene builds the objects.
                    component["_groundedReloadMultiplier"] = 10;
                }
            }
        }
        SetUpScene(scene);
        StartHolding();
        Release();
        HoverFor(c.releasedSeconds);
        HoverFor(1.0 / 60.0);
        HoldAt(0.0f);
        for (int i = 0; i < 300 && !player->OnGround(); ++i) {
            Step();
        }
        ASSERT_TRUE(player->OnGround());
        std::vector<double> gains;
        int32_t shots = player->ShotsRemaining();
        // Waits for Ready and not for the end of Recharging, because the held case is Active
        // throughout its reload and would otherwise leave the loop at once.
        while (player->GunState() != WeaponState::Ready && engine::Time::timeAsDouble() < 20.0) {
            Step();
            // A single step off the ledge would run at the slower air rate and spoil the measured
            // gap.
            ASSERT_TRUE(player->OnGround());
            if (player->ShotsRemaining() != shots) {
                shots = player->ShotsRemaining();
                gains.push_back(engine::Time::timeAsDouble());
            }
        }
        // The held case is short of just two shots, so both have to come back after the landing
        // for there to be a gap to measure.
        ASSERT_GE(gains.size(), 2u);
        // 2 s divided by the multiplier of 10 is 0.2 s per shot.
        EXPECT_NEAR(gains.back() - gains[gains.size() - 2], 2.0 / 10.0, 1.5 / 60.0);
        EXPECT_EQ(player->ShotsRemaining(), 4);
    }
}

// The two holds are chosen so that they differ only in carried progress: 0.8 + 1.5 = 2.3 s would
// pass the 2 s reload, while 1.5 s alone does not. An unchanged count therefore proves that the
// release set the reload back to zero.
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
    // One shot is missing but the clip is not empty, so the gun is neither Ready nor Recharging.
    EXPECT_EQ(player->GunState(), WeaponState::Active);
}

// On a ledge the upward speed is the larger of 10 and the gun's kick, so a kick of 6 gives 10. In
// the air the kick counts as it is and gives 6.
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
            // The body must already be falling here. Ending at exactly 6 then shows that the kick
            // replaces the fall speed, since adding to it would give less.
            ASSERT_LT(body->velocity().y, 0.0f);
        }
        Release();
        // One step only: the shot goes off in it, and a further step would let gravity change the
        // speed before it is compared.
        Step();
        ASSERT_EQ(player->ShotsRemaining(), 3);
        EXPECT_FLOAT_EQ(body->velocity().y, c.velocity);
        // The hop clears the grounded flag in the same step as the shot, in the ledge case too.
        EXPECT_FALSE(player->Grounded());
        TearDown();
    }
    SetUp();
}

// The character starts with three hearts. The waits between hits decide which rule is tested: the
// hurt second, then the shield, then neither.
TEST_F(PlayerGunTest, HitsCostAHeartExceptUnderTheShieldOrWithinASecondOfTheLast) {
    StartHolding();
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 2);
    EXPECT_TRUE(player->Hurt());
    HoverFor(0.9);
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 2) << "inside the hurt second";
    // 0.9 + 0.2 = 1.1 s since the hit that counted. Hurt being over shows that the ignored hit at
    // 0.9 s did not start the second again.
    HoverFor(0.2);
    EXPECT_FALSE(player->Hurt());
    // Releasing is what raises the shield, so it is up one frame later.
    Release();
    HoverFor(1.0 / 60.0);
    ASSERT_EQ(player->ShieldState(), WeaponState::Active);
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 2) << "under the shield";
    HoverFor(0.7);
    EXPECT_EQ(player->ShieldState(), WeaponState::Recharging);
    // This hit comes 0.7 s after the one the shield stopped and still costs a heart, so a stopped
    // hit opens no hurt window.
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 1);
    EXPECT_EQ(world->GameState(), GameStateType::GamePlaying);
    // Lets the hurt second of the previous hit run out, otherwise the last heart would be kept.
    HoverFor(1.1);
    player->TakeDamage(1);
    EXPECT_EQ(player->CurrentHealth(), 0);
    EXPECT_EQ(world->GameState(), GameStateType::GameOverAnimation) << "the third hit ends it";
}

// BurstSize counts the bullets after the first, so 2 gives three bullets from one shot. Pressing
// again after the first one drops the two still to come.
TEST_F(PlayerGunTest, BurstGunFiresItsExtraBulletsApartOnOneShotUntilPressed) {
    struct Case {
        const char* name;
        bool pressAfterFirst;
        size_t bullets;
    };
    for (const Case c : {Case{"released", false, 3}, Case{"pressed after the first", true, 1}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Works on a copy of the equipped record, so clip size and shot interval stay as they were
        // and only the burst values change.
        ShopItemData gun =
            *AssetController::Instance()->ShopItemAsset().Find(Record().CurrentEquippedShopItem);
        gun.BurstSize = 2;
        gun.TimeBetweenBursts = 0.1f;
        EquipTestGun(gun);
        StartHolding();
        HoverFor(0.5);
        Release();
        // A bullet counts once, in the frame it appears (pooled bullets come back for reuse).
        std::vector<double> fired;
        std::vector<Bullet*> before;
        // 0.6 s is long enough for the burst, which ends about 0.2 s after its first bullet, and
        // shorter than the second until the next shot, which would add bullets of its own.
        const double end = engine::Time::timeAsDouble() + 0.6;
        while (engine::Time::timeAsDouble() < end) {
            HoverFor(1.0 / 60.0);
            const std::vector<Bullet*> now = FlyingBullets();
            for (Bullet* b : now) {
                if (std::find(before.begin(), before.end(), b) == before.end()) {
                    fired.push_back(engine::Time::timeAsDouble());
                }
            }
            // Compares with the previous frame and not with every bullet seen so far, so a pooled
            // bullet that is fired again counts as new.
            before = now;
            if (c.pressAfterFirst && fired.size() == 1) {
                HoldAt(0.0f);
            }
        }
        ASSERT_EQ(fired.size(), c.bullets);
        if (c.bullets == 3) {
            EXPECT_NEAR(fired[1] - fired[0], 0.1, 1.5 / 60.0);
            // The second gap is measured over two waits, each of which can end a frame late, so it
            // gets one more frame of tolerance.
            EXPECT_NEAR(fired[2] - fired[0], 0.2, 2.5 / 60.0);
        }
        EXPECT_EQ(player->ShotsRemaining(), 3) << "one shot of the clip";
        EXPECT_EQ(player->GunState(), WeaponState::Active);
        TearDown();
    }
    SetUp();
}

// Tests 0.1 on either side of the limit of 15. The bullet is placed by hand, and its y is the
// distance below the character only while the character hovers at height 0.
TEST_F(PlayerGunTest, ABulletMoreThanFifteenBelowTheCharacterIsTakenBack) {
    StartHolding();
    HoverFor(0.5);
    Release();
    HoverFor(1.0 / 60.0);
    const std::vector<Bullet*> flying = FlyingBullets();
    ASSERT_EQ(flying.size(), 1u);
    Bullet* bullet = flying[0];
    // Out of reach of anything it could hit, so only the distance can take it back.
    bullet->GetComponent<engine::Collider2D>()->set_enabled(false);
    // Holding stops further shots while the one bullet is being moved about.
    HoldAt(0.0f);
    struct Case {
        float below;
        bool kept;
    };
    // The kept case has to come first, because the second one switches the bullet off.
    for (const Case c : {Case{14.9f, true}, Case{15.1f, false}}) {
        SCOPED_TRACE(c.below);
        // Left moving, the bullet would cross the 0.1 margin within one frame at anything above 6
        // units a second.
        bullet->GetComponent<engine::Rigidbody2D>()->set_velocity({0.0f, 0.0f});
        bullet->transform()->set_position({-3.0f, -c.below, 0.0f});
        HoverFor(1.0 / 60.0);
        EXPECT_EQ(bullet->gameObject()->activeSelf(), c.kept);
    }
}

// A bullet that hit something goes back to the pool at once; it must not hold up the
// clean-up of the bullets fired after it.
TEST_F(PlayerGunTest, ABulletBackFromAHitDoesNotHoldUpTheCleanUpOfLaterOnes) {
    StartHolding();
    HoverFor(0.5);
    Release();
    HoverFor(1.0 / 60.0);
    std::vector<Bullet*> flying = FlyingBullets();
    ASSERT_EQ(flying.size(), 1u);
    flying[0]->TakeBack(); // as a hit does
    const double until = engine::Time::timeAsDouble() + 2.0;
    // The comma expression fetches the list again before each test, so the loop ends in the frame
    // the next bullet appears. Two seconds is ample for a gun that fires once a second.
    while (flying = FlyingBullets(), flying.empty() && engine::Time::timeAsDouble() < until) {
        HoverFor(1.0 / 60.0);
    }
    ASSERT_EQ(flying.size(), 1u) << "the next shot";
    // This may be the same object as the one taken back above, since pooled bullets are reused.
    Bullet* later = flying[0];
    later->GetComponent<engine::Collider2D>()->set_enabled(false);
    later->GetComponent<engine::Rigidbody2D>()->set_velocity({0.0f, 0.0f});
    // Measured from the character's real height, so the bullet is 20 below it, clearly past the
    // limit of 15, wherever the character hovers.
    const float characterY = player->transform()->position().y;
    later->transform()->set_position({-3.0f, characterY - 20.0f, 0.0f});
    HoverFor(1.0 / 60.0);
    EXPECT_FALSE(later->gameObject()->activeSelf());
}

} // namespace

namespace {

// The equipped gun of the shipped table decides the run: a burst gun fires its burst on one
// shot, a clip gun gets its whole clip back after one reload.
TEST_F(PlayerGunTest, TheRunFiresWithTheEquippedShippedGun) {
    // Set before StartHolding, because the gun is loaded when the run starts.
    Record().CurrentEquippedShopItem = UIShop::ShopItemType::ShopItem3;
    const ShopItemData burst =
        *AssetController::Instance()->ShopItemAsset().Find(UIShop::ShopItemType::ShopItem3);
    // Guards the test's premise: with no extra bullets in the shipped record, the count below
    // would say nothing about bursts.
    ASSERT_GT(burst.BurstSize, 0);
    StartHolding();
    EXPECT_EQ(player->CurrentGun().Title, burst.Title);
    HoverFor(0.5);
    Release();
    size_t fired = 0;
    std::vector<Bullet*> before;
    // 30 frames are half a second. The exact count at the end requires the whole burst to fall
    // inside it and no second shot to join in.
    for (int frame = 0; frame < 30; ++frame) {
        HoverFor(1.0 / 60.0);
        for (Bullet* b : FlyingBullets()) {
            fired += std::find(before.begin(), before.end(), b) == before.end() ? 1 : 0;
        }
        before = FlyingBullets();
    }
    EXPECT_EQ(fired, static_cast<size_t>(1 + burst.BurstSize));
    EXPECT_EQ(player->ShotsRemaining(), burst.ClipSize - 1);
    TearDown();

    // The second gun needs a new run, so the fixture is rebuilt halfway. This one is left for
    // googletest to take down.
    SetUp();
    Record().CurrentEquippedShopItem = UIShop::ShopItemType::ShopItem2;
    const ShopItemData clip =
        *AssetController::Instance()->ShopItemAsset().Find(UIShop::ShopItemType::ShopItem2);
    ASSERT_EQ(clip.GunReloadType, ShopItemData::ReloadType::Clip);
    StartHolding();
    Release();
    while (player->GunState() != WeaponState::Recharging && engine::Time::timeAsDouble() < 10.0) {
        HoverFor(1.0 / 60.0);
    }
    ASSERT_EQ(player->ShotsRemaining(), 0);
    // The reload is timed from the frame in which Recharging was first seen. The finger stays up
    // from here on, as an empty gun refills without being held.
    const double emptyAt = engine::Time::timeAsDouble();
    while (player->GunState() == WeaponState::Recharging &&
           engine::Time::timeAsDouble() < emptyAt + clip.ReloadTime + 0.5) {
        HoverFor(1.0 / 60.0);
    }
    // Both ends are seen at frame steps, hence a tolerance of 2.5 frames, about 0.04 s.
    EXPECT_NEAR(engine::Time::timeAsDouble() - emptyAt, clip.ReloadTime, 2.5 / 60.0);
    // The released finger fires again in the frame the clip comes back.
    EXPECT_EQ(player->ShotsRemaining(), clip.ClipSize - 1) << "the whole clip at once";
}

} // namespace
