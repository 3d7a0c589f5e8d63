// Particle effects: bursts and rate, the particle cap, lifetimes, stop versus clear, the time
// scale, world-space motion, child effects and repeatable rolls.
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "fixtures/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector2;

// Plays particle effects over simulated frames and checks how many particles live, where they are
// and how they move. MakeEffect returns an idle effect without random lifetime or speed, and each
// test changes the settings it cares about. That has to happen before Play, because the burst
// comes out inside that call; Step or StepSeconds then moves time on, and the test reads the
// particles back. The time scale is state shared by the whole engine, so it is put back after each
// test.
class ParticleSystemTest : public EngineFixture {
protected:
    // Restoring the scale here and not only in the test that sets it to 0 matters because a failed
    // ASSERT there returns early, and the tests after it would run with time frozen.
    void TearDown() override {
        engine::Time::set_timeScale(1);
        EngineFixture::TearDown();
    }

    // Made the way a pool makes its copies: inactive, play-at-creation off, then activated,
    // so it idles until played. A one-shot burst of 10 still particles living 1 s.
    static ParticleSystem* MakeEffect(GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("Effect");
        if (parent != nullptr) {
            go->transform()->SetParent(parent->transform());
        }
        // Switched off before the component is added: play at creation is on by default, so on an
        // active object the burst would come out within AddComponent, before it could be turned
        // off.
        go->SetActive(false);
        auto* effect = go->AddComponent<ParticleSystem>();
        effect->set_playOnAwake(false);
        effect->set_burstCount(10);
        // Equal ends of a range leave nothing to roll, which makes the counts and times in the
        // tests exact.
        effect->set_startLifetime({1, 1});
        effect->set_startSpeed({0, 0});
        go->SetActive(true);
        return effect;
    }
};

} // namespace

