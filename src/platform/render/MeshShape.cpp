/*
 * Turns a shape description into vertices, normals, texture coordinates and triangles, and picks
 * coarser descriptions for drawing a shape small. BuildShapeMesh runs Check first, then hands a
 * Builder to the function for the shape's kind, and last rotates and offsets the result. The
 * flat-sided kinds are made of Grid patches, and the round ones are lists of Ring that Sweep
 * joins, closed with Disc where an end is open. Sizes and divisions are tested before a vertex is
 * added, so the building functions divide by them without testing again. DetailLevelFor and
 * CoarserShape share the same lower limits and must change together.
 */
#include "platform/render/MeshShape.h"

#include <algorithm>
#include <cmath>

namespace chimera {

namespace {

// Upper limit for segments and rings. It bounds the size of a mesh: one surface of 128 by 128
// divisions has 129 * 129 = 16641 vertices, and a rounded box has six of them.
constexpr int kMaxDivisions = 128;

std::string Number(float value) { return FormatGeneral(value); }

/// One circle of a swept surface. right x up = axis, and the rings of a sweep go along +axis,
/// which makes every swept quad face outward.
struct Ring {
  Vector3 center;
  Vector3 right, up, axis;
  // Exactly 0 marks a ring that is a single point, and Sweep then leaves out the triangles without
  // area beside it.
  float radius = 0;
  // The vertex normal is normalRadial * (direction from the centre) + normalAxial * axis.
  float normalRadial = 1;
  // The two factors need not form a unit vector, because AddVertex normalizes the sum.
  float normalAxial = 0;
  float v = 0;               // texture coordinate along the sweep
  float chainPosition = -1;  // tube: node index plus the fraction of the span to the next node
};

/// Any unit vector at right angles to a unit direction.
Vector3 Perpendicular(const Vector3& direction) {
  // The helper must not be nearly parallel to the direction, or the cross product would shrink
  // toward zero. With |x| at 0.9 or more, |y| of a unit vector is at most about 0.44, so Up is far
  // enough away; below that, Right is.
  Vector3 helper = std::fabs(direction.x) < 0.9f ? Vector3::Right() : Vector3::Up();
  return Vector3::Cross(direction, helper).Normalized();
}

// Appends to a mesh it does not own, so the mesh must outlive it. Vertices are not shared between
// calls, which keeps edges between separate patches sharp. Each call takes the current vertex
// count as the base for its indices, so patches can be added one after another.
class Builder {
 public:
  explicit Builder(Mesh& mesh) : mesh_(mesh) {}

  // Grows the four per-vertex arrays together, so one index is valid in all of them. The normal
  // may have any length above zero. A chainPosition of -1 means the vertex does not belong to a
  // tube.
  uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv, float chainPosition) {
    mesh_.vertices.push_back(position);
    mesh_.normals.push_back(normal.Normalized());
    mesh_.uvs.push_back(uv);
    chainPositions_.push_back(chainPosition);
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }

  /// A flat patch from corner along u and v, divided in a grid; it faces u x v.
  void Grid(const Vector3& corner, const Vector3& u, const Vector3& v, int divisions) {
    // Its length is the patch's area, not 1; AddVertex normalizes it. All vertices of the patch
    // share it, so the patch is shaded flat.
    Vector3 normal = Vector3::Cross(u, v);
    uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    for (int j = 0; j <= divisions; ++j) {
      for (int i = 0; i <= divisions; ++i) {
        float fu = static_cast<float>(i) / static_cast<float>(divisions);
        float fv = static_cast<float>(j) / static_cast<float>(divisions);
        AddVertex(corner + u * fu + v * fv, normal, {fu, fv}, -1);
      }
    }
    GridTriangles(base, divisions, divisions, nullptr);
  }

