#pragma once
// Procedural meshes described in scene data. Every shape is built in the left-handed
// convention: a triangle (a, b, c) faces the side that Cross(b - a, c - a) points to, its
// outward side, and appears clockwise to a viewer there.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

namespace chimera {

class Transform;

/// The procedural shapes; a Plane faces +Y, a Cone points up, a Tube follows its nodes, a
/// RoundedBox is a box whose edges and corners are rounded by its radius.
enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Tube, RoundedBox };

/// What to build. Round shapes stand along +Y and are centred on the origin; the offset and
/// rotation then move the built mesh within its node.
struct MeshShape {
  /// Which shape; the fields below that it does not use are ignored.
  ShapeKind kind = ShapeKind::Box;
  /// Box, RoundedBox: edge lengths; Plane: extents along X and Z (Y unused).
  Vector3 size{1, 1, 1};
  /// Sphere, Capsule, Cylinder, Cone (base); Tube: at its first node; RoundedBox: of its edges
  /// (at most half its shortest side).
  float radius = 0.5f;
  /// Tube: at its last node; negative means the same as radius.
  float endRadius = -1.0f;
  /// Tube: one radius per node, used instead of radius and endRadius when it has one per node.
  std::vector<float> radii;
  /// Capsule (overall, at least twice the radius), Cylinder, Cone.
  float height = 2.0f;
  /// Divisions around round shapes, along each side of a plane and of each face of a rounded box.
  int segments = 16;
  /// Divisions from pole to pole (Sphere, Capsule) and along each span between tube nodes.
  int rings = 8;
  /// Tube: the nodes it runs through, in order; a skinned tube runs along its bones instead.
  /// Where the chain bends sharply, a thick tube folds on the inside of the bend.
  std::vector<Ref<Transform>> chain;
  /// Moves the built mesh within its node: rotated first (Euler degrees), then offset.
  Vector3 offset;
  Vector3 rotation;  ///< Euler degrees
};

/// How many times (0 to 2) a shape's divisions can be halved and still look the same on a screen
/// where it is this many pixels across: round outlines stay within half a pixel of round, and
/// a plane's divisions never show. Tubes keep their detail.
int DetailLevelFor(const MeshShape& shape, float pixels);
/// The shape with its divisions halved level times, for drawing it small.
MeshShape CoarserShape(const MeshShape& shape, int level);

/// What is wrong with the shape's sizes and divisions, or an empty string; content loading asks
/// it of every shape it reads, so a bad shape is reported with the file, not at play time.
std::string CheckShape(const MeshShape& shape);

/// Builds the shape into out (replacing its contents). A tube runs through chainPoints, given in
/// the mesh's own space, and its vertices are weighted to those points as bones by their place
/// along the chain. Returns an empty string, or what is wrong with the shape (out is then empty).
std::string BuildShapeMesh(const MeshShape& shape, const std::vector<Vector3>& chainPoints, Mesh& out);

}  // namespace chimera
