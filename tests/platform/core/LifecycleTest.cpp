/*
 * Checks when component callbacks run, how destruction is deferred, how lookups walk the
 * hierarchy, and how time and transforms behave. Most lifecycle tests attach a Recorder that
 * writes "label:callback" entries to the fixture's journal, drive the engine one Frame at a time,
 * and compare what Take returns with the exact expected order. Activation changes report at once,
 * while Start, the updates and deferred destruction need a frame to pass.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"

namespace chimera::testing {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;

  // The journal is attached after AddComponent returns, so on an object already active in the
  // scene the first Awake and OnEnable go unrecorded. Tests that check those two add the recorder
  // to a template or an inactive object instead.
  Recorder& AddRecorder(GameObject& object, const std::string& label, bool enabled = true) {
    auto& r = object.AddComponent<Recorder>();
    r.label = label;
    r.journal = &journal;
    r.SetEnabled(enabled);
    return r;
  }
  // Hands over the entries since the last call and leaves the journal empty, so each check sees
  // new entries alone.
  Journal Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, CallbackOrderOverAFrame) {
  // Created under an inactive template so that its callbacks start when it joins the scene.
  GameObject& object = engine.CreateTemplateObject("a");
  AddRecorder(object, "a");
  engine.AddToScene(object);
  EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable"}));
  engine.Frame(0.016f);
  // Start waits for the first frame after activation and comes just before the first Update; the
  // next frame does not repeat it.
  EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
  engine.Frame(0.016f);
  EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate"}));
  object.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"a:OnDisable"}));
  engine.Frame(0.016f);
  EXPECT_EQ(Take(), Journal{});
  object.SetActive(true);
  engine.Frame(0.016f);
  EXPECT_EQ(Take(), (Journal{"a:OnEnable", "a:Update", "a:LateUpdate"}));
  // Destroy takes effect at the end of the next frame, so the object gets one last Update and
  // LateUpdate before OnDisable and OnDestroy.
  engine.Destroy(object);
  EXPECT_EQ(Take(), Journal{});
  engine.Frame(0.016f);
  EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentThatStartsDisabledStartsWhenFirstEnabled) {
  GameObject& object = engine.CreateTemplateObject("a");
  Recorder& r = AddRecorder(object, "a", false);
  engine.AddToScene(object);
  engine.Frame(0.016f);
  // Awake follows the object's activation even when the component is disabled; OnEnable and Start
  // wait until it is enabled.
  EXPECT_EQ(Take(), (Journal{"a:Awake"}));
  r.SetEnabled(true);
  EXPECT_EQ(Take(), (Journal{"a:OnEnable"}));
  engine.Frame(0.016f);
  EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
  // Toggling the component reports both changes at once, without a frame in between.
  r.SetEnabled(false);
  r.SetEnabled(true);
  EXPECT_EQ(Take(), (Journal{"a:OnDisable", "a:OnEnable"}));
}

TEST_F(LifecycleTest, ActivatingAnInactiveParentWakesTheWholeHierarchy) {
  GameObject& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = engine.CreateObject("child", &parent.transform());
  GameObject& hidden = engine.CreateObject("hidden", &child.transform());
  hidden.SetActive(false);
  // The recorders join while the parent is inactive, so nothing wakes yet.
  AddRecorder(parent, "p");
  AddRecorder(child, "c");
  AddRecorder(hidden, "h");
  EXPECT_EQ(Take(), Journal{});
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // Parents wake before children, and each object finishes Awake and OnEnable before the next
  // begins. The hidden object is passed over because its own active flag is off.
  EXPECT_EQ(Take(), (Journal{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_FALSE(hidden.activeInHierarchy());
  parent.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"p:OnDisable", "c:OnDisable"}));
  hidden.SetActive(true);
  EXPECT_EQ(Take(), Journal{});  // its parent chain is still inactive
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
  GameObject& object = engine.CreateObject("a");
  GameObject& child = engine.CreateObject("child", &object.transform());
  Recorder& r = AddRecorder(child, "c");
  Ref<GameObject> objectRef = &object;
  Ref<Recorder> recorderRef = &r;
  engine.Frame(0.016f);
  // Drops the entries of the first frame so that the later check starts empty.
  Take();
  engine.Destroy(object);
  // Still live and still found until the frame ends.
  EXPECT_TRUE(objectRef);
  EXPECT_EQ(object.GetComponentInChildren<Recorder>(), &r);
  engine.Frame(0.016f);
  // The child goes down with its destroyed parent, after its last updates.
  EXPECT_EQ(Take(), (Journal{"c:Update", "c:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  GameObject& object = engine.CreateObject("a");
  Recorder& r = AddRecorder(object, "a");
  Ref<Recorder> ref = &r;
  engine.Frame(0.016f);
  Take();
  // A component is destroyed on the same deferred schedule as an object, but its owner stays
  // active.
  engine.Destroy(r);
  engine.Frame(0.016f);
  EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(object.activeInHierarchy());
}

TEST_F(LifecycleTest, ReferencesToAReusedSlotStayEmpty) {
  Ref<GameObject> first = &engine.CreateObject("first");
  // Immediate destruction frees the slot before the second object is created. If that object takes
  // the slot, the old reference must not resolve to it.
  engine.DestroyImmediate(*first);
  GameObject& second = engine.CreateObject("second");
  EXPECT_FALSE(first);
  EXPECT_TRUE(Ref<GameObject>(&second));
}

TEST_F(LifecycleTest, LookupsOnNodeDescendantsAndAncestors) {
  GameObject& root = engine.CreateObject("root");
  GameObject& a = engine.CreateObject("a", &root.transform());
  GameObject& a1 = engine.CreateObject("a1", &a.transform());
  GameObject& b = engine.CreateObject("b", &root.transform());
  Recorder& ra1 = AddRecorder(a1, "a1");
  Recorder& rb = AddRecorder(b, "b");
  Recorder& rroot = AddRecorder(root, "root");
  // Makes a1 inactive through its parent while its own flag stays on, so the lookups below must
  // judge activity by the whole chain.
  a.SetActive(false);

  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rroot);
  EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), &ra1);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&rroot, &rb}));
  // Results follow the hierarchy depth first, so a1 comes before b although it lies deeper. The
  // recorders were added in the order a1, b, root, which shows that creation order plays no part.
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{&rroot, &ra1, &rb}));
  // Ancestors: the node first, then upward, whatever their activity.
  EXPECT_EQ(a1.GetComponentInParent<Recorder>(), &ra1);
  // This node has no recorder of its own, so the search climbs to the root.
  EXPECT_EQ(a.GetComponentInParent<Recorder>(), &rroot);
  EXPECT_EQ(root.transform().Find("a/a1"), &a1.transform());
  EXPECT_EQ(root.transform().Find("a/zz"), nullptr);
}

// A service that counts its frames into a journal the test owns, so a stale hook shows as a count.
class CountingService : public Service {
 public:
  // Passing this as the hook's owner ties the hook to the service, so replacing the service can
  // remove it. The lambda copies the pointer and the label, so a stale hook would still write to
  // the journal rather than touch a destroyed service.
  CountingService(Engine& engine, Journal* journal, std::string label) {
    engine.AddHook(
        FramePhase::Update, [journal, label] { journal->push_back(label); }, this);
  }
};

TEST_F(LifecycleTest, AReplacedServiceStopsRunningItsHooks) {
  engine.EmplaceService<CountingService>(&journal, "first");
  engine.Frame(0.016f);
  engine.EmplaceService<CountingService>(&journal, "second");
  engine.Frame(0.016f);
  // A hook left behind would add a second "first" during the second frame.
  EXPECT_EQ(Take(), (Journal{"first", "second"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatedTime) {
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  Counter& counter = engine.CreateObject("c").AddComponent<Counter>();
  // The running totals of 0.01, 0.02 and 0.07 s give 0, 1 and 3 steps, which fits a step of 0.02 s
  // with the remainder carried over. The last frame adds five more, making 8.
  engine.Frame(0.01f);
  EXPECT_EQ(counter.steps, 0);
  engine.Frame(0.01f);
  EXPECT_EQ(counter.steps, 1);
  engine.Frame(0.05f);
  EXPECT_EQ(counter.steps, 3);
  engine.Frame(1.0f);  // capped at 1/3 s, and at most five steps
  EXPECT_EQ(counter.steps, 8);
}

TEST_F(LifecycleTest, FrameTimeIsCappedAndScaled) {
  engine.time().timeScale = 0.5f;
  engine.Frame(1.0f);
  // The cap comes before the scale: 1 s becomes 1/3 s, and half of that is 1/6 s. The real time
  // since startup still counts the full second.
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(engine.time().realtimeSinceStartup, 1.0f);
  EXPECT_EQ(engine.time().frameCount, 1);
}

TEST_F(LifecycleTest, TemplatesNeverRun) {
  GameObject& prefab = engine.CreateTemplateObject("prefab");
  AddRecorder(prefab, "t");
  engine.Frame(0.016f);
  EXPECT_EQ(Take(), Journal{});
  EXPECT_FALSE(prefab.activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPoseOrLocalValues) {
  GameObject& parent = engine.CreateObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& object = engine.CreateObject("o");
  object.transform().SetPosition({1, 2, 3});

  // By default the world pose is kept, so the local values change to cancel the parent's. Under a
  // parent scaled by 2, the world scale of 1 needs a local scale of one half.
  object.transform().SetParent(&parent.transform());
  EXPECT_TRUE(object.transform().position() == Vector3(1, 2, 3));
  EXPECT_EQ(parent.transform().GetChild(0), &object.transform());
  EXPECT_NEAR(object.transform().lossyScale().x, 1.0f, 1e-5f);

  GameObject& other = engine.CreateObject("other");
  other.transform().SetLocalPosition({1, 0, 0});
  // Passing false keeps the local values, so the world pose moves with the new parent.
  other.transform().SetParent(&parent.transform(), false);
  EXPECT_TRUE(other.transform().localPosition() == Vector3(1, 0, 0));
  // Parent yawed +90 and scaled 2: local +X lands at world -Z, two units away.
  EXPECT_TRUE(other.transform().position() == Vector3(10, 0, -2));
  EXPECT_EQ(parent.transform().GetChild(1), &other.transform());
  EXPECT_TRUE(other.transform().forward() == Vector3(1, 0, 0));
}

TEST_F(LifecycleTest, DirectionsAndPoints) {
  Transform& t = engine.CreateObject("t").transform();
  t.SetPosition({1, 0, 0});
  t.SetForward({-1, 0, 0});
  EXPECT_TRUE(t.forward() == Vector3(-1, 0, 0));
  // The axes are left-handed: facing world -X puts the right side toward world +Z.
  EXPECT_TRUE(t.right() == Vector3(0, 0, 1));
  // One unit ahead of (1, 0, 0) while facing -X is the origin, and the inverse leads back to one
  // unit ahead.
  EXPECT_TRUE(t.TransformPoint({0, 0, 1}) == Vector3(0, 0, 0));
  EXPECT_TRUE(t.InverseTransformPoint({0, 0, 0}) == Vector3(0, 0, 1));
  EXPECT_TRUE(t.InverseTransformDirection({0, 0, 1}) == Vector3(1, 0, 0));
  // A zero direction has no heading, so the rotation stays as it was.
  t.SetForward({0, 0, 0});
  EXPECT_TRUE(t.forward() == Vector3(-1, 0, 0));
  // The target lies straight above (1, 0, 0), so the forward axis becomes world up.
  t.LookAt(Vector3(1, 5, 0));
  EXPECT_TRUE(t.forward() == Vector3(0, 1, 0));
  t.SetRotation(Quaternion::Identity());
  t.Rotate({0, 90, 0}, Space::World);
  t.Rotate({-90, 0, 0}, Space::Self);  // pitch about its own right axis (now world -Z)
  EXPECT_TRUE(t.forward() == Vector3(0, 1, 0));
}

}  // namespace
}  // namespace chimera::testing