  /// Joins consecutive rings into a closed surface.
  void Sweep(const std::vector<Ring>& rings, int segments) {
    uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    std::vector<bool> collapsed;
    for (const Ring& ring : rings) {
      // The comparison is exact, so callers must store a literal 0 for a pole. The sine of a float
      // pi is a tiny number other than 0 and would not count as collapsed.
      collapsed.push_back(ring.radius == 0.0f);
      // A ring gets segments + 1 vertices. The first and last share a position but have texture u
      // 0 and 1, so the texture does not run backward across the last quad.
      for (int s = 0; s <= segments; ++s) {
        float angle = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        // The seam closes exactly on the first vertex's position.
        if (s == segments) angle = 0;
        Vector3 radial = ring.right * std::cos(angle) + ring.up * std::sin(angle);
        Vector3 normal = radial * ring.normalRadial + ring.axis * ring.normalAxial;
        AddVertex(ring.center + radial * ring.radius, normal,
                  {static_cast<float>(s) / static_cast<float>(segments), ring.v}, ring.chainPosition);
      }
    }
    // Columns run from right toward up and rows along the axis. Since up x axis = right, the quads
    // face away from the centre line.
    GridTriangles(base, segments, static_cast<int>(rings.size()) - 1, &collapsed);
  }

  /// A flat disc facing right x up.
  void Disc(const Vector3& center, const Vector3& right, const Vector3& up, float radius, int segments,
            float chainPosition) {
    Vector3 normal = Vector3::Cross(right, up);
    uint32_t middle = AddVertex(center, normal, {0.5f, 0.5f}, chainPosition);
    for (int s = 0; s <= segments; ++s) {
      float angle = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      if (s == segments) angle = 0;
      float c = std::cos(angle), n = std::sin(angle);
      AddVertex(center + (right * c + up * n) * radius, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * n}, chainPosition);
    }
    // The fan relies on the rim vertices following the middle one directly: rim vertex s is middle
    // + 1 + s. The rim has segments + 1 vertices, so rim + 1 exists for the last triangle too.
    for (int s = 0; s < segments; ++s) {
      uint32_t rim = middle + 1 + static_cast<uint32_t>(s);
      Triangle(middle, rim, rim + 1);
    }
  }

  /// Pulls every vertex onto the box of half-extents inner, then out by radius along the pull.
  void RoundOnto(const Vector3& inner, float radius) {
    // Works on the whole mesh, so the faces must all be in place and nothing else may be. With a
    // box of side 2 and radius 0.5, inner is 0.5: the corner (1, 1, 1) has its core at (0.5, 0.5,
    // 0.5) and moves to about 0.79 on each axis, while the face centre (1, 0, 0) stays where it
    // is.
    for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
      const Vector3 p = mesh_.vertices[i];
      const Vector3 core{Mathf::Clamp(p.x, -inner.x, inner.x), Mathf::Clamp(p.y, -inner.y, inner.y),
                         Mathf::Clamp(p.z, -inner.z, inner.z)};
      const Vector3 out = (p - core).Normalized();
      // The pull is zero when the radius is so small that subtracting it from the half side
      // changes nothing in float. The normal from the flat face is used then.
      const Vector3 normal = out.SqrMagnitude() > 0 ? out : mesh_.normals[i];
      mesh_.vertices[i] = core + normal * radius;
      mesh_.normals[i] = normal;
    }
  }

  /// Weights every vertex to the two chain nodes around its place along the chain.
  void WeightByChain(int nodeCount) {
    // Needs at least two nodes, and must run after the last vertex is added, or later vertices
    // would have no weights.
    mesh_.boneWeights.resize(mesh_.vertices.size());
    for (size_t i = 0; i < chainPositions_.size(); ++i) {
      float position = Mathf::Clamp(chainPositions_[i], 0.0f, static_cast<float>(nodeCount - 1));
      // The limit keeps node + 1 a valid bone at the end of the chain. With three nodes, position
      // 1.25 gives bones 1 and 2 the weights 0.75 and 0.25, and position 2 gives bones 1 and 2 the
      // weights 0 and 1.
      int node = std::min(static_cast<int>(position), nodeCount - 2);
      float t = position - static_cast<float>(node);
      BoneWeight& w = mesh_.boneWeights[i];
      w.bones[0] = node;
      w.weights[0] = 1.0f - t;
      w.bones[1] = node + 1;
      w.weights[1] = t;
    }
  }

 private:
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c}); }

  // Vertex (i, j) is base + j * (columns + 1) + i; each quad is split along its (i, j)-(i+1, j+1)
  // diagonal. A collapsed row (all its vertices at one point) loses the triangle that would
  // have no area.
  void GridTriangles(uint32_t base, int columns, int rows, const std::vector<bool>* collapsed) {
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j) {
      bool lowCollapsed = collapsed && (*collapsed)[static_cast<size_t>(j)];
      bool highCollapsed = collapsed && (*collapsed)[static_cast<size_t>(j) + 1];
      for (int i = 0; i < columns; ++i) {
        // With 4 columns the stride is 5, so from base 0 the quad at i = 1, j = 2 has the corners
        // 11, 12, 16 and 17.
        uint32_t i00 = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
        uint32_t i10 = i00 + 1, i01 = i00 + stride, i11 = i01 + 1;
        // On a collapsed low row i00 and i10 are the same point, so this triangle is the empty
        // one; on a collapsed high row it is the other, where i11 and i01 meet.
        if (!lowCollapsed) Triangle(i00, i10, i11);
        if (!highCollapsed) Triangle(i00, i11, i01);
      }
    }
  }

  Mesh& mesh_;
  // One entry per mesh vertex, in the same order; WeightByChain turns them into bone weights.
  std::vector<float> chainPositions_;
};

