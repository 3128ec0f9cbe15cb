/*
 * Turns a collider's description and its node's scale into a Bullet shape. BuildShape picks the
 * builder by kind: boxes, spheres and capsules get the scale without its signs, while meshes get
 * it signed, so that a mirrored node mirrors its vertices. A mesh must pass CheckMesh before Hull
 * or Triangles runs, since both index the vertex list unchecked. A refused mesh leaves the shape
 * null and the reason in problem; sizes near zero are raised to small minimums instead.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/render/Mesh.h"

namespace chimera::physics_detail {

namespace {

// Thinner boxes are thickened to this half size, so that the solver has something to push.
constexpr btScalar kMinimumHalfSize = 0.001f;
// Bullet's usual collision margin, shrunk for small boxes so that it stays inside them.
constexpr btScalar kBoxMargin = 0.04f;
// Hulls grow by their margin; a thin one keeps pieces close to their drawn size.
constexpr btScalar kHullMargin = 0.01f;
// Keeps a sphere or capsule from collapsing to a point when its radius or scale is 0.
constexpr btScalar kMinimumRadius = 1e-4f;

Vector3 Magnitudes(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::unique_ptr<btCollisionShape> Box(const Vector3& size, const Vector3& scale) {
  // BuildShape has already dropped the signs of scale, so only size needs it here; a size of 2 at
  // scale 3 gives a half size of 3.
  Vector3 half = Vector3::Scale(Magnitudes(size), scale) * 0.5f;
  for (int i = 0; i < 3; ++i) half[i] = std::max(half[i], kMinimumHalfSize);
  auto box = std::make_unique<btBoxShape>(ToBullet(half));
  // Half sizes of 0.5, 0.5 and 0.02 give a margin of 0.01; once the smallest half size reaches
  // 0.08 the full 0.04 applies.
  box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

std::unique_ptr<btCollisionShape> Capsule(const ColliderShape& description, const Vector3& scale) {
  const int axis = description.direction;
  float across = 0;
  // The larger of the two scales across the axis is used, as a Bullet capsule can only be round.
  for (int i = 0; i < 3; ++i) {
    if (i != axis) across = std::max(across, scale[i]);
  }
  // Radius 0.5 and height 2 at scale 1 leave 1 between the centres; a height of 1 or less leaves
  // 0, which is a ball.
  const btScalar radius = std::max(std::fabs(description.radius) * across, kMinimumRadius);
  // Our height includes the caps; Bullet's is the distance between their centres.
  const btScalar between = std::max(std::fabs(description.height) * scale[axis] - 2 * radius, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, between);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, between);
  return std::make_unique<btCapsuleShape>(radius, between);
}

bool CheckMesh(const Mesh& mesh, std::string& problem) {
  if (mesh.triangles.empty()) {
    problem = "its mesh has no triangles";
    return false;
  }
  if (mesh.triangles.size() % 3 != 0) {
    problem = "its mesh's triangle list does not hold whole triangles";
    return false;
  }
  for (uint32_t index : mesh.triangles) {
    if (index >= mesh.vertices.size()) {
      problem = "its mesh has a triangle with vertex " + std::to_string(index) + " of " +
                std::to_string(mesh.vertices.size());
      return false;
    }
  }
  for (const Vector3& vertex : mesh.vertices) {
    if (!vertex.IsFinite()) {
      problem = "its mesh has a vertex that is not a finite number";
      return false;
    }
  }
  return true;
}

void Hull(const Mesh& mesh, const Vector3& scale, BuiltShape& built) {
  auto hull = std::make_unique<btConvexHullShape>();
  // Only the vertices that triangles use count.
  std::vector<bool> used(mesh.vertices.size(), false);
  for (uint32_t index : mesh.triangles) used[index] = true;
  // Passing false puts off the bounds update, which recalcLocalAabb then does once for all points.
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    if (used[i]) hull->addPoint(ToBullet(Vector3::Scale(mesh.vertices[i], scale)), false);
  }
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  built.shape = std::move(hull);
}

void Triangles(const Mesh& mesh, const Vector3& scale, BuiltShape& built) {
  auto triangles = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    triangles->addTriangle(ToBullet(Vector3::Scale(mesh.vertices[mesh.triangles[i]], scale)),
                           ToBullet(Vector3::Scale(mesh.vertices[mesh.triangles[i + 1]], scale)),
                           ToBullet(Vector3::Scale(mesh.vertices[mesh.triangles[i + 2]], scale)));
  }
  built.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  // The mesh shape reads the triangles through a pointer and does not own them, so they must live
  // as long as it does.
  built.triangles = std::move(triangles);
  built.concave = true;
}

}  // namespace

BuiltShape BuildShape(const ColliderShape& description, const Vector3& scale, bool convexOnly, std::string& problem) {
  BuiltShape built;
  const Vector3 size = Magnitudes(scale);
  switch (description.kind) {
    case ColliderShape::Kind::Box:
      built.shape = Box(description.size, size);
      break;
    case ColliderShape::Kind::Sphere:
      built.shape = std::make_unique<btSphereShape>(
          std::max(std::fabs(description.radius) * std::max({size.x, size.y, size.z}), kMinimumRadius));
      break;
    case ColliderShape::Kind::Capsule:
      built.shape = Capsule(description, size);
      break;
    case ColliderShape::Kind::Mesh:
      if (!description.mesh) {
        problem = "it has no mesh";
        break;
      }
      if (!CheckMesh(*description.mesh, problem)) break;
      // convexOnly wins over the description, so a caller that asks for a convex shape never gets
      // a triangle mesh.
      if (convexOnly || description.convex)
        Hull(*description.mesh, scale, built);
      else
        Triangles(*description.mesh, scale, built);
      break;
  }
  return built;
}

}  // namespace chimera::physics_detail
