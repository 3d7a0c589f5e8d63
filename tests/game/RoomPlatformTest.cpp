// A pooled platform's shapes and spikes: the shape and spike strip of every value, the spike
// roll of ordinary and spikes levels, and the shapes hidden at creation and between set-ups.
#include "game/level/RoomPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "game/core/AssetController.h"
#include "game/level/LevelController.h"
#include "game/save/SaveGameController.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using LedgeType = RoomPlatform::LedgeType;
using LevelType = Level::LevelType;
using Json = nlohmann::json;

// Every platform built here lists three spike strips, and the expected strip numbers below, 0 to
// 2, are places in _supportObjectArray.
constexpr int Strips = 3;

class RoomPlatformTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject::Create("SaveGameController")->AddComponent<SaveGameController>();
        engine::GameObject::Create("AssetController")->AddComponent<AssetController>();
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        // The two platforms share out one enum. Values below _AnchoredSubListLength index the
        // ledge's shapes directly, and the seven from Floating_2x1 on count from 0 again on the
        // floating platform, so Floating_4x2 is its Shape2.
        ledge = Build("Ledge", "PlatformLedge", RoomPlatform::_AnchoredSubListLength);
        floating = Build("Floating", "PlatformFloating", 7);
    }

    static void UseLevel(LevelType type) { LevelController::Instance()->LoadSpecificLevel(type); }

    // A platform as the templates make one: shapes Shape0.. and strips Strip0..2, every one
    // of them shown until the platform's creation hides the shapes.
    static RoomPlatform* Build(const std::string& name, const char* poolType, int shapes) {
        Json children = Json::array();
        Json shapeRefs = Json::array();
        Json stripRefs = Json::array();
        for (int i = 0; i < shapes; ++i) {
            children.push_back({{"name", "Shape" + std::to_string(i)}});
            // References are paths from the root, so the platform's own name leads each one, such
            // as Ledge/Shape4; two platforms with different names cannot pick up each other's
            // parts.
            shapeRefs.push_back(name + "/Shape" + std::to_string(i));
        }
        for (int i = 0; i < Strips; ++i) {
            children.push_back({{"name", "Strip" + std::to_string(i)}});
            stripRefs.push_back(name + "/Strip" + std::to_string(i));
        }
        Json scene = {{"objects",
                       {{{"name", name},
                         {"components",
                          {{{"type", "RoomPlatform"},
                            {"_poolType", poolType},
                            {"_ledgeObjectArray", shapeRefs},
                            {"_supportObjectArray", stripRefs}}}},
                         {"children", children}}}}};
        return engine::SceneFile::Build(scene, "Shaft.json")[0]->GetComponent<RoomPlatform>();
    }

    // Indices of the shown children whose names start with prefix.
    static std::vector<int> Shown(const RoomPlatform* platform, const std::string& prefix) {
        std::vector<int> shown;
        engine::Transform* root = platform->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            const engine::GameObject* child = root->GetChild(i)->gameObject();
            // With a start position of 0, rfind can match only at the front, which makes this a
            // prefix test. activeSelf reads the child's own flag, whatever its parents' state.
            if (child->name().rfind(prefix, 0) == 0 && child->activeSelf()) {
                // What follows the prefix is the number, so Shape12 gives 12; a child named with
                // the prefix alone would make stoi throw.
                shown.push_back(std::stoi(child->name().substr(prefix.size())));
            }
        }
        return shown;
    }

    RoomPlatform* PlatformFor(LedgeType type) const {
        // The anchored shapes and the first specials belong to the ledge, the rest to the floating
        // platform.
        return static_cast<int>(type) < RoomPlatform::_AnchoredSubListLength ? ledge : floating;
    }

    RoomPlatform* ledge = nullptr;
    RoomPlatform* floating = nullptr;
};

} // namespace

TEST_F(RoomPlatformTest, CreationHidesEveryShapeAndKeepsThePoolOfTheTemplate) {
    EXPECT_TRUE(Shown(ledge, "Shape").empty());
    EXPECT_TRUE(Shown(floating, "Shape").empty());
    EXPECT_EQ(ledge->PoolType(), PoolController::PoolType::PlatformLedge);
    EXPECT_EQ(floating->PoolType(), PoolController::PoolType::PlatformFloating);
}

