// Viewport points of a camera: where a world point shows in its view ((0, 0) lower-left, (1, 1) upper-right)
// and back, for the top-down drawing of the world, on the screen or into a target texture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/world/Camera.h"

namespace rh {
namespace {

// Checks the mapping between world points and viewport points in both directions, for cameras that
// draw to the screen and to a target texture. The tests place their cameras with MakeCamera, which
// centres the view on a chosen ground point, so expected results can be written as offsets from
// that focus. ExpectNear compares the vectors component by component. Later tests cover raised
// points, input that cannot be mapped, and which camera counts as the main one.
class CameraViewportTest : public test::WorldTest {
protected:
    // An orthographic camera tilted like the station's, looking at `focus`.
    Camera* MakeCamera(Vector3 focus, float halfHeight = 10.0f) {
        GameObject* go = GameObject::Create("Camera");
        auto* c = go->AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = halfHeight;
        // The rotation has to come first: the position is found by backing away from the focus
        // along the rotated forward axis. In the other order the focus would not sit at the view's
        // centre.
        go->transform().SetRotation(Quaternion::Euler(60.0f, 0.0f, 0.0f));
        go->transform().SetPosition(focus - go->transform().forward() * c->focusDistance);
        return c;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraViewportTest, TheViewsCornersAndCentreMapToTheGroundItShows) {
    const Vector3 focus{5, 0, -100};
    Camera* screen = MakeCamera(focus);
    Camera* texture = MakeCamera(focus);
    texture->targetTexture = std::make_shared<RenderTexture>(400, 200, 24);
    // Half the width is the half height times the view's width over its height: 10 * 1080 / 1920 =
    // 5.625 units on the screen, 10 * 400 / 200 = 20 units in the texture.
    const float screenHalfWidth = 10.0f * 1080.0f / 1920.0f;
    const float textureHalfWidth = 10.0f * 400.0f / 200.0f;
    struct Case {
        const char* what;
        Camera* camera;
        Vector3 viewport;
        Vector3 world;
    } cases[] = {
        {"centre: the focus point", screen, {0.5f, 0.5f, 0}, focus},
        {"top edge: half a view up the screen (north)", screen, {0.5f, 1, 0}, focus + Vector3{0, 0, 10}},
        {"lower-left corner", screen, {0, 0, 0}, focus + Vector3{-screenHalfWidth, 0, -10}},
        {"upper-right corner", screen, {1, 1, 0}, focus + Vector3{screenHalfWidth, 0, 10}},
        {"a wide target texture shows more across", texture, {1, 0.5f, 0}, focus + Vector3{textureHalfWidth, 0, 0}},
        {"a texture's lower-left corner", texture, {0, 0, 0}, focus + Vector3{-textureHalfWidth, 0, -10}},
    };
    // The top edge is expected exactly 10 units north of the focus, so the 60 degree tilt must not
    // stretch distances along the ground.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.camera->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(c.camera->WorldToViewportPoint(c.world), c.viewport);
    }
    EXPECT_EQ(screen->ViewSize(), Vector2(1080.0f, 1920.0f));
    EXPECT_EQ(texture->ViewSize(), Vector2(400.0f, 200.0f));
}

TEST_F(CameraViewportTest, ARaisedPointShowsHigherUpAndComesBackAtItsHeight) {
    const Vector3 focus{0, 0, 0};
    Camera* camera = MakeCamera(focus);
    const Vector3 ground{1, 0, 2};
    const Vector3 raised{1, 2, 2};
    const Vector3 onGround = camera->WorldToViewportPoint(ground);
    const Vector3 up = camera->WorldToViewportPoint(raised);
    EXPECT_NEAR(up.x, onGround.x, 1e-5f);
    EXPECT_GT(up.y, onGround.y) << "height lifts a point up the view";
    // The viewport point's z carries the world height. Without it the way back could not tell a
    // raised point from the ground point that shows at the same spot.
    EXPECT_FLOAT_EQ(up.z, 2.0f);
    for (const Vector3& p : {ground, raised, Vector3{-7, 0.5f, -3}, Vector3{12, 0, 30}}) {
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p);
    }
}

TEST_F(CameraViewportTest, AViewOfNoSizeOrAPointThatIsNoNumberGivesTheFocusPointAndSaysSo) {
    const Vector3 focus{3, 0, 4};
    Camera* camera = MakeCamera(focus);
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ExpectNear(camera->ViewportToWorldPoint({nan, 0.5f, 0}), focus);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not a number"));

    Camera* flat = MakeCamera(focus, 0.0f);
    log.Clear();
    ExpectNear(flat->ViewportToWorldPoint({0.2f, 0.7f, 0}), focus);
    ExpectNear(flat->WorldToViewportPoint({9, 0, 9}), {0.5f, 0.5f, 0});
    // One warning from each direction of the mapping: the second call on the same camera must warn
    // again.
    EXPECT_EQ(log.Count(LogLevel::Warning, "has a view of no size"), 2);
}

TEST_F(CameraViewportTest, ACameraWithATargetIsNeverTheMainCamera) {
    Camera* station = MakeCamera({0, 0, 0});
    station->isMainCamera = true;
    station->targetTexture = std::make_shared<RenderTexture>(64, 64, 24);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* screen = MakeCamera({0, 0, 0});
    screen->isMainCamera = true;
    EXPECT_EQ(Camera::Main(), screen);
    // Both cameras are now flagged and draw to the screen, so the one made first wins.
    station->targetTexture.reset();
    EXPECT_EQ(Camera::Main(), station) << "the first enabled main camera, once it draws to the screen";
}

}  // namespace
}  // namespace rh