// A frame whose rings run along +Y.
Ring UpRing(float y, float radius, float normalRadial, float normalAxial, float v) {
  Ring ring;
  ring.center = {0, y, 0};
  ring.axis = Vector3::Up();
  ring.right = Vector3::Forward();
  ring.up = Vector3::Right();  // forward x right = up
  ring.radius = radius;
  ring.normalRadial = normalRadial;
  ring.normalAxial = normalAxial;
  ring.v = v;
  return ring;
}

// Caps on round shapes standing along Y.
void TopCap(Builder& b, float y, float radius, int segments) {
  b.Disc({0, y, 0}, Vector3::Forward(), Vector3::Right(), radius, segments, -1);
}
// Right and Forward trade places compared with TopCap, which turns the disc to face down.
void BottomCap(Builder& b, float y, float radius, int segments) {
  b.Disc({0, y, 0}, Vector3::Right(), Vector3::Forward(), radius, segments, -1);
}

// Each face has its own four vertices, 24 in all, so the normals stay flat up to the edges.
void BuildBox(Builder& b, const Vector3& size) {
  const Vector3 normals[] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                             Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
  for (const Vector3& n : normals) {
    Vector3 u = Perpendicular(n);
    Vector3 v = Vector3::Cross(n, u);  // u x v = n
    // u and v each lie along one axis, so scaling by size picks that axis's edge length and keeps
    // the sign. Sizes are above zero, so su x sv still points along n.
    Vector3 su = Vector3::Scale(u, size), sv = Vector3::Scale(v, size);
    Vector3 centre = Vector3::Scale(n, size) * 0.5f;
    b.Grid(centre - su * 0.5f - sv * 0.5f, su, sv, 1);
  }
}

// Each face a grid, every point pulled onto the box shrunk by the radius and pushed back out by
// it along the way it was pulled: flat faces, round edges and corners, smooth normals.
void BuildRoundedBox(Builder& b, const Vector3& size, float radius, int divisions) {
  const Vector3 half = size * 0.5f;
  const Vector3 inner{half.x - radius, half.y - radius, half.z - radius};
  const Vector3 normals[] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                             Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
  for (const Vector3& n : normals) {
    const Vector3 u = Perpendicular(n);
    const Vector3 v = Vector3::Cross(n, u);
    const Vector3 su = Vector3::Scale(u, size), sv = Vector3::Scale(v, size);
    const Vector3 corner = Vector3::Scale(n, half) - su * 0.5f - sv * 0.5f;
    b.Grid(corner, su, sv, divisions);
  }
  // Must follow the loop, since it moves the finished grids. Vertices that neighbouring faces have
  // at the same place on an edge are pulled the same way, so the faces still meet there with equal
  // normals and the edge looks smooth.
  b.RoundOnto(inner, radius);
}

