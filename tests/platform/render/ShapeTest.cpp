// Procedural shapes: outward normals, one winding throughout, closed where they should be, and
// clear errors for shapes that cannot be built.

#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshShape.h"

namespace chimera {
namespace {

// One shape to build, with the nodes it runs through when it is a tube; the other kinds pass an
// empty chain. The two flags switch off checks that do not hold for a case: a plane has open
// borders, and for a bent tube the average of the vertices is no reliable inside point to measure
// outwardness from.
struct ShapeCase {
  const char* name;
  MeshShape shape;
  std::vector<Vector3> chain;
  bool closed = true;  // every edge is shared by two triangles
  bool convex = true;  // every normal points away from the centre
};

// Fields not set here keep the defaults of MeshShape, so a test changes just the one it is about
// after calling this.
MeshShape Make(ShapeKind kind, float radius = 0.5f, float height = 2.0f) {
  MeshShape shape;
  shape.kind = kind;
  shape.radius = radius;
  shape.height = height;
  return shape;
}

// The second capsule is the limit case: its height 1.0 is twice its radius 0.5, which leaves a
// straight part of length zero, where a builder could emit triangles without area. The last entry
// puts a reduced shape through the same checks as full ones.
std::vector<ShapeCase> Cases() {
  MeshShape box = Make(ShapeKind::Box);
  box.size = {1, 2, 3};
  MeshShape turned = box;
  turned.rotation = {30, 45, 10};
  turned.offset = {1, -2, 0.5f};
  MeshShape tube = Make(ShapeKind::Tube, 0.3f);
  tube.endRadius = 0.1f;
  MeshShape rounded = Make(ShapeKind::RoundedBox, 0.3f);
  rounded.size = {1, 2, 3};
  rounded.segments = 4;
  MeshShape perNode = Make(ShapeKind::Tube);
  perNode.radii = {0.2f, 0.3f, 0.2f};
  return {
      {"box", box, {}},
      {"turned and moved box", turned, {}},
      {"sphere", Make(ShapeKind::Sphere), {}},
      {"capsule", Make(ShapeKind::Capsule, 0.5f, 3.0f), {}},
      {"capsule without a straight part", Make(ShapeKind::Capsule, 0.5f, 1.0f), {}},
      {"cylinder", Make(ShapeKind::Cylinder), {}},
      {"cone", Make(ShapeKind::Cone), {}},
      {"rounded box", rounded, {}},
      {"plane", Make(ShapeKind::Plane), {}, false, false},
      {"tapering straight tube", tube, {{0, 0, 0}, {0, 1, 0}, {0, 2.5f, 0}}},
      {"bent tube", perNode, {{0, 0, 0}, {0, 1, 0}, {0.5f, 2, 0.3f}}, true, false},
      {"coarsest capsule", CoarserShape(Make(ShapeKind::Capsule, 0.5f, 3.0f), 2), {}},
  };
}

// Positions rounded to a fine grid, so vertices duplicated along seams count as one point.
using Point = std::tuple<long, long, long>;
// Scaling by 10000 before rounding makes 0.5 and 0.50001 both 5000, so small float differences
// between seam vertices do not split an edge in two.
Point Key(const Vector3& v) { return {std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)}; }

TEST(ShapeTest, NormalsPointOutAndEveryTriangleWindsTheSameWay) {
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    // An empty string means the mesh was built; otherwise the text is the error. A failed ASSERT
    // leaves the whole test, so later cases do not run after it.
    ASSERT_EQ(BuildShapeMesh(c.shape, c.chain, mesh), "");
    ASSERT_GT(mesh.vertexCount(), 0);
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.triangles.size() % 3, 0u);

