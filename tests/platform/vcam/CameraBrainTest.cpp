/*
 * Checks how the camera brain chooses among virtual cameras, blends from one to the next and
 * shakes the result. Tests set up cameras with AddCamera, change them or the brain, and then run
 * frames, since a change shows only once a frame has run. The outcome is read from the main camera
 * object's transform and from its Camera's field of view. Time is the sum of the frame lengths
 * passed to the engine, so the results do not depend on the clock.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/VcamTypes.h"
#include "testing/TestRegistration.h"

namespace chimera {
namespace testing {
void RegisterTestTypes() {
  RegisterRenderTypes();
  RegisterVcamTypes();
}
}  // namespace testing

namespace {

// Four frames make one second. A quarter is exact in binary, so four steps add up to a one-second
// blend without rounding.
constexpr float kFrame = 0.25f;

class CameraBrainTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& cameraObject = Tagged(engine.CreateObject("main camera"));
  Camera& camera = cameraObject.AddComponent<Camera>();
  CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();

  // Tags the object inside the member initialiser, so it carries the tag before the camera and the
  // brain are added to it.
  static GameObject& Tagged(GameObject& object) {
    object.tag = "MainCamera";
    return object;
  }
  template <class T = VirtualCamera>
  T& AddCamera(const std::string& name, Vector3 position, float yaw, float fov, int priority = 10,
               Transform* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    // The node is placed before the camera component is added, so the component never sees it at
    // the origin.
    object.transform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    T& vcam = object.AddComponent<T>();
    vcam.fieldOfView = fov;
    vcam.priority = priority;
    return vcam;
  }
  Vector3 shownPosition() const { return cameraObject.transform().position(); }
  float shownYaw() const { return cameraObject.transform().eulerAngles().y; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityThenTheLatestActivated) {
  // With no blend the shown values equal the chosen camera's after a single frame, so they can be
  // compared exactly.
  brain.defaultBlend = 0;
  VirtualCamera& low = AddCamera("low", {1, 0, 0}, 0, 40, 10);
  VirtualCamera& first = AddCamera("first", {2, 0, 0}, 0, 50, 20);
  VirtualCamera& second = AddCamera("second", {3, 0, 0}, 0, 70, 20);
  struct Step {
    const char* what;
    std::function<void()> change;
    VirtualCamera* expected;
  };
  // The steps build on each other and cannot be reordered. The last one expects first, not second,
  // because re-enabling first in the fourth step made it the latest of the two at priority 20.
  const Step steps[] = {
      {"equal priorities: the later one", [] {}, &second},
      {"the shown one goes off", [&] { second.gameObject().SetActive(false); }, &first},
      {"it comes back and is the latest again", [&] { second.gameObject().SetActive(true); }, &second},
      {"re-enabling makes a camera the latest",
       [&] {
         first.SetEnabled(false);
         first.SetEnabled(true);
       },
       &first},
      {"a higher priority wins over recency", [&] { low.priority = 30; }, &low},
      {"a destroyed camera is no longer a candidate", [&] { engine.Destroy(low.gameObject()); }, &first},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Frames(2);  // the second frame sees destructions of the first
    EXPECT_EQ(brain.activeCamera(), step.expected);
    EXPECT_EQ(shownPosition(), step.expected->transform().position());
    EXPECT_EQ(camera.fieldOfView, step.expected->fieldOfView);
  }
}

TEST_F(CameraBrainTest, ABlendIsEasedAndHalfWayAtItsMidpoint) {
  brain.defaultBlend = 1;
  AddCamera("a", {0, 0, 0}, 0, 40, 10);
  VirtualCamera& b = AddCamera("b", {10, 0, 0}, 90, 80, 20);
  // Kept off so that a is shown first; otherwise b would win at once and there would be nothing to
  // blend from.
  b.gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(shownPosition(), (Vector3{0, 0, 0})) << "the first camera is shown at once";

  b.gameObject().SetActive(true);
  Frames(1);
  EXPECT_TRUE(brain.isBlending());
  EXPECT_GT(shownPosition().x, 0.0f);
  // A quarter of the way through, a linear blend would be at 10 * 0.25 = 2.5.
  EXPECT_LT(shownPosition().x, 2.5f) << "an eased blend starts slower than a linear one";
  // At half the time the easing meets the linear blend, so each value is the plain average: x 5,
  // yaw 45, field of view 60.
  Frames(1);
  EXPECT_NEAR(shownPosition().x, 5, 1e-4f);
  EXPECT_NEAR(shownYaw(), 45, 1e-3f);
  EXPECT_NEAR(camera.fieldOfView, 60, 1e-4f);
  // Two more quarters complete the second. From here the values are the target camera's own, hence
  // the exact comparison.
  Frames(2);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_EQ(shownPosition(), (Vector3{10, 0, 0}));
  EXPECT_EQ(camera.fieldOfView, 80.0f);
}

TEST_F(CameraBrainTest, ABlendToACameraWatchingASubjectSwingsAroundItAndKeepsItFramed) {
  // From a view of the subject's front to one that follows it from behind, while the subject
  // runs toward the first: the straight way runs through it, a start left behind closes in, and
  // turning the view on its own would lose the subject off the screen halfway. The incoming
  // camera is a plain one, or the child of a mixing camera, as the game's follow camera is.
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "a mixing camera" : "a plain camera");
    // The front view must be cut to, so that the blend below starts from exactly this place;
    // blending is switched on only afterwards.
    brain.defaultBlend = 0;
    GameObject& subject = engine.CreateObject("subject");
    subject.transform().SetPosition({0, 1, 0});
    // The front view has the subject 10 degrees left of its middle.
    VirtualCamera& front = AddCamera("front", {-4, 1, 0}, 100, 60, 10);
    Frames(1);
    brain.defaultBlend = 1;
    // When mixed, the mixer carries the winning priority of 20 and its child only 10, so the view
    // has to reach the child through the mixer.
    MixingCamera* mixer = mixed ? &AddCamera<MixingCamera>("mixer", {0, 0, 0}, 0, 60, 20) : nullptr;
    VirtualCamera& back = AddCamera("back", {6, 1, 0}, -90, 60, mixed ? 10 : 20, mixer ? &mixer->transform() : nullptr);
    back.follow = &subject.transform();
    back.followOffset = {6, 0, 0};
    back.lookAt = &subject.transform();
    if (mixer) mixer->SetWeight(0, 1);
    // The limits come from the two ends: the front camera starts 4 units away with the subject 10
    // degrees off its middle, the back one keeps 6 units away with it centred. A swing around the
    // subject stays within both.
    for (int frame = 0; frame < 4; ++frame) {
      Frames(1);
      const Vector3 toSubject = subject.transform().position() - shownPosition();
      EXPECT_GE(toSubject.Magnitude(), 4 - 1e-3f) << "frame " << frame << " at " << shownPosition().x;
      EXPECT_LE(toSubject.Magnitude(), 6 + 1e-3f);
      EXPECT_LE(Vector3::Angle(cameraObject.transform().forward(), toSubject), 10 + 1e-2f) << "frame " << frame;
      // Moved after the checks, which must use the position the frame saw. By the fourth frame the
      // subject is at x = -2.25, only 1.75 from where the front camera stands, so a blend from
      // that fixed place would break the lower limit.
      subject.transform().SetPosition(subject.transform().position() + Vector3{-0.75f, 0, 0});
    }
    Frames(1);
    EXPECT_FALSE(brain.isBlending());
    EXPECT_EQ(shownPosition(), (subject.transform().position() + Vector3{6, 0, 0}));
    engine.Destroy(mixer ? mixer->gameObject() : back.gameObject());
    engine.Destroy(front.gameObject());
    engine.Destroy(subject);
    // Lets the engine finish the destruction before the next pass creates its own cameras.
    Frames(1);
  }
}

TEST_F(CameraBrainTest, AChangeInMidBlendStartsFromWhatIsShown) {
  brain.defaultBlend = 1;
  AddCamera("a", {0, 0, 0}, 0, 60, 10);
  Frames(1);
  VirtualCamera& b = AddCamera("b", {10, 0, 0}, 0, 60, 20);
  Frames(2);
  // Half of the one-second blend has passed, so this is about 5.
  const float midway = shownPosition().x;
  b.gameObject().SetActive(false);  // back to a, from where the blend had got to
  Frames(1);
  // Less than midway means the view has turned back, and more than zero means it did not jump to
  // a.
  EXPECT_LT(shownPosition().x, midway);
  EXPECT_GT(shownPosition().x, 0.0f);
}

TEST_F(CameraBrainTest, ABlendOfZeroCuts) {
  brain.defaultBlend = 0;
  AddCamera("a", {0, 0, 0}, 0, 40, 10);
  // Shows a first, so that b replaces a running view; a first camera would be shown at once
  // whatever the blend time.
  Frames(1);
  AddCamera("b", {10, 0, 0}, 90, 80, 20);
  Frames(1);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_EQ(shownPosition(), (Vector3{10, 0, 0}));
  EXPECT_NEAR(shownYaw(), 90, 1e-3f);
  EXPECT_EQ(camera.fieldOfView, 80.0f);
}

TEST_F(CameraBrainTest, FollowsWithItsOffsetAndLooksAtItsTarget) {
  brain.defaultBlend = 0;
  GameObject& target = engine.CreateObject("target");
  target.transform().SetPosition({5, 0, 0});
  VirtualCamera& vcam = AddCamera("follower", {0, 0, 0}, 0, 60);
  vcam.follow = &target.transform();
  vcam.lookAt = &target.transform();
  vcam.followOffset = {0, 0, -10};
  vcam.damping = 0.5f;
  Frames(1);
  // Damping is already 0.5 here, but it has no earlier followed position to ease from, so the view
  // lands on the target plus the offset.
  EXPECT_EQ(shownPosition(), (Vector3{5, 0, -10})) << "a camera that comes on jumps to its target";
  EXPECT_EQ(cameraObject.transform().forward(), (Vector3{0, 0, 1}));

  // The place to reach moves from z = -10 to z = 0, a gap of 10. One frame closes about 39 percent
  // of it and leaves the camera near z = -6.07.
  target.transform().SetPosition({5, 0, 10});
  Frames(1);
  // Damping closes 1 - e^(-0.25 / 0.5) of the gap in a quarter second.
  EXPECT_NEAR(shownPosition().z, -10 + 10 * (1 - std::exp(-0.5f)), 1e-4f);
  // Only the position lags. The direction is taken from where the camera is shown, so the target
  // stays centred while it catches up.
  Vector3 towardTarget = (target.transform().position() - shownPosition()).Normalized();
  EXPECT_EQ(cameraObject.transform().forward(), towardTarget);

  vcam.damping = 0;
  Frames(1);
  EXPECT_EQ(shownPosition(), (Vector3{5, 0, 0}));
  // Looking ahead of the target: at the point the offset names.
  vcam.lookAtOffset = {0, 5, 10};
  Frames(1);
  // The point looked at is (5, 0, 10) + (0, 5, 10) = (5, 5, 20). Seen from (5, 0, 0) that is (0,
  // 5, 20), the direction (0, 1, 4).
  EXPECT_EQ(cameraObject.transform().forward(), (Vector3{0, 1, 4}).Normalized());
}

TEST_F(CameraBrainTest, AMixingCameraAveragesItsChildrenByWeight) {
  brain.defaultBlend = 0;
  MixingCamera& mixer = AddCamera<MixingCamera>("mixer", {0, 5, 0}, 0, 30, 10);
  AddCamera("near", {0, 0, 0}, 0, 40, 10, &mixer.transform());
  AddCamera("far", {8, 0, 0}, 90, 80, 10, &mixer.transform());
  engine.CreateObject("not a camera", &mixer.transform());
  // Its priority of 99 would win if children competed on their own, and its height of 100 would
  // show in the average if a child without a weight counted.
  VirtualCamera& third = AddCamera("third", {0, 100, 0}, 0, 10, 99, &mixer.transform());
  // The plain object between the cameras takes no index, so third is child 2 and not 3.
  ASSERT_EQ(mixer.ChildCameraCount(), 3);
  EXPECT_EQ(mixer.ChildCamera(2), &third);

  struct Case {
    float near, far;
    Vector3 position;
    float yaw, fov;
  };
  // Weights are divided by their sum. For 3 and 1 the shares are 0.75 and 0.25, which give x = 8 *
  // 0.25 = 2, yaw 90 * 0.25 = 22.5 and field of view 40 * 0.75 + 80 * 0.25 = 50.
  const Case cases[] = {
      {1, 0, {0, 0, 0}, 0, 40},        {0, 1, {8, 0, 0}, 90, 80},
      {0.5f, 0.5f, {4, 0, 0}, 45, 60}, {3, 1, {2, 0, 0}, 22.5f, 50},  // weights need not add up to 1
      {0, 0, {0, 5, 0}, 0, 30},                                       // nothing weighted: the mixer's own node
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "weights " << c.near << ", " << c.far);
    mixer.SetWeight(0, c.near);
    mixer.SetWeight(1, c.far);
    Frames(1);
    EXPECT_EQ(brain.activeCamera(), &mixer) << "a child camera was chosen on its own";
    EXPECT_EQ(shownPosition(), c.position);
    // Compared as an angle difference, because a yaw just below zero may read as nearly 360.
    EXPECT_NEAR(Mathf::DeltaAngle(shownYaw(), c.yaw), 0, 1e-3f);
    EXPECT_NEAR(camera.fieldOfView, c.fov, 1e-4f);
  }
  EXPECT_EQ(mixer.GetWeight(1), 0.0f);
  // An index without a child reads as zero instead of failing.
  EXPECT_EQ(mixer.GetWeight(7), 0.0f);
}

TEST_F(CameraBrainTest, BadMixingWeightsWarnOnceAndChangeNothing) {
  brain.defaultBlend = 0;
  MixingCamera& mixer = AddCamera<MixingCamera>("mixer", {0, 0, 0}, 0, 60);
  AddCamera("only", {1, 0, 0}, 0, 60, 10, &mixer.transform());
  mixer.SetWeight(0, 1);
  LogCapture log(engine.log());
  // Nine bad calls of three kinds, an index past the last child, a negative index and a weight
  // that is not a number, share a single warning.
  for (int i = 0; i < 3; ++i) {
    mixer.SetWeight(1, 0.5f);
    mixer.SetWeight(-1, 0.5f);
    mixer.SetWeight(0, std::nanf(""));
  }
  mixer.SetWeight(0, -2);
  EXPECT_EQ(log.Warnings(), 1);
  // The child had a weight of 1, so reading zero shows that the negative value replaced it and was
  // not just ignored.
  EXPECT_EQ(mixer.GetWeight(0), 0.0f) << "a negative weight counts as none";
  // The rejected index 1 must not have made the list grow.
  EXPECT_EQ(mixer.weights.size(), 1u);
}

TEST_F(CameraBrainTest, AShakeSwaysTheViewFadesOutAndRepeatsFrameForFrame) {
  brain.defaultBlend = 0;
  brain.shakeTime = 1;
  VirtualCamera& view = AddCamera("view", {0, 0, 0}, 90, 50);
  // Starts a shake and records six frames of 0.1 seconds, so it ends with the one-second shake
  // still running.
  const auto sway = [&](float strength) {
    std::vector<Vector3> shown;
    brain.Shake(strength);
    for (int i = 0; i < 6; ++i) {
      engine.Frame(0.1f);
      shown.push_back(shownPosition());
    }
    return shown;
  };
  Frames(1);
  const std::vector<Vector3> first = sway(0.5f);
  float largest = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    largest = std::max(largest, first[i].Magnitude());
    // Sideways and upward sway each stay within the strength, so together they reach at most
    // strength times the square root of two, about 0.71 here.
    EXPECT_LE(first[i].Magnitude(), 0.5f * std::sqrt(2.0f) + 1e-4f) << i;
    // Sideways and up in the camera's own axes: a camera looking along +X never sways along X.
    EXPECT_NEAR(first[i].x, 0, 1e-5f) << i;
  }
  EXPECT_GT(largest, 0.1f) << "the view sways";
  Frames(5);
  EXPECT_EQ(shownPosition(), (Vector3{0, 0, 0})) << "the shake is over after shakeTime";
  // Compared exactly, value for value, which holds only if the sway depends on nothing but the
  // strength and the time since the shake began.
  EXPECT_EQ(sway(0.5f), first) << "the same shake sways the same way every time";

  Frames(10);
  brain.Shake(1);
  engine.Frame(0.1f);
  const Vector3 strong = shownPosition();
  brain.Shake(0.01f);  // weaker than what is left of the running one: ignored
  engine.Frame(0.1f);
  // A shake of 0.01 could move the view by no more than about 0.014, so a larger offset means the
  // strong one is still running.
  EXPECT_GT(shownPosition().Magnitude(), 0.05f);
  EXPECT_NE(shownPosition(), strong);

  Frames(10);
  view.shakeGain = 0;
  brain.Shake(1);
  // These 0.75 seconds lie within shakeTime, so the stillness comes from the gain and not from the
  // shake having ended.
  Frames(3);
  EXPECT_EQ(shownPosition(), (Vector3{0, 0, 0})) << "a still view does not shake";
  // Lets the suppressed shake run out; otherwise its remainder would show once the gain is back at
  // 1.
  Frames(10);
  brain.Shake(std::nanf(""));
  brain.Shake(-1);
  // With the gain restored, a shake accepted from either call above would be visible in the next
  // frame.
  view.shakeGain = 1;
  Frames(1);
  EXPECT_EQ(shownPosition(), (Vector3{0, 0, 0})) << "a shake of no strength is none";
}

}  // namespace
}  // namespace chimera