// Rings go from the bottom pole (phi 0) to the top one (phi pi), the +Y order that Sweep needs to
// face outward. On the unit sphere a point equals its normal, so sin(phi) and -cos(phi) serve as
// both.
void BuildSphere(Builder& b, float radius, int segments, int rings) {
  std::vector<Ring> sweep;
  for (int j = 0; j <= rings; ++j) {
    float phi = Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
    float ringRadius = (j == 0 || j == rings) ? 0.0f : std::sin(phi);
    sweep.push_back(UpRing(-radius * std::cos(phi), radius * ringRadius, ringRadius, -std::cos(phi),
                           static_cast<float>(j) / static_cast<float>(rings)));
  }
  b.Sweep(sweep, segments);
}

void BuildCapsule(Builder& b, float radius, float height, int segments, int rings) {
  float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  // Each half gets half the rings, an odd count rounded down, but at least one step.
  int capRings = std::max(1, rings / 2);
  std::vector<Ring> sweep;
  // j counts through both halves: 0 is the bottom pole, capRings the equator and 2 * capRings the
  // top pole. With radius 0.5 and height 2 the equators lie at y -0.5 and 0.5, where the texture's
  // v is 0.25 and 0.75.
  auto addCap = [&](float centreY, int first, int last) {
    for (int j = first; j <= last; ++j) {
      float phi = 0.5f * Mathf::PI * static_cast<float>(j) / static_cast<float>(capRings);
      float ringRadius = (j == 0 || j == 2 * capRings) ? 0.0f : std::sin(phi);
      float y = centreY - radius * std::cos(phi);
      sweep.push_back(UpRing(y, radius * ringRadius, ringRadius, -std::cos(phi), (y + height * 0.5f) / height));
    }
  };
  addCap(-half, 0, capRings);
  // Without a straight part the two equators coincide; keep one.
  addCap(half, half > 0 ? capRings : capRings + 1, 2 * capRings);
  b.Sweep(sweep, segments);
}

void BuildCylinder(Builder& b, float radius, float height, int segments) {
  // The caps repeat the side's rim vertices with normals along Y, which keeps the rim a hard edge.
  b.Sweep({UpRing(-height * 0.5f, radius, 1, 0, 0), UpRing(height * 0.5f, radius, 1, 0, 1)}, segments);
  TopCap(b, height * 0.5f, radius, segments);
  BottomCap(b, -height * 0.5f, radius, segments);
}

// In (outward, up) terms the side runs along (-radius, height), so (height, radius) is at right
// angles to it: radius 3 and height 4 give the normal (0.8, 0.6). The apex keeps one vertex per
// segment step, each with its own normal, so the shading runs smoothly around the tip.
void BuildCone(Builder& b, float radius, float height, int segments) {
  // The side leans inward toward the apex; its normal leans up by as much.
  b.Sweep({UpRing(-height * 0.5f, radius, height, radius, 0), UpRing(height * 0.5f, 0, height, radius, 1)}, segments);
  BottomCap(b, -height * 0.5f, radius, segments);
}

void BuildPlane(Builder& b, const Vector3& size, int divisions) {
  // Facing +Y: u along +X, v along -Z.
  Vector3 u{size.x, 0, 0}, v{0, 0, -size.z};
  // Texture v is 0 along the +Z edge and 1 along the -Z edge.
  b.Grid({-size.x * 0.5f, 0, size.z * 0.5f}, u, v, divisions);
}