TEST_F(ParticleSystemTest, BurstComesOutAtPlayUpToTheReservedMaximum) {
    auto* onAwake = GameObject::Create("Default")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(onAwake->isPlaying());
    EXPECT_EQ(onAwake->particleCount(), onAwake->burstCount());

    ParticleSystem* effect = MakeEffect();
    EXPECT_FALSE(effect->isPlaying());
    effect->set_maxParticles(20);
    effect->set_burstCount(30);
    // Taken after set_maxParticles, which may reserve new storage. From here on the particles must
    // stay at this address.
    const auto* storage = effect->particles().data();
    EXPECT_GE(effect->particles().capacity(), 20u);
    effect->Play();
    EXPECT_TRUE(effect->isPlaying());
    // The burst asks for 30 and the maximum is 20, so 20 come out. The Emit below finds the effect
    // full and adds none.
    EXPECT_EQ(effect->particleCount(), 20);
    effect->Emit(5);
    effect->Play(); // already emitting: no second burst
    EXPECT_EQ(effect->particleCount(), 20);
    Step(10);
    EXPECT_EQ(effect->particles().data(), storage) << "the particles were moved to new storage";
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirRolledLifetime) {
    ParticleSystem* effect = MakeEffect();
    effect->set_duration(0.2f);
    effect->set_startLifetime({0.5f, 1.0f});
    effect->Play();
    for (const auto& p : effect->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    // 0.45 s is past the duration of 0.2 s but short of the shortest possible lifetime of 0.5 s,
    // so all ten particles still live.
    StepSeconds(0.45);
    EXPECT_EQ(effect->particleCount(), 10);
    EXPECT_FALSE(effect->isEmitting()) << "a one-shot effect emits for its duration only";
    EXPECT_TRUE(effect->isPlaying()) << "it plays on while particles live";
    // This brings the total to 1.05 s, past the longest possible lifetime of 1 s.
    StepSeconds(0.6);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishWhileClearRemovesThemAtOnce) {
    ParticleSystem* effect = MakeEffect();
    effect->set_looping(true);
    effect->set_burstCount(0);
    effect->set_emissionRate(20);
    effect->Play();
    StepSeconds(0.5);
    // 20 per second for 0.5 s gives 10, with one to spare for where the frames fall. None has died
    // yet, as each lives 1 s.
    EXPECT_NEAR(effect->particleCount(), 10, 1);

    effect->Clear();
    EXPECT_EQ(effect->particleCount(), 0);
    StepSeconds(0.5);
    EXPECT_NEAR(effect->particleCount(), 10, 1) << "clearing does not stop the emission";

    int before = effect->particleCount();
    effect->Stop();
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_EQ(effect->particleCount(), before);
    Step();
    EXPECT_EQ(effect->particleCount(), before) << "no new particles after Stop";
    EXPECT_TRUE(effect->isPlaying());
    // Even a particle emitted just before Stop has used up its 1 s of life by now, and the effect
    // ends with its last particle.
    StepSeconds(1.0);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(ParticleSystemTest, RateAndLoopingBurstsFollowTheCycle) {
    ParticleSystem* once = MakeEffect();
    once->set_burstCount(0);
    once->set_emissionRate(10);
    // Lifetimes of 5 s outlast the test, so each count is the total emitted so far.
    once->set_startLifetime({5, 5});
    once->Play();
    ParticleSystem* looping = MakeEffect();
    looping->set_looping(true);
    looping->set_duration(0.5f);
    looping->set_burstCount(3);
    looping->set_startLifetime({5, 5});
    looping->Play();
    // The extra 0.01 s puts the looping burst due at 1 s inside the run: three bursts of 3 make 9.
    StepSeconds(1.01);
    EXPECT_EQ(once->particleCount(), 10);
    EXPECT_EQ(looping->particleCount(), 9) << "bursts at 0, 0.5 and 1 s";
    StepSeconds(1.0);
    // The duration was left at its default; had the effect still been emitting, 10 per second
    // would have brought the count to about 20.
    EXPECT_EQ(once->particleCount(), 10) << "a one-shot rate stops with its duration";
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheEffect) {
    ParticleSystem* effect = MakeEffect();
    effect->set_looping(true);
    effect->set_emissionRate(30);
    effect->set_startSpeed({1, 3});
    effect->Play();
    StepSeconds(0.3);
    engine::Time::set_timeScale(0);
    // A copy, not a reference, so it keeps the state from before the frozen frames.
    auto frozen = effect->particles();
    float time = effect->time();
    // Two seconds is twice the lifetime: if the particles aged at all, some would die and the
    // count would change. The comparisons below are exact for the same reason.
    StepSeconds(2.0);
    // Has to hold before the loop, which indexes both lists by the size of the copy.
    ASSERT_EQ(effect->particleCount(), static_cast<int>(frozen.size()));
    for (size_t i = 0; i < frozen.size(); ++i) {
        EXPECT_EQ(effect->particles()[i].position, frozen[i].position);
        EXPECT_EQ(effect->particles()[i].age, frozen[i].age);
    }
    EXPECT_EQ(effect->time(), time);
    engine::Time::set_timeScale(1);
    Step();
    EXPECT_GT(effect->time(), time);
}

TEST_F(ParticleSystemTest, ParticlesFlyInWorldSpaceFromTheEmitterTurnAndFallUnderGravity) {
    ParticleSystem* thrown = MakeEffect();
    thrown->set_burstCount(1);
    thrown->set_spread(0);
    thrown->set_direction(0);
    thrown->set_startSpeed({2, 2});
    thrown->set_gravityModifier(1);
    ParticleSystem* turned = MakeEffect();
    turned->set_burstCount(1);
    turned->set_spread(0);
    turned->set_direction(0);
    turned->set_startSpeed({2, 2});
    turned->transform()->set_position({3, 4, 0});
    // Direction 0 points along x, and a turn of 90 degrees makes it point up. At speed 2 for 0.5 s
    // the particle rises by 1, from (3, 4) to (3, 5).
    turned->transform()->set_localEulerAngles({0, 0, 90});
    thrown->Play();
    turned->Play();
    turned->transform()->set_position({100, 100, 0}); // the particle stays behind
    StepSeconds(0.5);
    Vector2 p = thrown->particles().at(0).position;
    EXPECT_NEAR(p.x, 1.0f, 1e-3);
    // This is the closed formula for a fall of 0.5 s. The wide tolerance leaves room for the error
    // of moving in frame-sized steps.
    EXPECT_NEAR(p.y, -0.5f * ParticleSystem::Gravity * 0.25f, 0.06f);
    Vector2 q = turned->particles().at(0).position;
    EXPECT_NEAR(q.x, 3.0f, 1e-3);
    EXPECT_NEAR(q.y, 5.0f, 1e-3);
}

TEST_F(ParticleSystemTest, StartVelocitiesStayInsideTheSpreadAndSpeedRange) {
    ParticleSystem* effect = MakeEffect();
    effect->set_burstCount(200);
    effect->set_maxParticles(200);
    effect->set_direction(90);
    effect->set_spread(90);
    effect->set_startSpeed({1, 4});
    effect->Play();
    // Both start at the far end of the expected angles, so the first particle replaces them.
    float lowest = 180;
    float highest = 0;
    for (const auto& p : effect->particles()) {
        float speed = std::hypot(p.velocity.x, p.velocity.y);
        EXPECT_GE(speed, 1 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
        float angle = std::atan2(p.velocity.y, p.velocity.x) * engine::Mathf::Rad2Deg;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    // The spread is the full width of the cone: 90 degrees around direction 90 runs from 45 to
    // 135.
    EXPECT_GE(lowest, 45 - 1e-3f);
    EXPECT_LE(highest, 135 + 1e-3f);
    // It also fails if there were no particles, when the two limits above would pass on their
    // starting values.
    EXPECT_GT(highest - lowest, 80) << "the directions fill the cone";
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildEffectsUnlessToldNot) {
    ParticleSystem* parent = MakeEffect();
    ParticleSystem* child = MakeEffect(parent->gameObject());
    parent->Play();
    EXPECT_TRUE(child->isEmitting());
    EXPECT_EQ(child->particleCount(), 10);
    parent->Stop(false);
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_TRUE(child->isEmitting());
    // The parent has already stopped; this call is for the child, which Stop(false) left emitting.
    // Clear must follow, because an effect with live particles still counts as playing.
    parent->Stop();
    parent->Clear();
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, ACopyStartsWithoutTheParticlesOfItsOriginal) {
    ParticleSystem* original = MakeEffect();
    original->set_maxParticles(50);
    original->Play();
    // Copied while the original is in the middle of its burst, so there are live particles that
    // could wrongly come along. Settings and reserved room are copied.
    GameObject* copy = GameObject::Instantiate(original->gameObject());
    auto* effect = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_GE(effect->particles().capacity(), 50u);
    EXPECT_EQ(effect->burstCount(), 10);
    effect->Play();
    EXPECT_EQ(effect->particleCount(), 10);
    EXPECT_EQ(original->particleCount(), 10);
}

TEST_F(ParticleSystemTest, TheSameSeedRepeatsTheEffect) {
    auto run = [](uint64_t seed) {
        // The reset removes the effect of the previous run, and seeding comes after it, so the
        // rolls begin from the same state each time.
        engine::Loop::Reset();
        engine::Random::InitState(seed);
        ParticleSystem* effect = MakeEffect();
        effect->set_spread(360);
        effect->set_radius(0.5f);
        effect->set_startSpeed({1, 4});
        effect->set_startSize({0.1f, 0.3f});
        effect->Play();
        // 0.25 s is less than the lifetime, so all ten particles are still there. Their positions
        // depend on the rolled place, direction and speed together.
        StepSeconds(0.25);
        std::vector<Vector2> out;
        for (const auto& p : effect->particles()) {
            out.push_back(p.position);
        }
        // Positions are returned by value, because the next run's reset takes the effect away.
        return out;
    };
    std::vector<Vector2> first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}
