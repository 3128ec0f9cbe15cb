/*
 * Checks what Physics answers to ray casts and sphere overlaps, and that a collider's debug
 * outline matches its shape. SetUp lays a row of boxes along +x, and the distances expected of
 * rays along it follow from that layout. Tests that move or switch objects build their own away
 * from the row. The outline test uses no fixture: it makes an engine for each shape and calls the
 * gizmo drawing directly, without running a frame.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/DebugDraw.h"

namespace chimera::testing {
namespace {

constexpr int kOtherLayer = 8;

// Along +x: a solid box at 3, a trigger at 5, a box on another layer at 7, a box of a kinematic
// body at 9 and a disabled collider at 11; every box is 1 m wide.
class QueryTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    Box(Object("near", {3, 0, 0}));
    Box(Object("trigger", {5, 0, 0}), {1, 1, 1}, true);
    GameObject& masked = Object("masked", {7, 0, 0});
    masked.layer = kOtherLayer;
    Box(masked);
    GameObject& holder = Object("holder", {9, 0, 0});
    holder.AddComponent<Rigidbody>().SetIsKinematic(true);
    // The box has no body of its own and belongs to its parent's. Its position is a world one even
    // with a parent: the tests expect its face at 8.5, so it sits at 9 and not at 9 + 9 = 18.
    Box(Object("far", {9, 0, 0}, &holder.transform()));
    Box(Object("off", {11, 0, 0})).SetEnabled(false);
  }
  static LayerMask AllBut(int layer) { return {~LayerMask::Of(layer).value}; }
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderItMayHit) {
  struct Case {
    const char* name;
    float from;
    float maxDistance;
    LayerMask mask;
    bool hitTriggers;
    const char* expected;  // null for no hit
    float distance;
  };
  // Distances run to the near face, half a metre before a box's centre. From 0 the first face is
  // at 3 - 0.5 = 2.5, so a limit of 2.4 misses and 2.6 hits. From 4 the trigger's face is 0.5
  // away; with triggers left out the ray goes on to 7 - 0.5 - 4 = 2.5. From 10 only the disabled
  // box lies ahead.
  const Case cases[] = {
      {"nearest of several", 0, Physics::Unlimited, LayerMask::Everything(), true, "near", 2.5f},
      {"too short", 0, 2.4f, LayerMask::Everything(), true, nullptr, 0},
      {"just long enough", 0, 2.6f, LayerMask::Everything(), true, "near", 2.5f},
      {"triggers are hit", 4, Physics::Unlimited, LayerMask::Everything(), true, "trigger", 0.5f},
      {"unless left out", 4, Physics::Unlimited, LayerMask::Everything(), false, "masked", 2.5f},
      {"the mask leaves a layer out", 6, Physics::Unlimited, AllBut(kOtherLayer), true, "far", 2.5f},
      {"disabled colliders are never hit", 10, Physics::Unlimited, LayerMask::Everything(), true, nullptr, 0},
      {"a mask of nothing hits nothing", 0, Physics::Unlimited, LayerMask{}, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // The direction is normalized by the cast.
    const bool found = physics.Raycast({c.from, 0, 0}, {4, 0, 0}, hit, c.maxDistance, c.mask, c.hitTriggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    // The direction passed in has length 4, so a cast that did not normalize it could report 2.5 /
    // 4 = 0.625 here.
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.from + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  }
}

TEST_F(QueryTest, RaycastAllListsEachColliderNearestFirst) {
  const std::vector<RaycastHit> hits = physics.RaycastAll({0, 0, 0}, {1, 0, 0});
  std::vector<std::string> names;
  for (const RaycastHit& hit : hits) names.push_back(hit.collider->gameObject().name);
  // The default arguments take in triggers and the other layer; the disabled box at 11 is still
  // left out.
  EXPECT_EQ(names, (std::vector<std::string>{"near", "trigger", "masked", "far"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  // A collider of a body reports the body and the body's node.
  const RaycastHit& far = hits.back();
  EXPECT_EQ(far.rigidbody->gameObject().name, "holder");
  EXPECT_EQ(far.transform->gameObject().name, "holder");
  // With no body on its node or above it, a collider reports a null rigidbody and its own node.
  EXPECT_FALSE(hits.front().rigidbody);
  EXPECT_EQ(hits.front().transform->gameObject().name, "near");
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouchesOnTheMaskedLayers) {
  auto names = [&](LayerMask mask, bool triggers) {
    std::vector<std::string> found;
    // The sphere spans 2.8 to 7.2 along x. The near box ends at 3.5 and the masked one starts at
    // 6.5, so touching is enough; the far box, from 8.5, is out of reach.
    for (Collider* collider : physics.OverlapSphere({5, 0, 0}, 2.2f, mask, triggers))
      found.push_back(collider->gameObject().name);
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(names(LayerMask::Everything(), true), (std::vector<std::string>{"masked", "near", "trigger"}));
  EXPECT_EQ(names(AllBut(kOtherLayer), true), (std::vector<std::string>{"near", "trigger"}));
  EXPECT_EQ(names(LayerMask::Everything(), false), (std::vector<std::string>{"masked", "near"}));
  EXPECT_TRUE(physics.OverlapSphere({5, 10, 0}, 1).empty());
}

TEST_F(QueryTest, QueriesSeeWhereTheStepPutBodies) {
  // A resting body knocked away by a fast kinematic one ends the step far from where Bullet last
  // measured it.
  Rigidbody& body = Body(Object("knocked", {0, 10, 0}));
  body.SetUseGravity(false);
  GameObject& hammer = Object("hammer", {0, 10, -1.2f});
  Body(hammer, true);
  Run(1);
  hammer.transform().SetPosition({0, 10, -0.6f});
  Run(1);
  const float z = body.transform().position().z;
  // The probes below are at z + 0.4, so this puts them past 0.9, clear of where the body started.
  // Without that distance a query using the old bounds could still find it.
  ASSERT_GT(z, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 20, z + 0.4f}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "knocked");
  EXPECT_EQ(physics.OverlapSphere({0, 10, z + 0.4f}, 0.05f).size(), 1u);
}

TEST_F(QueryTest, SwitchingThingsOffTakesThemOutOfTheWorldAndBack) {
  GameObject& parent = Object("parent", {0, 0, 20});
  GameObject& child = Object("child", {0, 0, 20}, &parent.transform());
  BoxCollider& box = Box(child);
  auto hitName = [&]() -> std::string {
    RaycastHit hit;
    if (!physics.Raycast({0, 5, 20}, Vector3::Down(), hit)) return "";
    return hit.collider->gameObject().name + (hit.rigidbody ? " of " + hit.rigidbody->gameObject().name : "");
  };
  EXPECT_EQ(hitName(), "child");
  box.SetEnabled(false);
  EXPECT_EQ(hitName(), "");
  box.SetEnabled(true);
  EXPECT_EQ(hitName(), "child");
  // The box itself stays enabled here; an inactive ancestor is enough to take it out of the world.
  parent.SetActive(false);
  EXPECT_EQ(hitName(), "");
  parent.SetActive(true);
  EXPECT_EQ(hitName(), "child");
  // The body arrives after the child's collider already exists, so that collider has to be handed
  // over to it.
  Rigidbody& body = parent.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  EXPECT_EQ(hitName(), "child of parent");
  // Switching off the body does not switch off its collider, which stays in the world on its own.
  body.SetEnabled(false);
  EXPECT_EQ(hitName(), "child");
  body.SetEnabled(true);
  EXPECT_EQ(hitName(), "child of parent");
  engine.Destroy(box);
  EXPECT_EQ(hitName(), "child of parent");  // still there until the end of the frame
  Run(1);
  EXPECT_EQ(hitName(), "");
}

TEST_F(QueryTest, BrokenQueryValuesFindNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({nan, 0, 0}, {1, 0, 0}, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_TRUE(physics.RaycastAll({0, 0, 0}, {1, 0, 0}, nan).empty());
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, nan).empty());
  // Four broken calls leave three warnings, so do not expect one warning for each rejected query.
  EXPECT_EQ(log.Warnings(), 3);
}

TEST(ColliderOutlineTest, DebugDrawingOutlinesEachColliderWhereItIs) {
  // Each shape, moved off its node and scaled with it, is outlined out to its surface and no
  // farther: what a drop or a press can touch is what debug drawing shows.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    Vector3 farthest;  // the outline's farthest reach from the shape's centre along each axis
  };
  // The reach is half the size times the node's scale of 2. The box gives 3 / 2 * 2 = 3 along z,
  // the sphere 0.5 * 2 = 1. The capsule's height includes its round ends, so it reaches 2 / 2 * 2
  // = 2 along y.
  const Case cases[] = {
      {"box",
       [](GameObject& o) {
         o.AddComponent<BoxCollider>().SetSize({1, 2, 3});
       },
       {1, 2, 3}},
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.5f); }, {1, 1, 1}},
      {"capsule",
       [](GameObject& o) {
         CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
         capsule.SetRadius(0.25f);
         capsule.SetHeight(2);
       },
       {0.5f, 2, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.EmplaceService<Physics>();
    DebugDraw& debug = engine.EmplaceService<DebugDraw>(true);
    GameObject& object = engine.CreateObject(c.name);
    object.transform().SetPosition({5, 0, 0});
    object.transform().SetLocalScale({2, 2, 2});
    c.add(object);
    Collider& collider = *object.GetComponent<Collider>();
    collider.SetCenter({0, 1, 0});  // scaled with the node: 2 m above it
    collider.OnDrawGizmos();
    ASSERT_FALSE(debug.lines().empty());
    Vector3 reach;
    for (const DebugLine& line : debug.lines()) {
      for (const Vector3& end : {line.from, line.to}) {
        // The shape's centre is the node's position plus the scaled offset: (5, 0, 0) + 2 * (0, 1,
        // 0).
        Vector3 d = end - Vector3{5, 2, 0};
        reach = {std::max(reach.x, std::fabs(d.x)), std::max(reach.y, std::fabs(d.y)),
                 std::max(reach.z, std::fabs(d.z))};
      }
    }
    EXPECT_NEAR(reach.x, c.farthest.x, 1e-3f);
    EXPECT_NEAR(reach.y, c.farthest.y, 1e-3f);
    EXPECT_NEAR(reach.z, c.farthest.z, 1e-3f);
  }
}

}  // namespace
}  // namespace chimera::testing
