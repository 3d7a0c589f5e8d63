// World values of transforms, which are cached: each read after a change of the object, an
// ancestor or the hierarchy gives what the change implies.
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "fixtures/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Changes transforms at different levels of a small hierarchy and reads world values after each
// change. Every read may leave a cached value behind, so the next change, often made on an
// ancestor and not on the object read, must make that value stale. The steps build on each other:
// an expected position follows from all the changes before it, so moving or removing one alters
// the numbers further down.
class TransformTest : public EngineFixture {};

// Compares by component with a small tolerance, since rotations leave rounding errors.
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

} // namespace

TEST_F(TransformTest, WorldValuesFollowChangesOfTheObjectItsAncestorsAndItsParent) {
    Transform* top = GameObject::Create("top")->transform();
    Transform* middle = GameObject::Create("middle")->transform();
    Transform* leaf = GameObject::Create("leaf")->transform();
    middle->SetParent(top, false);
    leaf->SetParent(middle, false);
    top->set_localPosition({10, 0, 0});
    middle->set_localPosition({0, 5, 0});
    leaf->set_localPosition({1, 0, 0});
    ExpectNear(leaf->position(), {11, 5, 0});
    top->set_localPosition({20, 0, 0});
    ExpectNear(leaf->position(), {21, 5, 0});
    top->set_localEulerAngles({0, 0, 90});
    // A quarter turn takes the leaf's offset (1, 5) to (-5, 1); added to the top's (20, 0) this
    // gives (15, 1).
    ExpectNear(leaf->position(), {15, 1, 0});
    EXPECT_FLOAT_EQ(leaf->eulerAngles().z, 90.0f);
    top->set_localScale({2, 2, 1});
    // The offset is scaled before it is turned: (2, 10) becomes (-10, 2), which lands at (10, 2).
    ExpectNear(leaf->position(), {10, 2, 0});
    ExpectNear(leaf->lossyScale(), {2, 2, 1});
    ExpectNear(middle->TransformPoint({1, 0, 0}), {10, 2, 0});
    leaf->SetParent(top, false);
    // Without the middle's 5 units the offset is (1, 0), scaled to (2, 0) and turned to (0, 2).
    ExpectNear(leaf->position(), {20, 2, 0});
    leaf->set_position({0, 0, 0});
    ExpectNear(leaf->position(), {0, 0, 0});
    leaf->SetParent(nullptr, true); // keeps its place, and its own scale
    ExpectNear(leaf->position(), {0, 0, 0});
    ExpectNear(leaf->lossyScale(), {1, 1, 1});
}

TEST_F(TransformTest, RectSizesAndPlacesFollowTheRectsAbove) {
    auto* root = static_cast<engine::RectTransform*>(GameObject::Create("root", true)->transform());
    auto* panel =
        static_cast<engine::RectTransform*>(GameObject::Create("panel", true)->transform());
    auto* corner =
        static_cast<engine::RectTransform*>(GameObject::Create("corner", true)->transform());
    panel->SetParent(root, false);
    corner->SetParent(panel, false);
    root->set_rootSize({100, 50});
    root->set_sizeDelta({0, 0});
    root->set_anchorMin({0, 0});
    root->set_anchorMax({1, 1});
    panel->set_anchorMin({0, 0});
    panel->set_anchorMax({1, 1});
    panel->set_sizeDelta({0, 0});
    corner->set_anchorMin({1, 1});
    corner->set_anchorMax({1, 1});
    corner->set_sizeDelta({10, 10});
    EXPECT_FLOAT_EQ(panel->size().x, 100.0f);
    // The panel fills the 100 by 50 root, centred on the origin, so its top right corner is at
    // half that size.
    ExpectNear(corner->position(), {50, 25, 0});
    root->set_rootSize({200, 100});
    EXPECT_FLOAT_EQ(panel->size().y, 100.0f);
    ExpectNear(corner->position(), {100, 50, 0});
    panel->set_sizeDelta({-20, 0});
    // The panel is now 200 - 20 = 180 wide around the centre, so its right edge is at 90.
    ExpectNear(corner->position(), {90, 50, 0});
    corner->set_anchoredPosition({-5, -5});
    ExpectNear(corner->position(), {85, 45, 0});
    panel->set_pivot({0, 0});
    // Its left edge is at -100, so the right one is at -100 + 180 = 80, and the corner's offset of
    // -5 gives 75. The height still fills the root, so y stays at 45.
    ExpectNear(corner->position(), {75, 45, 0}); // the panel now hangs from its left edge
}