// Returns what is wrong, or an empty string. The nodes and radii are tested before the first
// vertex is added. It relies on Check for segments and rings.
std::string BuildTube(Builder& b, const MeshShape& shape, const std::vector<Vector3>& points) {
  const int count = static_cast<int>(points.size());
  if (count < 2) return "it needs at least two nodes (got " + std::to_string(count) + ")";
  for (int k = 0; k < count; ++k) {
    if (!points[static_cast<size_t>(k)].IsFinite())
      return "its node " + std::to_string(k) + " is not at a finite position";
  }
  std::vector<float> lengths;
  float total = 0;
  for (int k = 0; k + 1 < count; ++k) {
    float length = Vector3::Distance(points[static_cast<size_t>(k)], points[static_cast<size_t>(k) + 1]);
    // Span lengths are divisors further down. The negated comparison also refuses a NaN length.
    if (!(length > 1e-6f))
      return "its nodes " + std::to_string(k) + " and " + std::to_string(k + 1) + " are at the same place";
    lengths.push_back(length);
    total += length;
  }
  std::vector<float> radii;
  // A list of any other length is passed over for the taper below.
  if (shape.radii.size() == points.size()) {
    radii = shape.radii;
  } else {
    float end = shape.endRadius < 0 ? shape.radius : shape.endRadius;
    float along = 0;
    for (int k = 0; k < count; ++k) {
      // The taper follows distance, not node number. With nodes at 0, 1 and 4 along a line and
      // radii going from 1 to 0.5, the middle node lies at a quarter of the way and gets 0.875.
      radii.push_back(Mathf::Lerp(shape.radius, end, along / total));
      if (k + 1 < count) along += lengths[static_cast<size_t>(k)];
    }
  }
  for (float r : radii) {
    // An endRadius of 0 ends up here too, so a tube cannot taper to a point.
    if (!(r > 0) || !std::isfinite(r)) return "its radii must be above zero (got " + Number(r) + ")";
  }

  std::vector<Ring> sweep;
  Vector3 right;
  float along = 0;
  for (int k = 0; k + 1 < count; ++k) {
    const Vector3& from = points[static_cast<size_t>(k)];
    Vector3 direction = (points[static_cast<size_t>(k) + 1] - from) / lengths[static_cast<size_t>(k)];
    float r0 = radii[static_cast<size_t>(k)], r1 = radii[static_cast<size_t>(k) + 1];
    // Radius gained per unit of length. A span thinning from 1 to 0.5 over a length of 2 has slope
    // -0.25, so its normal is (1, 0.25) before normalizing and leans forward along the axis.
    float slope = (r1 - r0) / lengths[static_cast<size_t>(k)];
    bool last = k + 2 == count;
    // Neighbouring spans share the joint's ring, so there are (count - 1) * rings + 1 rings: 17
    // for three nodes and 8 rings.
    for (int j = 0; j <= shape.rings; ++j) {
      if (j == shape.rings && !last) break;  // the next span starts with this ring
      float t = static_cast<float>(j) / static_cast<float>(shape.rings);
      Vector3 axis = direction;
      if (j == 0 && k > 0) {
        // At a joint the ring leans halfway between the two spans.
        Vector3 before = (from - points[static_cast<size_t>(k) - 1]).Normalized();
        Vector3 mean = (before + direction).Normalized();
        // When the path doubles straight back, the two directions cancel and the mean is zero; the
        // ring then keeps the direction of the new span.
        if (mean.SqrMagnitude() > 0) axis = mean;
      }
      // Carry the previous ring's right across, so the tube does not twist.
      Vector3 carried = sweep.empty() ? Perpendicular(axis) : right - axis * Vector3::Dot(right, axis);
      // After a turn of nearly 90 degrees toward the old right, almost nothing is left of it once
      // its part along the axis is removed. Normalizing that remainder would give an unreliable
      // direction, so a new one is chosen.
      right = carried.SqrMagnitude() > 1e-8f ? carried.Normalized() : Perpendicular(axis);
      Ring ring;
      ring.center = from + direction * (lengths[static_cast<size_t>(k)] * t);
      ring.axis = axis;
      ring.right = right;
      ring.up = Vector3::Cross(axis, right);
      ring.radius = Mathf::Lerp(r0, r1, t);
      Vector3 normal = Vector3(1, -slope, 0).Normalized();
      ring.normalRadial = normal.x;
      ring.normalAxial = normal.y;
      ring.v = (along + lengths[static_cast<size_t>(k)] * t) / total;
      ring.chainPosition = static_cast<float>(k) + t;
      sweep.push_back(ring);
    }
    along += lengths[static_cast<size_t>(k)];
  }
  b.Sweep(sweep, shape.segments);
  const Ring& first = sweep.front();
  const Ring& end = sweep.back();
  // Negating up turns the disc to face back out of the tube's start. The chain positions 0 and
  // count - 1 tie each cap wholly to its end node.
  b.Disc(first.center, first.right, -first.up, first.radius, shape.segments, 0);  // faces -axis
  b.Disc(end.center, end.right, end.up, end.radius, shape.segments, static_cast<float>(count - 1));
  // Comes after both discs so that the cap vertices get weights as well.
  b.WeightByChain(count);
  return {};
}