    // The average of the vertices lies inside a convex shape wherever the shape was moved, so the
    // turned box with its offset needs no special treatment. Duplicated seam vertices shift it a
    // little but cannot push it outside.
    Vector3 centre;
    for (const Vector3& v : mesh.vertices) centre += v;
    centre = centre / static_cast<float>(mesh.vertexCount());
    std::map<std::pair<Point, Point>, int> edges;
    int wrong = 0, flat = 0, inward = 0;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
      const uint32_t i[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
      for (uint32_t index : i) ASSERT_LT(index, static_cast<uint32_t>(mesh.vertexCount()));
      const Vector3 &a = mesh.vertices[i[0]], &b = mesh.vertices[i[1]], &c3 = mesh.vertices[i[2]];
      // The cross product points to the side given by the winding, and its length is twice the
      // triangle's area.
      Vector3 face = Vector3::Cross(b - a, c3 - a);
      if (face.Magnitude() < 1e-7f) ++flat;
      // Compares the winding with the sum of the corner normals, since smooth shapes have a
      // different normal at each corner. A triangle whose cross product is exactly zero counts
      // here as well as in flat.
      if (Vector3::Dot(face, mesh.normals[i[0]] + mesh.normals[i[1]] + mesh.normals[i[2]]) <= 0) ++wrong;
      // Edges are stored with their direction: corners 0, 1, 2 give 0 to 1, 1 to 2 and, through
      // the modulo, 2 back to 0.
      for (int k = 0; k < 3; ++k) edges[{Key(mesh.vertices[i[k]]), Key(mesh.vertices[i[(k + 1) % 3]])}] += 1;
    }
    for (int v = 0; v < mesh.vertexCount(); ++v) {
      EXPECT_NEAR(mesh.normals[static_cast<size_t>(v)].Magnitude(), 1.0f, 1e-4f);
      if (c.convex &&
          Vector3::Dot(mesh.normals[static_cast<size_t>(v)], mesh.vertices[static_cast<size_t>(v)] - centre) <= 0)
        ++inward;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing against their normals";
    EXPECT_EQ(flat, 0) << "triangles without area";
    EXPECT_EQ(inward, 0) << "normals pointing inward";
    if (c.closed) {
      // Closed and consistently wound: each edge is walked once each way.
      int unmatched = 0;
      for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        // Neighbours A B C and C B D walk their common edge as B to C and C to B, once each.
        // Turning one of them round would count one direction twice and leave the other missing; a
        // hole leaves an edge with no reverse.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
      }
      EXPECT_EQ(unmatched, 0);
    }
  }
}

TEST(ShapeTest, APlaneFacesUpAndATubeIsWeightedAlongItsNodes) {
  Mesh plane;
  ASSERT_EQ(BuildShapeMesh(Make(ShapeKind::Plane), {}, plane), "");
  for (const Vector3& n : plane.normals) EXPECT_EQ(n, Vector3::Up());

  Mesh tube;
  // The segments are 1 and 2 long, so weighting by node number and weighting by height give
  // different results.
  ASSERT_EQ(BuildShapeMesh(Make(ShapeKind::Tube), {{0, 0, 0}, {0, 1, 0}, {0, 3, 0}}, tube), "");
  ASSERT_EQ(tube.boneWeights.size(), tube.vertices.size());
  for (size_t i = 0; i < tube.vertices.size(); ++i) {
    const BoneWeight& w = tube.boneWeights[i];
    EXPECT_NEAR(w.weights[0] + w.weights[1] + w.weights[2] + w.weights[3], 1.0f, 1e-5f);
    // Along this chain the height tells the place: node 1 at y = 1, node 2 at y = 3.
    float y = tube.vertices[i].y;
    // The place is a node number with a fraction: a height of 2 is halfway between nodes 1 and 2,
    // so 1 + (2 - 1) / 2 = 1.5, which weights of one half on bones 1 and 2 add up to.
    float expectedPlace = y <= 1 ? y : 1 + (y - 1) / 2;
    EXPECT_NEAR(static_cast<float>(w.bones[0]) * w.weights[0] + static_cast<float>(w.bones[1]) * w.weights[1],
                expectedPlace, 1e-4f)
        << "y " << y;
  }
}

