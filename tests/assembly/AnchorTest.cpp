/*
 * Checks that parts tied to a vertex of a skinned mesh keep to it while evolution steps reshape
 * the body. The fixture fills in a creature while it is inactive, then activates it and steps the
 * world, so a test starts with the anchor's vertices already sampled. Drop ties a part to the
 * surface; Evolve and Devolve then change the blend shape weight, and the tests compare the part's
 * local position with the vertices the anchor holds.
 */
#include <gtest/gtest.h>

#include "assembly/VertexData.h"
#include "body/ReferenceBody.h"
#include "evolution/EvolutionLogic.h"
#include "evolution/EvolveData.h"
#include "game/GameWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera::testing {
namespace {

/// A body with a skinned sphere that a stage effect inflates, and the anchor on the body.
class AnchorTest : public ::testing::Test {
 protected:
  GameWorld world;
  GameObject* body = nullptr;
  GameObject* meshNode = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
  VertexData* anchor = nullptr;
  EvolutionLogic* evolution = nullptr;
  ReferenceBody* creature = nullptr;

  void SetUp() override {
    GameObject& root = world.Make("Creature");
    // Inactive while the components are added and filled in, so that activation further down finds
    // the finished data.
    root.SetActive(false);
    creature = &root.AddComponent<ReferenceBody>();
    body = &world.Make("Body", &root);
    evolution = &body->AddComponent<EvolutionLogic>();
    evolution->scaleData = {1};
    evolution->evolveStages = {0};
    anchor = &body->AddComponent<VertexData>();
    meshNode = &world.Make("Torso", body);
    meshNode->transform().SetLocalPosition({0, 0.5f, 0});
    GameObject& bone = world.Make("Spine", meshNode);
    skin = &meshNode->AddComponent<SkinnedMeshRenderer>();
    skin->shape.kind = ShapeKind::Sphere;
    skin->shape.radius = 1.0f;
    skin->shape.segments = 8;
    skin->shape.rings = 4;
    skin->bones = {&bone.transform()};
    BlendShapeDescription grow;
    grow.name = "Grow";
    grow.kind = BlendShapeKind::Inflate;
    grow.amount = 0.5f;
    skin->blendShapes = {grow};
    EvolveData& effect = meshNode->AddComponent<EvolveData>();
    effect.updateBlendShape = true;
    effect.blendIndex = 0;
    // Indexed by level: weight 0 at the start, 100 at level 1 and 50 at level 2. With an inflate
    // amount of 0.5 the surface moves out by 0, 0.5 and 0.25.
    effect.blendShapeData = {0, 100, 50};
    creature->evolutionLogic = evolution;
    root.SetActive(true);
    world.Step();
    creature->AllPartsAdded();
  }

