// Skinned meshes: bones move their weighted vertices, blend shapes move by weight, baking gives
// the shape relative to the node with or without its scale, deformation happens only when
// something changed, and only for what the camera may see.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera {
namespace {

/// A limb: a node holding a tube along a chain of three bones, each a child of the one before.
class SkinningTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed after the other members. The pointers below refer to
  // objects made through it and are not deleted by the fixture.
  Engine engine;
  GameObject* root = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
  // The position in this list is the bone index that the weights of the mesh refer to.
  std::vector<Transform*> bones;

  // The local offsets 0, 1 and 1 add up along the chain, so the bones rest at heights 0, 1 and 2
  // in the space of the node. The limb joins the scene last, when its bones and shape are
  // complete.
  void SetUp() override {
    root = &engine.CreateTemplateObject("limb");
    Transform* parent = &root->transform();
    for (int i = 0; i < 3; ++i) {
      GameObject& bone = engine.CreateTemplateObject("bone" + std::to_string(i));
      bone.transform().SetParent(parent, false);
      bone.transform().SetLocalPosition({0, i == 0 ? 0.0f : 1.0f, 0});
      bones.push_back(&bone.transform());
      parent = &bone.transform();
    }
    skin = &root->AddComponent<SkinnedMeshRenderer>();
    skin->shape.kind = ShapeKind::Tube;
    skin->shape.radius = 0.25f;
    skin->shape.rings = 4;
    for (Transform* bone : bones) skin->bones.emplace_back(bone);
    // Away from the origin, so points given in world space by mistake would differ from the
    // node-space points the tests expect.
    root->transform().SetPosition({3, 1, -2});
    engine.AddToScene(*root);
  }

  // Bakes into a new mesh and returns its vertices by value, so a result taken before a change can
  // be compared with one taken after it.
  std::vector<Vector3> Baked(bool useScale = true) {
    Mesh out;
    skin->BakeMesh(out, useScale);
    return out.vertices;
  }
};

TEST_F(SkinningTest, TurningABoneMovesOnlyTheVerticesWeightedToIt) {
  const std::vector<Vector3> before = Baked();
  // The mesh at rest, which carries the weights. Its vertices come in the same order as the baked
  // ones, so one index serves both.
  const Mesh& mesh = *skin->sharedMesh();
  bones[2]->SetLocalEulerAngles({0, 0, 90});
  const std::vector<Vector3> after = Baked();
  ASSERT_EQ(after.size(), before.size());

  const Vector3 pivot{0, 2, 0};  // the last bone, in the node's space
  const Quaternion turn = Quaternion::Euler(0, 0, 90);
  int moved = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    float weight = 0;
    // Adds up the slots that name bone 2, giving its whole share of the vertex. Vertices with a
    // share between 0 and 1 are blended and are not checked.
    for (int k = 0; k < 4; ++k) weight += mesh.boneWeights[i].bones[k] == 2 ? mesh.boneWeights[i].weights[k] : 0;
    if (weight == 0) {
      EXPECT_LT(Vector3::Distance(after[i], before[i]), 1e-5f) << "vertex " << i << " has no weight on the turned bone";
    } else if (weight == 1) {
      // Rotation about the joint: (0.25, 2, 0) is (0.25, 0, 0) from the pivot, turns to (0, 0.25,
      // 0) and lands at (0, 2.25, 0).
      Vector3 expected = pivot + turn * (before[i] - pivot);
      EXPECT_LT(Vector3::Distance(after[i], expected), 1e-4f) << "vertex " << i << " follows the bone rigidly";
      ++moved;
    }
  }
  // Without this the test would also pass if no vertex belonged wholly to the turned bone.
  EXPECT_GT(moved, 0);
}