TEST(ShapeTest, SmallOnScreenRoundShapesLoseDivisionsTheyDoNotNeed) {
  MeshShape sphere = Make(ShapeKind::Sphere);
  sphere.segments = 32;
  sphere.rings = 16;
  const struct {
    ShapeKind kind;
    float pixels;
    int level;
  } cases[] = {
      {ShapeKind::Sphere, 500, 0}, {ShapeKind::Sphere, 40, 1}, {ShapeKind::Sphere, 8, 2},  {ShapeKind::Sphere, 0.1f, 2},
      {ShapeKind::Box, 1, 0},      {ShapeKind::Tube, 1, 0},    {ShapeKind::Plane, 500, 2},
  };
  for (const auto& c : cases) {
    MeshShape shape = sphere;
    // The divisions stay at 32 and 16 for all kinds, so the cases differ just in kind and size on
    // screen.
    shape.kind = c.kind;
    EXPECT_EQ(DetailLevelFor(shape, c.pixels), c.level) << static_cast<int>(c.kind) << " at " << c.pixels << " pixels";
  }
  MeshShape usual = Make(ShapeKind::Sphere);  // 16 segments
  EXPECT_EQ(DetailLevelFor(usual, 3), 2) << "the last level stops at the fewest divisions that look round";
  // Halving 16 twice would give 4, so the 6 shows the lower limit at work.
  EXPECT_EQ(CoarserShape(usual, 2).segments, 6);
  usual.segments = 6;
  EXPECT_EQ(DetailLevelFor(usual, 3), 0) << "nothing to take away";
  MeshShape half = CoarserShape(sphere, 1);
  EXPECT_EQ(half.segments, 16);
  EXPECT_EQ(half.rings, 8);
  MeshShape few = Make(ShapeKind::Cylinder);
  few.segments = 8;
  EXPECT_EQ(CoarserShape(few, 2).segments, 6) << "never fewer divisions than keep it round";
  // Already below the limit of 6, which must not raise the count.
  few.segments = 4;
  EXPECT_EQ(CoarserShape(few, 2).segments, 4) << "nor more than it had";
}

TEST(ShapeTest, ShapesThatCannotBeBuiltSayWhyAndGiveNothing) {
  MeshShape negative = Make(ShapeKind::Box);
  negative.size = {1, -1, 1};
  MeshShape flatSphere = Make(ShapeKind::Sphere, 0);
  MeshShape fewSegments = Make(ShapeKind::Cylinder);
  fewSegments.segments = 2;
  MeshShape manyRings = Make(ShapeKind::Sphere);
  manyRings.rings = 100000;
  MeshShape lost = Make(ShapeKind::Cone);
  // NaN makes every ordered comparison false, so a check such as "not above zero" has to be
  // written with that in mind.
  lost.offset = {NAN, 0, 0};
  MeshShape thin = Make(ShapeKind::Tube);
  thin.radii = {0.2f, 0};
  // Node numbers in the messages count from zero: the repeated point in the chain of three is
  // nodes 1 and 2.
  const struct {
    MeshShape shape;
    std::vector<Vector3> chain;
    const char* error;
  } cases[] = {
      {negative, {}, "a Box: its size.y must be above zero (got -1)"},
      {flatSphere, {}, "a Sphere: its radius must be above zero (got 0)"},
      {fewSegments, {}, "a Cylinder: its segments must be between 3 and 128 (got 2)"},
      {manyRings, {}, "a Sphere: its rings must be between 2 and 128 (got 100000)"},
      {lost, {}, "a Cone: its offset and rotation must be finite numbers"},
      {Make(ShapeKind::Tube), {{0, 0, 0}}, "a Tube: it needs at least two nodes (got 1)"},
      {Make(ShapeKind::Tube), {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}}, "a Tube: its nodes 1 and 2 are at the same place"},
      {Make(ShapeKind::Tube), {{0, 0, 0}, {0, NAN, 0}}, "a Tube: its node 1 is not at a finite position"},
      {thin, {{0, 0, 0}, {0, 1, 0}}, "a Tube: its radii must be above zero (got 0)"},
  };
  for (const auto& c : cases) {
    Mesh mesh;
    // Starts with a vertex in the mesh, so the checks below tell a mesh that was emptied from one
    // left untouched.
    mesh.vertices = {{1, 2, 3}};
    EXPECT_EQ(BuildShapeMesh(c.shape, c.chain, mesh), c.error);
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles.empty());
  }
}

