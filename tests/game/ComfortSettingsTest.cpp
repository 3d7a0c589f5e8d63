// The comfort preferences in play, each against its default: relative steering, the screen
// shake on a hit (riding on the camera's fall), the shield's flash strength and the bright shaft.
#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "fixtures/PlayerRunScene.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/save/Preferences.h"

#include <cmath>

namespace {

// Plays short runs with a comfort preference at its two settings and measures the effect on the
// player, the camera or a sprite's alpha. Preferences are shared by the whole program, so TearDown
// resets them before the scene goes, and a value set in one run cannot reach the next. Tests that
// need a fresh scene for each setting call SetUp and TearDown in their loop, and set the
// preference before StartHolding begins the run.
class ComfortSettingsTest : public PlayerRunFixture {
protected:
    void TearDown() override {
        Preferences::Reset();
        PlayerRunFixture::TearDown();
    }
    static float CameraX() { return engine::Camera::main()->transform()->position().x; }
    // A child's sprite, found whether or not it is shown.
    static engine::SpriteRenderer* Sprite(const char* root, const char* child) {
        return engine::ObjectStore::Find(root)
            ->transform()
            ->Find(child)
            ->gameObject()
            ->GetComponent<engine::SpriteRenderer>();
    }
};

TEST_F(ComfortSettingsTest, RelativeSteeringFollowsTheFingersMovementFromWhereItTouches) {
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative" : "toward the finger");
        SetUp();
        Preferences::Current().RelativeSteering = relative;
        StartHolding();
        Release();
        Step();
        engine::Transform* t = player->transform();
        // Starting from x = 0 makes the expected positions below plain numbers.
        t->set_position({0.0f, 0.0f, 0.0f});
        HoldAt(3.0f); // touches 3 units to the right
        StepSeconds(1.0);
        // Touching down only sets the reference point for relative steering, so the player stays
        // at 0; otherwise the player heads for the finger at 3.
        EXPECT_NEAR(t->position().x, relative ? 0.0f : 3.0f, 0.3f);
        HoldAt(4.0f); // then moves 1 unit further right
        StepSeconds(1.0);
        // The finger went from 3 to 4, so relative steering moves the player by that difference,
        // to 1, while the other mode ends under the finger at 4.
        EXPECT_NEAR(t->position().x, relative ? 1.0f : 4.0f, 0.3f);
        TearDown();
    }
    // GoogleTest calls TearDown once more after the body, so a scene is set up again for it to
    // take down.
    SetUp();
}

TEST_F(ComfortSettingsTest, ScreenShakeOnAHitRidesOnTheFallAndIsOffByDefault) {
    for (bool shake : {false, true}) {
        SCOPED_TRACE(shake ? "shake" : "default");
        SetUp();
        Preferences::Current().ScreenShake = shake;
        StartHolding();
        // The camera's height above the player, taken before the hit, is the measure of whether
        // the camera keeps up with the fall while it shakes.
        auto followGap = [this] {
            return engine::Camera::main()->transform()->position().y -
                   player->transform()->position().y;
        };
        const float gap = followGap();
        player->TakeDamage(1);
        float widest = 0.0f;
        for (int i = 0; i < 10; ++i) {
            Step();
            // The largest sideways offset is kept, since a single frame of the shake may fall near
            // the centre.
            widest = std::max(widest, std::abs(CameraX()));
            // Still following the fall (a frame of it at most), not left where the hit was.
            EXPECT_NEAR(followGap(), gap, GameController::HitShakeStrength + 0.25f);
        }
        if (shake) {
            EXPECT_GT(widest, 0.02f);
            // The small margin allows for float rounding at the full strength.
            EXPECT_LE(widest, GameController::HitShakeStrength + 1e-4f);
        } else {
            EXPECT_EQ(widest, 0.0f);
        }
        StepSeconds(0.5);
        // The comparison is exact: the shake must end by putting x back to 0, not merely near it.
        EXPECT_EQ(CameraX(), 0.0f) << "back on the shaft's centre";
        TearDown();
    }
    SetUp();
}

TEST_F(ComfortSettingsTest, FlashStrengthScalesTheShieldsFlash) {
    // The alpha from the scene's layout is read before a run can change it, and serves as the base
    // that the strength multiplies.
    const float layout = Sprite("Player", "Shield")->color().a;
    for (float strength : {PreferencesData::FullFlashStrength, 0.25f}) {
        SCOPED_TRACE(strength);
        Preferences::Current().FlashStrength = strength;
        StartHolding();
        Release();
        Step();
        // Letting go is what raises the shield, and the flash is measured only while it is active.
        ASSERT_EQ(player->ShieldState(), WeaponState::Active);
        EXPECT_FLOAT_EQ(Sprite("Player", "Shield")->color().a, layout * strength);
        // Both strengths are tried in the same scene, so time passes here before the next pass
        // holds and releases again.
        StepSeconds(1.5);
    }
}

TEST_F(ComfortSettingsTest, BrightShaftKeepsAMinimumOfLightDeepDown) {
    for (bool bright : {false, true}) {
        SCOPED_TRACE(bright ? "bright" : "default");
        SetUp();
        Preferences::Current().BrightShaft = bright;
        StartHolding();
        HoverFor(0.1, -290.0f);
        const float darkness = Sprite("Main Camera", "DarknessOverlay")->color().a;
        // By default the overlay's alpha grows with depth, 290 / 350 or about 0.83 here; the
        // bright shaft holds it at its maximum instead.
        EXPECT_NEAR(darkness, bright ? WorldController::BrightShaftMaxDarkness : 290.0f / 350.0f,
                    0.01f);
        TearDown();
    }
    SetUp();
}

} // namespace