TEST_F(SkinningTest, BlendShapesMoveVerticesByTheirWeight) {
  // The stretch axis is two units long, yet full weight is expected to give three times the
  // height, so only the direction of the axis may count.
  skin->blendShapes = {{"fat", BlendShapeKind::Inflate, 0.2f, {0, 1, 0}, 1, 0},
                       {"long", BlendShapeKind::Stretch, 0, {0, 2, 0}, 3, 0}};
  skin->Rebuild();
  const Mesh& mesh = *skin->sharedMesh();
  EXPECT_EQ(skin->GetBlendShapeIndex("long"), 1);
  EXPECT_EQ(skin->GetBlendShapeIndex("thin"), -1);

  // Each row sets both weights, so nothing carries over from the row before. The last row has both
  // at work together.
  const struct { float fat, stretch; } cases[] = {{100, 0}, {50, 0}, {0, 100}, {0, 50}, {100, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fat " << c.fat << ", long " << c.stretch);
    skin->SetBlendShapeWeight(0, c.fat);
    skin->SetBlendShapeWeight(1, c.stretch);
    const std::vector<Vector3> baked = Baked();
    for (size_t i = 0; i < baked.size(); ++i) {
      // Deltas add up: out along the normal, and heights times 1 + 2 * weight.
      Vector3 expected = mesh.vertices[i] + mesh.normals[i] * (0.2f * c.fat / 100);
      expected.y += mesh.vertices[i].y * 2 * c.stretch / 100;
      ASSERT_LT(Vector3::Distance(baked[i], expected), 1e-4f) << "vertex " << i;
    }
  }
}

TEST_F(SkinningTest, WeightsOutsideTheRangeAreClampedAndBadCallsChangeNothing) {
  skin->blendShapes = {{"fat", BlendShapeKind::Inflate, 0.2f, {0, 1, 0}, 1, 0}};
  LogCapture log(engine.log());
  skin->SetBlendShapeWeight(0, 150);
  EXPECT_EQ(skin->GetBlendShapeWeight(0), 100);
  skin->SetBlendShapeWeight(0, -5);
  EXPECT_EQ(skin->GetBlendShapeWeight(0), 0);
  // A value away from both limits, so either rejected call below would show if it wrote anything.
  skin->SetBlendShapeWeight(0, 40);
  skin->SetBlendShapeWeight(3, 10);
  skin->SetBlendShapeWeight(0, NAN);
  EXPECT_EQ(skin->GetBlendShapeWeight(0), 40);
  EXPECT_EQ(skin->GetBlendShapeWeight(3), 0);
  EXPECT_TRUE(log.Contains("SkinnedMeshRenderer on limb: there is no blend shape 3 (it has 1)"));
  EXPECT_TRUE(log.Contains("SkinnedMeshRenderer on limb: blend shape weight 0 must be a number"));
}

TEST_F(SkinningTest, BakingWithScaleGivesLocalPointsAndWithoutKeepsTheScaledSize) {
  root->transform().SetLocalScale({2, 3, 4});
  root->transform().SetEulerAngles({0, 30, 0});
  const Mesh& mesh = *skin->sharedMesh();
  Mesh local, sized;
  // With true the bake undoes the whole transform of the node. With false it undoes only the
  // position and rotation, so (0.25, 1, 0) comes out as (0.5, 3, 0) under the scale (2, 3, 4).
  skin->BakeMesh(local, true);
  skin->BakeMesh(sized, false);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // The bones moved and turned with the node, so the shape itself has not changed.
    EXPECT_LT(Vector3::Distance(local.vertices[i], mesh.vertices[i]), 1e-4f);
    EXPECT_LT(Vector3::Distance(sized.vertices[i], Vector3::Scale(mesh.vertices[i], {2, 3, 4})), 1e-4f);
    const Vector3& n = mesh.normals[i];
    // Normals are divided by the scale where positions are multiplied, then made unit length
    // again. That keeps them square to a surface stretched unevenly.
    EXPECT_LT(Vector3::Distance(sized.normals[i], Vector3{n.x / 2, n.y / 3, n.z / 4}.Normalized()), 1e-4f);
    // Scaled back by the node, the unscaled bake lands where the scaled one says.
    EXPECT_LT(Vector3::Distance(root->transform().TransformPoint(local.vertices[i]),
                                root->transform().position() + root->transform().rotation() * sized.vertices[i]),
              1e-3f);
  }
}

TEST_F(SkinningTest, DeformsOnlyWhenABoneOrAWeightChanged) {
  skin->blendShapes = {{"fat", BlendShapeKind::Inflate, 0.2f, {0, 1, 0}, 1, 0}};
  skin->Rebuild();
  // Each call asks for the mesh as a draw would, and the version tells whether that made a new
  // deformation.
  auto version = [&] { return skin->MeshToDraw()->version; };
  const uint32_t first = version();
  EXPECT_EQ(version(), first);
  // The bones are children of the node, so their places relative to it stay the same and the
  // deformed vertices remain valid.
  root->transform().SetPosition({-5, 2, 7});  // the whole limb moves together
  root->transform().SetEulerAngles({10, 20, 30});
  EXPECT_EQ(version(), first);
  bones[1]->SetLocalEulerAngles({15, 0, 0});
  EXPECT_EQ(version(), first + 1);
  skin->SetBlendShapeWeight(0, 30);
  EXPECT_EQ(version(), first + 2);
  EXPECT_EQ(version(), first + 2);
}

// The sphere has to contain every vertex but need not fit tightly, so it may be larger than the
// limb without failing.
TEST_F(SkinningTest, WhatIsKnownBeforeDeformingHoldsEveryDeformedVertex) {
  skin->blendShapes = {{"fat", BlendShapeKind::Inflate, 0.3f, {0, 1, 0}, 1, 0},
                       {"long", BlendShapeKind::Stretch, 0, {0, 1, 0}, 3, 0}};
  skin->Rebuild();
  const struct {
    const char* pose;
    Vector3 bend, reach, grow;
    float fat, stretch;
  } poses[] = {
      {"at rest", {}, {}, {1, 1, 1}, 0, 0},
      {"bent", {0, 0, 90}, {}, {1, 1, 1}, 0, 0},
      {"pulled far away", {30, 0, 0}, {40, -12, 9}, {1, 1, 1}, 0, 0},
      {"grown unevenly", {0, 45, 20}, {}, {3, 0.5f, 2}, 0, 0},
      {"fat and stretched", {0, 0, 45}, {}, {1, 1, 1}, 100, 60},
  };
  for (const auto& p : poses) {
    // Every row sets all five values again, so no pose inherits from the one before.
    bones[1]->SetLocalEulerAngles(p.bend);
    bones[1]->SetLocalPosition(Vector3{0, 1, 0} + p.reach);
    bones[2]->SetLocalScale(p.grow);
    skin->SetBlendShapeWeight(0, p.fat);
    skin->SetBlendShapeWeight(1, p.stretch);
    MeshBounds reach;
    // Asked before MeshToDraw, so the answer must come from the current bones and weights and not
    // from vertices already deformed for this pose.
    ASSERT_TRUE(skin->ReachBeforeDrawing(reach));
    for (const Vector3& v : skin->MeshToDraw()->vertices)
      ASSERT_LE(Vector3::Distance(v, reach.center), reach.radius) << p.pose;
  }
}