TEST(ShapeTest, FiltersShareMeshesOfEqualShapesAndReportABadShapeOnce) {
  Engine engine;
  LogCapture log(engine.log());
  MeshShape ball = Make(ShapeKind::Sphere);
  auto& a = engine.CreateObject("a").AddComponent<MeshFilter>();
  auto& b = engine.CreateObject("b").AddComponent<MeshFilter>();
  auto& c = engine.CreateObject("c").AddComponent<MeshFilter>();
  a.shape = ball;
  b.shape = ball;
  c.shape = ball;
  c.shape.radius = 2;
  EXPECT_EQ(a.mesh(), b.mesh());
  EXPECT_NE(a.mesh(), c.mesh());
  // The vertices of a ball of radius 2 lie 2 from its centre; 1.9 leaves room for rounding yet
  // rules out the 0.5 of the other two.
  EXPECT_GT(c.mesh()->vertices[0].Magnitude(), 1.9f);

  c.shape.segments = 1;
  // c has already handed out a mesh for its earlier shape, so the changed one is followed by a
  // rebuild.
  c.Rebuild();
  // Asking repeatedly must give an empty mesh, not null, and log the error a single time.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(c.mesh(), nullptr);
    EXPECT_EQ(c.mesh()->vertexCount(), 0);
  }
  EXPECT_EQ(log.Count("MeshFilter on c: a Sphere: its segments must be between 3 and 128 (got 1)"), 1);
  EXPECT_GT(a.mesh()->vertexCount(), 0);
}

// As a renderer does when its scene is first drawn.
class AsksForItsMesh : public Component {
 public:
  // The result is dropped because the asking is what counts. The object must have a MeshFilter, as
  // the pointer is not checked.
  void Start() override { gameObject().GetComponent<MeshFilter>()->mesh(); }
};

// Each scene is one object whose filter has the shape the scene is named after.
class ShapeScenes : public ContentLoader {
 public:
  bool BuildScene(Engine& engine, const std::string& path, std::vector<GameObject*>& roots,
                  std::vector<std::string>&) override {
    GameObject& root = engine.CreateTemplateObject(path);
    root.AddComponent<MeshFilter>().shape = path == "ball" ? Make(ShapeKind::Sphere) : Make(ShapeKind::Box);
    root.AddComponent<AsksForItsMesh>();
    roots.push_back(&root);
    return true;
  }
  Object* LoadAsset(Engine&, const std::string&, std::vector<std::string>&) override { return nullptr; }
};

TEST(ShapeTest, AReloadGetsTheMeshItsSceneHadAndAMeshTwoScenesDidNotAskForIsLetGo) {
  Engine engine;
  engine.SetContentLoader(std::make_unique<ShapeScenes>());
  engine.sceneList = {"ball", "box"};
  // Returns the identity as a number rather than the mesh's address: the number can still be
  // compared once the mesh is gone, while a freed address could be reused by a new mesh.
  auto loaded = [&](int scene) {
    engine.LoadScene(scene);
    engine.Frame(1.0f / 60.0f);
    engine.Frame(1.0f / 60.0f);
    return engine.Roots().front()->GetComponent<MeshFilter>()->mesh()->identity.value();
  };
  const uint64_t ball = loaded(0);
  // The same mesh, so its GPU copy is drawn again rather than uploaded again.
  EXPECT_EQ(loaded(0), ball);
  EXPECT_NE(loaded(1), ball);
  EXPECT_EQ(loaded(0), ball) << "one scene between keeps it";
  loaded(1);
  loaded(1);
  // Two box scenes in a row did not ask for the ball, so it was let go: a ball now is a new mesh.
  EXPECT_NE(loaded(0), ball);
}

}  // namespace
}  // namespace chimera