// Returns the first problem found, or an empty string. For a tube it looks only at the divisions,
// offset and rotation; its nodes and radii are tested in BuildTube, which has the points.
std::string Check(const MeshShape& shape) {
  auto positive = [](const char* what, float value) -> std::string {
    // NaN fails the first test and infinity the second.
    if (value > 0 && std::isfinite(value)) return {};
    return std::string("its ") + what + " must be above zero (got " + Number(value) + ")";
  };
  auto range = [](const char* what, int value, int least) -> std::string {
    if (value >= least && value <= kMaxDivisions) return {};
    return std::string("its ") + what + " must be between " + std::to_string(least) + " and " +
           std::to_string(kMaxDivisions) + " (got " + std::to_string(value) + ")";
  };
  if (!shape.offset.IsFinite() || !shape.rotation.IsFinite()) return "its offset and rotation must be finite numbers";
  std::string problem;
  // The arguments of later calls are still worked out, but only the first message that is not
  // empty is kept.
  auto first = [&](std::string p) {
    if (problem.empty()) problem = std::move(p);
  };
  switch (shape.kind) {
    case ShapeKind::Box:
      first(positive("size.x", shape.size.x));
      first(positive("size.y", shape.size.y));
      first(positive("size.z", shape.size.z));
      break;
    case ShapeKind::Plane:
      first(positive("size.x", shape.size.x));
      first(positive("size.z", shape.size.z));
      first(range("segments", shape.segments, 1));
      break;
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
      first(positive("radius", shape.radius));
      first(positive("height", shape.height));
      first(range("segments", shape.segments, 3));
      // With a single step from pole to pole both rings of a sphere would be collapsed, and
      // GridTriangles would add nothing.
      first(range("rings", shape.rings, 2));
      break;
    case ShapeKind::Cylinder:
    case ShapeKind::Cone:
      first(positive("radius", shape.radius));
      first(positive("height", shape.height));
      first(range("segments", shape.segments, 3));
      break;
    case ShapeKind::Tube:
      first(range("segments", shape.segments, 3));
      first(range("rings", shape.rings, 1));
      break;
    case ShapeKind::RoundedBox: {
      first(positive("size.x", shape.size.x));
      first(positive("size.y", shape.size.y));
      first(positive("size.z", shape.size.z));
      first(positive("radius", shape.radius));
      // With one division a face has only corner vertices, which are all pulled inward, so no
      // vertex would reach the full size. Two divisions add the face centres, which stay put.
      first(range("segments", shape.segments, 2));
      const float shortest = std::min({shape.size.x, shape.size.y, shape.size.z});
      // A larger radius would make inner negative in RoundOnto, and the lower bounds of its clamps
      // would exceed the upper ones. For sides 1, 0.4 and 1 the limit is 0.2. Tested only once the
      // sides and radius are known to be valid.
      if (problem.empty() && shape.radius > shortest * 0.5f)
        problem = "its radius must be at most half its shortest side, " + Number(shortest * 0.5f) + " (got " +
                  Number(shape.radius) + ")";
      break;
    }
  }
  return problem;
}

// The names are indexed by the enum's value, so a new ShapeKind needs its name at the same place
// in this list.
const char* KindName(ShapeKind kind) {
  static const char* const names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Tube", "RoundedBox"};
  return names[static_cast<int>(kind)];
}

}  // namespace

namespace {
constexpr int kMaxDetailLevel = 2;
// Shapes that start with fewer segments than this keep their own count.
constexpr int kLeastRoundSegments = 6;
constexpr int kLeastRoundRings = 3;
}  // namespace