TEST_F(SkinningTest, ALimbOutOfSightIsNotDrawnUntilItsBonesCarryItIntoSight) {
  engine.EmplaceService<Screen>(540, 960);
  Graphics& graphics = engine.EmplaceService<Graphics>();
  GameObject& eye = engine.CreateObject("camera");
  eye.tag = "MainCamera";
  eye.AddComponent<Camera>();
  eye.transform().SetPosition({3, 2, -12});  // looking along +Z at the limb
  // A frame is drawn before the counters are read. The limb must count as a renderer whether or
  // not it is culled, so a zero cannot come from its being left out.
  auto culled = [&] {
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(graphics.stats().renderers, 1);
    return graphics.stats().culled;
  };
  EXPECT_EQ(culled(), 0);
  // The node is at z = -2, so the first bone lands at -32, behind the camera at -12.
  bones[0]->SetLocalPosition({0, 0, -30});  // behind the camera, its node left where it was
  EXPECT_EQ(culled(), 1);
  // The node goes behind the camera, and its bones carry the limb back in front of it.
  root->transform().SetPosition({3, 1, -40});
  // From the node at z = -40 the bone comes to -8, in front of the camera at -12. Culling by the
  // position of the node would hide the limb here.
  bones[0]->SetLocalPosition({0, 0, 32});
  EXPECT_EQ(culled(), 0);
}

TEST_F(SkinningTest, ShapesOtherThanTubesFollowTheNearestBones) {
  skin->shape.kind = ShapeKind::Box;
  // Centred at height 1 and 2.5 tall, the box runs from -0.25 to 2.25, past the bones at 0 and 2.
  skin->shape.size = {0.5f, 2.5f, 0.5f};
  skin->shape.offset = {0, 1, 0};
  skin->Rebuild();
  const Mesh& mesh = *skin->sharedMesh();
  ASSERT_EQ(mesh.boneWeights.size(), mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const BoneWeight& w = mesh.boneWeights[i];
    EXPECT_NEAR(w.weights[0] + w.weights[1] + w.weights[2] + w.weights[3], 1.0f, 1e-5f);
    // The box reaches from below the first bone to past the last; each end follows its bone.
    if (mesh.vertices[i].y < 0) {
      EXPECT_EQ(w.bones[0], 0);
    }
    if (mesh.vertices[i].y > 2) {
      EXPECT_EQ(w.bones[0], 2);
    }
    // The first slot must hold the dominant bone, with more than half of the weight.
    EXPECT_GT(w.weights[0], 0.5f);
  }
}

TEST_F(SkinningTest, AClonedLimbBendsOnItsOwn) {
  GameObject& copy = engine.Instantiate(*root);
  auto* copySkin = copy.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(copySkin, nullptr);
  const std::vector<Vector3> before = Baked();
  // The bone is found below the copy. If the cloned renderer still listed the bones of the
  // original, this turn would leave its bake unchanged.
  copy.transform().Find("bone0/bone1")->SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(Baked(), before);
  Mesh bent;
  copySkin->BakeMesh(bent, true);
  EXPECT_NE(bent.vertices, before);
}

TEST_F(SkinningTest, AMissingBoneOrABadBlendShapeIsReported) {
  LogCapture log(engine.log());
  // The last value starts the weight at 100, so a broken shape that was applied anyway would have
  // its full effect.
  skin->blendShapes = {{"squash", BlendShapeKind::Stretch, 0, {0, 0, 0}, 2, 100}};
  skin->Rebuild();
  EXPECT_TRUE(log.Contains("SkinnedMeshRenderer on limb: blend shape \"squash\": its stretch axis has no direction"));
  EXPECT_EQ(Baked(), skin->sharedMesh()->vertices) << "the broken shape moves nothing";

  // After this the last pointer in the fixture's bone list dangles and must not be used. The tube
  // cannot be rebuilt without that node, so the bake comes out empty.
  engine.DestroyImmediate(bones[2]->gameObject());
  skin->Rebuild();
  EXPECT_TRUE(log.Contains("SkinnedMeshRenderer on limb: a Tube: bone 2 is missing"));
  EXPECT_TRUE(Baked().empty());
}

}  // namespace
}  // namespace chimera