TEST_F(RoomPlatformTest, EachValueShowsItsShapeAndWithSpikesItsStrip) {
    struct Case {
        LedgeType type;
        int shape;
        // Empty for Anchored_1x1, which shows no strip even when the roll says spikes.
        std::vector<int> strip;
    };
    const Case cases[] = {
        {LedgeType::Anchored_4x3, 0, {0}},    {LedgeType::Anchored_3x3, 1, {1}},
        {LedgeType::Anchored_3x2, 2, {1}},    {LedgeType::Anchored_3x1, 3, {1}},
        {LedgeType::Anchored_2x1, 4, {2}},    {LedgeType::Anchored_1x1, 5, {}},
        {LedgeType::Special_3x3half, 6, {2}}, {LedgeType::Special_4x3half, 7, {1}},
        {LedgeType::Special_4xDown, 8, {0}},  {LedgeType::Special_4xUp, 9, {1}},
        {LedgeType::Floating_2x1, 0, {2}},    {LedgeType::Floating_4x1, 1, {0}},
        {LedgeType::Floating_4x2, 2, {0}},    {LedgeType::Floating_4x3, 3, {0}},
        {LedgeType::Floating_4x4, 4, {0}},    {LedgeType::Special_4xm2, 5, {0}},
        {LedgeType::Special_4xm1, 6, {0}},
    };
    // The platforms are reused from case to case, so comparing with a list of exactly one shape
    // also proves that the shape of the case before was hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.type)));
        RoomPlatform* platform = PlatformFor(c.type);
        engine::Random::Script({0.0f}); // spikes on an ordinary level
        platform->Setup(c.type);
        EXPECT_EQ(Shown(platform, "Shape"), std::vector<int>{c.shape});
        EXPECT_EQ(Shown(platform, "Strip"), c.strip);
    }
}

TEST_F(RoomPlatformTest, SpikesComeOnAtOrBelowPointThreeOrAboveItOnASpikesLevel) {
    struct Case {
        LevelType level;
        float roll;
        bool spikes;
    };
    for (const Case& c :
         {Case{LevelType::Simple, 0.3f, true}, Case{LevelType::Simple, 0.31f, false},
          Case{LevelType::Spikes, 0.3f, false}, Case{LevelType::Spikes, 0.31f, true},
          Case{LevelType::Reinforced, 0.3f, true}}) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.level)) + " " + std::to_string(c.roll));
        UseLevel(c.level);
        // One shape that has a strip and one that has none, so the roll count is checked for both.
        for (LedgeType type : {LedgeType::Floating_4x2, LedgeType::Anchored_1x1}) {
            // The counter runs on through the whole test, so only the difference across one Setup
            // means something.
            const uint64_t before = engine::Random::rollCount();
            engine::Random::Script({c.roll});
            PlatformFor(type)->Setup(type);
            EXPECT_EQ(engine::Random::rollCount() - before, 1u) << "one roll, spikes or not";
            const bool nub = type == LedgeType::Anchored_1x1;
            EXPECT_EQ(Shown(PlatformFor(type), "Strip").size(), c.spikes && !nub ? 1u : 0u);
        }
    }
}

TEST_F(RoomPlatformTest, ASecondSetupHidesTheShapeAndStripOfTheFirst) {
    // One value for each Setup: 0.0 puts spikes on the first shape, and 1.0, above 0.3, leaves the
    // second bare. A strip still shown at the end could only be left over from the first.
    engine::Random::Script({0.0f, 1.0f});
    ledge->Setup(LedgeType::Anchored_4x3);
    ASSERT_EQ(Shown(ledge, "Strip"), std::vector<int>{0});
    ledge->Setup(LedgeType::Anchored_2x1);
    EXPECT_EQ(Shown(ledge, "Shape"), std::vector<int>{4});
    EXPECT_TRUE(Shown(ledge, "Strip").empty());
}
