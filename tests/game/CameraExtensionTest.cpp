// World points of the camera's corners and edge midpoints, and the main camera taken once.
#include "game/util/CameraExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "fixtures/EngineFixture.h"

#include <string>

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

// Checks the world points that CameraExtension gives for eight places on a camera's view, and the
// main camera it takes once and keeps. That kept camera and the target size are static, so they
// outlive a test: the fixture resets the first before and after each test and puts the size back
// to 540 by 960 afterwards. Tests build their cameras through MakeCamera, whose tag decides
// whether a camera counts as the main one.
class CameraExtensionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CameraExtension::Reset();
    }
    void TearDown() override {
        CameraExtension::Reset();
        Camera::SetTargetSize(540, 960);
        EngineFixture::TearDown();
    }
    static Camera* MakeCamera(const std::string& tag) {
        GameObject* go = GameObject::Create("Camera " + tag);
        go->set_tag(tag);
        return go->AddComponent<Camera>();
    }
};

} // namespace

TEST_F(CameraExtensionTest, ViewportPointsMapToTheScreenEdgesAtTheNearClipPlane) {
    Camera* camera = MakeCamera("MainCamera");
    camera->transform()->set_position({2, -10, -10});
    camera->set_orthographicSize(4);
    Camera::SetTargetSize(450, 800); // 9:16: the view is 4.5 wide and 8 high

    struct Case {
        const char* name;
        Vector3 (*operation)(const Camera&);
        float x, y;
    };
    // The half height is the orthographic size, 4, and the half width is 4 * 450 / 800 = 2.25.
    // Around the camera at (2, -10) this gives x from -0.25 to 4.25 and y from -14 to -6.
    const Case cases[] = {
        {"TopLeft", CameraExtension::ViewportTopLeftToWorldPoint, -0.25f, -6},
        {"TopRight", CameraExtension::ViewportTopRightToWorldPoint, 4.25f, -6},
        {"BottomRight", CameraExtension::ViewportBottomRightToWorldPoint, 4.25f, -14},
        {"BottomLeft", CameraExtension::ViewportBottomLeftToWorldPoint, -0.25f, -14},
        {"MiddleTop", CameraExtension::ViewportMiddleTopToWorldPoint, 2, -6},
        {"MiddleRight", CameraExtension::ViewportMiddleRightToWorldPoint, 4.25f, -10},
        {"MiddleBottom", CameraExtension::ViewportMiddleBottomToWorldPoint, 2, -14},
        {"MiddleLeft", CameraExtension::ViewportMiddleLeftToWorldPoint, -0.25f, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 p = c.operation(*camera);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, -10 + camera->nearClipPlane());
    }
}

TEST_F(CameraExtensionTest, MainIsTakenAtFirstUseAndReadsNullOnceDestroyed) {
    Camera* first = MakeCamera("MainCamera");
    EXPECT_EQ(CameraExtension::main(), first);

    // The first camera is already held, so a new one with the same tag does not take its place:
    // the engine's lookup finds the second while the held reference reads null.
    engine::Destroy(first->gameObject());
    Camera* second = MakeCamera("MainCamera");
    Step();
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(CameraExtension::main(), nullptr);
}

TEST_F(CameraExtensionTest, MainIsTakenByWhicheverOperationComesFirst) {
    Camera* first = MakeCamera("MainCamera");
    // The result is dropped; the call matters because it takes the main camera as a side effect.
    CameraExtension::ViewportMiddleTopToWorldPoint(*first);

    // With the tag moved to another camera, a fresh lookup would no longer give the first, so
    // getting it back shows it was kept from the earlier call.
    first->gameObject()->set_tag("Untagged");
    MakeCamera("MainCamera");
    EXPECT_EQ(CameraExtension::main(), first);
}
