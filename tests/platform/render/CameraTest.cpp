/*
 * Checks how a camera is found by its tag and how it maps between world points, screen points and
 * rays. The fixture makes a 540 x 960 screen and a tagged camera that is moved and turned; the
 * layout test resets that pose to get round numbers.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "testing/TestRegistration.h"

namespace chimera {
namespace testing {
void RegisterTestTypes() { RegisterRenderTypes(); }
}  // namespace testing

namespace {

class CameraTest : public ::testing::Test {
 protected:
  Engine engine;
  Camera* camera = nullptr;
  void SetUp() override {
    engine.EmplaceService<Screen>(540, 960);
    GameObject& object = engine.CreateObject("camera");
    object.tag = "MainCamera";
    camera = &object.AddComponent<Camera>();
    object.transform().SetPosition({1, 2, -10});
    // Turned on two axes, so a mapping that ignores the camera's rotation cannot pass the round
    // trip.
    object.transform().SetEulerAngles({10, 20, 0});
  }
};

TEST_F(CameraTest, TheMainCameraIsTheOneTaggedSo) {
  EXPECT_EQ(Camera::main(engine), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST_F(CameraTest, WorldToScreenAndBackAtTheSameDepth) {
  const Vector3 points[] = {{0, 0, 0}, {3, -1, 5}, {-2, 4, 20}};
  for (const Vector3& p : points) {
    Vector3 screen = camera->WorldToScreenPoint(p);
    Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
    // The ray through the projected point passes through the point.
    Ray ray = camera->ScreenPointToRay(screen);
    Vector3 toPoint = p - ray.origin;
    // Taking away the part along the ray leaves the point's distance from it; this needs a
    // direction of unit length.
    Vector3 offLine = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
    EXPECT_LT(offLine.Magnitude(), 1e-3f);
  }
}

TEST_F(CameraTest, LeftHandedScreenLayout) {
  camera->transform().SetPosition({0, 0, 0});
  camera->transform().SetRotation(Quaternion::Identity());
  // A point straight ahead lands mid-screen, at 540 / 2 and 960 / 2, with its depth in z.
  Vector3 centre = camera->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270, 1e-3f);
  EXPECT_NEAR(centre.y, 480, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-5f);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 270);  // +X is right
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 480);  // +Y is up
}

}  // namespace
}  // namespace chimera