  /// A part dropped at a point given in the mesh node's space.
  Transform& Drop(const std::string& name, const Vector3& local) {
    GameObject& part = world.Make(name);
    // The new part has no parent yet, so the point is converted to world space. SetAsChild then
    // puts the part under the mesh node, where its local position can be compared with the
    // vertices directly.
    part.transform().SetPosition(meshNode->transform().TransformPoint(local));
    // An uneven tilt, so that a lost or altered rotation would show.
    part.transform().SetEulerAngles({10, 20, 30});
    anchor->SetAsChild(part.transform());
    return part.transform();
  }
};

TEST_F(AnchorTest, APartOnAVertexFollowsItThroughEvolutionSteps) {
  ASSERT_FALSE(anchor->vertices.empty());
  EXPECT_EQ(anchor->vertices.size(), anchor->normals.size());
  // The highest vertex is the north pole, whose normal points straight up.
  int top = 0;
  for (size_t i = 0; i < anchor->vertices.size(); ++i) {
    // The strict comparison keeps the lowest index if several vertices share the top height, which
    // is also how the anchor settles a tie.
    if (anchor->vertices[i].y > anchor->vertices[static_cast<size_t>(top)].y) top = static_cast<int>(i);
  }
  Vector3 pole = anchor->vertices[static_cast<size_t>(top)];
  Transform& part = Drop("Eye", pole);
  ASSERT_EQ(anchor->childDatas.size(), 1u);
  EXPECT_EQ(anchor->childDatas[0].vertex, top);
  EXPECT_TRUE(anchor->childDatas[0].offset == Vector3::Zero());
  EXPECT_EQ(part.parent(), &meshNode->transform());
  Quaternion turned = part.rotation();

  creature->Evolve();  // level 1: the blend shape at 100 moves the pole out by 0.5 along its normal
  EXPECT_NEAR(part.localPosition().y, pole.y + 0.5f, 1e-4f);
  EXPECT_TRUE(part.localPosition() == anchor->vertices[static_cast<size_t>(top)]);
  creature->Evolve();  // level 2: 50
  EXPECT_NEAR(part.localPosition().y, pole.y + 0.25f, 1e-4f);
  // Two steps back lead from level 2 through 1 to 0, where the weight is 0 again and the part must
  // be back on the undeformed pole.
  creature->Devolve();
  creature->Devolve();
  EXPECT_TRUE(part.localPosition() == pole);
  EXPECT_TRUE(part.rotation() == turned);  // only the position follows the surface
}

TEST_F(AnchorTest, ThePartMovesByAsMuchAsItsVertexMoved) {
  // Slightly off the surface: the pole of a sphere of radius 1 is at height 1, so the part sits
  // 0.05 to the side of it and 0.1 above.
  Vector3 nearPole = Vector3(0.05f, 1.1f, 0.0f);
  Transform& part = Drop("Horn", nearPole);
  // Copied by value, because Evolve changes the anchor's vertices.
  Vector3 before = anchor->vertices[static_cast<size_t>(anchor->childDatas[0].vertex)];
  creature->Evolve();
  Vector3 after = anchor->vertices[static_cast<size_t>(anchor->childDatas[0].vertex)];
  EXPECT_TRUE(part.localPosition() == nearPole + (after - before));
}

TEST_F(AnchorTest, EqualDistancesTieToTheLowestIndexAndFarVerticesAreNeverChosen) {
  // The sphere repeats the vertices of its seam: two indices at exactly the same place.
  size_t first = 0, second = 0;
  // A pair always has j greater than i, so second is at least 1 once one is found, and 0 can stand
  // for not found yet.
  for (size_t i = 0; i < anchor->vertices.size() && second == 0; ++i) {
    for (size_t j = i + 1; j < anchor->vertices.size(); ++j) {
      if (anchor->vertices[i].Identical(anchor->vertices[j])) {
        first = i;
        second = j;
        break;
      }
    }
  }
  ASSERT_GT(second, first);
  // One percent beyond the surface, the point is still equally far from both twins, so only the
  // index order decides.
  Result tie = anchor->GetVertex(anchor->vertices[first] * 1.01f);
  EXPECT_EQ(tie.index, static_cast<int>(first));
  Result far = anchor->GetVertex({200000, 0, 0});
  // A miss reports index 0 too, so the index alone does not tell it from a hit on the first
  // vertex.
  EXPECT_EQ(far.index, 0);
  EXPECT_TRUE(far.vertex == Vector3::Zero());
}

TEST_F(AnchorTest, APartIsTiedOnceAndSamplingPositionsLeavesTheNormals) {
  Transform& part = Drop("Eye", anchor->vertices[3]);
  anchor->SetAsChild(part);
  EXPECT_EQ(anchor->childDatas.size(), 1u);

  std::vector<Vector3> normals = anchor->normals;
  skin->SetBlendShapeWeight(0, 100);
  // Called for its side effect of sampling the vertices at the new weight; the result is not
  // needed.
  anchor->GetVertex(Vector3::Zero());
  EXPECT_FALSE(anchor->vertices[0] == Vector3(0, 1, 0));
  EXPECT_EQ(anchor->normals.size(), normals.size());
  for (size_t i = 0; i < normals.size(); ++i) EXPECT_TRUE(anchor->normals[i] == normals[i]);
}

TEST_F(AnchorTest, StaleEntriesAreLeftAloneWhenTheBodyIsReshaped) {
  Transform& gone = Drop("Gone", anchor->vertices[1]);
  Transform& kept = Drop("Kept", anchor->vertices[2]);
  // The part is destroyed without being untied first, which is how a stale entry comes about.
  world.engine.Destroy(gone.gameObject());
  world.Step();
  anchor->childDatas.push_back({&kept, Vector3::Zero(), 100000});  // an index the mesh does not have
  creature->Evolve();
  // This part now has two entries, a good one and one with the bad index. Its vertex has weight 0
  // in neither step, so the comparison uses the anchor's current vertices, and the bad entry must
  // not have moved the part off them.
  EXPECT_TRUE(kept.localPosition() == anchor->vertices[2]);
}

TEST_F(AnchorTest, TheLastActiveSkinnedMeshIsTheOneInUse) {
  // Made after the torso under the same body, so it comes later in the search.
  GameObject& other = world.Make("Other", body);
  SkinnedMeshRenderer& second = other.AddComponent<SkinnedMeshRenderer>();
  second.shape.kind = ShapeKind::Box;
  anchor->UpdateAllChildPosition();
  EXPECT_EQ(anchor->skinnedMeshRenderer.Get(), &second);
  // An inactive object drops out of the search, and the choice falls back to the torso's mesh.
  other.SetActive(false);
  anchor->UpdateAllChildPosition();
  EXPECT_EQ(anchor->skinnedMeshRenderer.Get(), skin);
}

}  // namespace
}  // namespace chimera::testing