int DetailLevelFor(const MeshShape& shape, float pixels) {
  switch (shape.kind) {
    case ShapeKind::Box:
    case ShapeKind::Tube:
      return 0;
    case ShapeKind::Plane:
      return kMaxDetailLevel;
    default:
      break;
  }
  // A polygon of n sides strays from its circle of radius D / 2 by D / 2 * (1 - cos(pi / n)).
  const float across = std::max(pixels, 1.0f);
  // Solves D / 2 * (1 - cos(pi / n)) <= 1/2 pixel for n. At 10 pixels that is about 7 sides, so 16
  // segments may drop to 8 (level 1) but not to 6; at 50 pixels about 15.7 are needed and all 16
  // stay.
  const float needed = std::max(static_cast<float>(kLeastRoundSegments), Mathf::PI / std::acos(1.0f - 1.0f / across));
  int level = 0;
  // Each level halves the divisions, down to the fewest that still look round.
  while (level < kMaxDetailLevel && (shape.segments >> level) > kLeastRoundSegments &&
         static_cast<float>(std::max(kLeastRoundSegments, shape.segments >> (level + 1))) >= needed) {
    ++level;
  }
  return level;
}

MeshShape CoarserShape(const MeshShape& shape, int level) {
  MeshShape coarser = shape;
  if (shape.kind == ShapeKind::Plane) {
    coarser.segments = std::max(1, shape.segments >> level);
  } else if (shape.kind != ShapeKind::Box && shape.kind != ShapeKind::Tube) {
    // The inner min stops the limit from adding detail: 4 segments stay 4, while 16 at level 2
    // become 6 rather than 4. At level 0 the counts come out unchanged.
    coarser.segments = std::max(std::min(shape.segments, kLeastRoundSegments), shape.segments >> level);
    coarser.rings = std::max(std::min(shape.rings, kLeastRoundRings), shape.rings >> level);
  }
  return coarser;
}

std::string CheckShape(const MeshShape& shape) {
  std::string problem = Check(shape);
  // Puts the kind in front, as in "a Sphere: its segments must be between 3 and 128 (got 2)".
  return problem.empty() ? problem : std::string("a ") + KindName(shape.kind) + ": " + problem;
}

std::string BuildShapeMesh(const MeshShape& shape, const std::vector<Vector3>& chainPoints, Mesh& out) {
  out = Mesh{};
  std::string problem = Check(shape);
  if (problem.empty()) {
    Builder b(out);
    switch (shape.kind) {
      case ShapeKind::Box:
        BuildBox(b, shape.size);
        break;
      case ShapeKind::RoundedBox:
        BuildRoundedBox(b, shape.size, shape.radius, shape.segments);
        break;
      case ShapeKind::Sphere:
        BuildSphere(b, shape.radius, shape.segments, shape.rings);
        break;
      case ShapeKind::Capsule:
        // A height below twice the radius is raised to it, giving a sphere: radius 0.5 with height
        // 0.6 is built 1 high. BuildCapsule needs this for its texture v to stay between 0 and 1.
        BuildCapsule(b, shape.radius, std::max(shape.height, 2 * shape.radius), shape.segments, shape.rings);
        break;
      case ShapeKind::Cylinder:
        BuildCylinder(b, shape.radius, shape.height, shape.segments);
        break;
      case ShapeKind::Cone:
        BuildCone(b, shape.radius, shape.height, shape.segments);
        break;
      case ShapeKind::Plane:
        BuildPlane(b, shape.size, shape.segments);
        break;
      case ShapeKind::Tube:
        problem = BuildTube(b, shape, chainPoints);
        break;
    }
  }
  if (!problem.empty()) {
    // Whatever step found the problem, the caller gets an empty mesh with the message.
    out = Mesh{};
    return std::string("a ") + KindName(shape.kind) + ": " + problem;
  }
  Quaternion rotation = Quaternion::Euler(shape.rotation);
  for (size_t i = 0; i < out.vertices.size(); ++i) {
    out.vertices[i] = rotation * out.vertices[i] + shape.offset;
    // Normals are directions, so they turn with the mesh but do not take the offset. A rotation
    // keeps their length, so they need no normalizing again.
    out.normals[i] = rotation * out.normals[i];
  }
  out.version += 1;
  return {};
}

}  // namespace chimera
