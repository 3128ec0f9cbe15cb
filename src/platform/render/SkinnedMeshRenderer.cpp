#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace chimera {

namespace {

constexpr int kAffine = 12;  // the upper 3x4 of a matrix, column by column

void StoreAffine(const Matrix4x4& m, float* out) {
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) out[column * 3 + row] = m.m[column * 4 + row];
  }
}

bool NearlyEqual(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::fabs(a[i] - b[i]) > 1e-6f * (1.0f + std::fabs(a[i]))) return false;
  }
  return true;
}

// Up to four nearest bones, weighted by the inverse fourth power of the distance, so that the
// nearest bone dominates and influence fades quickly with distance.
void WeightByDistance(Mesh& mesh, const std::vector<Vector3>& bonePositions, const std::vector<bool>& present) {
  mesh.boneWeights.assign(mesh.vertices.size(), BoneWeight{});
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    BoneWeight& w = mesh.boneWeights[v];
    float best[4] = {-1, -1, -1, -1};  // squared distances of the chosen bones
    int chosen = 0;
    for (size_t b = 0; b < bonePositions.size(); ++b) {
      if (!present[b]) continue;
      float d2 = Vector3::SqrDistance(mesh.vertices[v], bonePositions[b]);
      if (chosen == 4 && d2 >= best[3]) continue;
      int slot = chosen < 4 ? chosen++ : 3;
      // Keep the chosen bones in order of distance.
      while (slot > 0 && best[slot - 1] > d2) {
        best[slot] = best[slot - 1];
        w.bones[slot] = w.bones[slot - 1];
        --slot;
      }
      best[slot] = d2;
      w.bones[slot] = static_cast<int>(b);
    }
    float total = 0;
    for (int i = 0; i < chosen; ++i) {
      w.weights[i] = 1.0f / (best[i] * best[i] + 1e-12f);
      total += w.weights[i];
    }
    for (int i = 0; i < chosen; ++i) w.weights[i] /= total;
  }
}

// The offsets of one described blend shape; empty problem or what is wrong with it.
std::string MakeBlendShape(const BlendShapeDescription& d, const Mesh& mesh, BlendShape& out) {
  out.name = d.name;
  out.deltaVertices.assign(mesh.vertices.size(), Vector3::Zero());
  out.deltaNormals.assign(mesh.vertices.size(), Vector3::Zero());
  if (d.kind == BlendShapeKind::Inflate) {
    if (!std::isfinite(d.amount)) return "its amount is not a number";
    for (size_t i = 0; i < mesh.vertices.size(); ++i) out.deltaVertices[i] = mesh.normals[i] * d.amount;
    return {};
  }
  Vector3 axis = d.axis.IsFinite() ? d.axis.Normalized() : Vector3::Zero();
  if (axis.SqrMagnitude() == 0) return "its stretch axis has no direction";
  if (!(d.factor > 0) || !std::isfinite(d.factor))
    return "its stretch factor must be above zero (got " + FormatGeneral(d.factor) + ")";
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    out.deltaVertices[i] = axis * (Vector3::Dot(mesh.vertices[i], axis) * (d.factor - 1.0f));
    // Normals stretch by the inverse factor along the axis.
    const Vector3& n = mesh.normals[i];
    Vector3 stretched = (n + axis * (Vector3::Dot(n, axis) * (1.0f / d.factor - 1.0f))).Normalized();
    out.deltaNormals[i] = stretched - n;
  }
  return {};
}

}  // namespace

void SkinnedMeshRenderer::Awake() {
  Renderer::Awake();
  Rebuild();
}

void SkinnedMeshRenderer::Rebuild() {
  built_ = true;
  deformedValid_ = false;
  const std::string where = "SkinnedMeshRenderer on " + gameObject().Path() + ": ";
  const Matrix4x4 nodeToWorld = transform().localToWorldMatrix();
  const Matrix4x4 worldToNode = nodeToWorld.Inverse();

  bindPoses_.assign(bones.size(), Matrix4x4::Identity());
  std::vector<Vector3> bonePositions(bones.size());
  std::vector<bool> present(bones.size(), false);
  int missing = -1;
  for (size_t i = 0; i < bones.size(); ++i) {
    const Transform* bone = bones[i].Get();
    if (!bone) {
      if (missing < 0) missing = static_cast<int>(i);
      continue;
    }
    present[i] = true;
    bindPoses_[i] = bone->worldToLocalMatrix() * nodeToWorld;
    bonePositions[i] = worldToNode.MultiplyPoint3x4(bone->position());
  }

  std::string problem;
  if (shape.kind == ShapeKind::Tube && missing >= 0) {
    mesh_ = Mesh{};
    problem = "a Tube: bone " + std::to_string(missing) + " is missing";
  } else {
    problem = BuildShapeMesh(shape, shape.kind == ShapeKind::Tube ? bonePositions : std::vector<Vector3>{}, mesh_);
    if (problem.empty() && shape.kind != ShapeKind::Tube &&
        std::find(present.begin(), present.end(), true) != present.end()) {
      WeightByDistance(mesh_, bonePositions, present);
    }
  }
  if (!problem.empty()) engine().log().Error(where + problem);

  mesh_.blendShapes.clear();
  for (const BlendShapeDescription& description : blendShapes) {
    BlendShape made;
    std::string shapeProblem = MakeBlendShape(description, mesh_, made);
    if (!shapeProblem.empty()) {
      engine().log().Error(where + "blend shape \"" + description.name + "\": " + shapeProblem);
      made.deltaVertices.assign(mesh_.vertices.size(), Vector3::Zero());
      made.deltaNormals.assign(mesh_.vertices.size(), Vector3::Zero());
    }
    mesh_.blendShapes.push_back(std::move(made));
  }
  mesh_.version += 1;
  restBounds_ = BoundsOf(mesh_);
  shapeReaches_.clear();
  for (const BlendShape& made : mesh_.blendShapes) {
    float reach = 0;
    for (const Vector3& delta : made.deltaVertices) reach = std::max(reach, delta.Magnitude());
    shapeReaches_.push_back(reach);
  }

  deformed_ = mesh_;
  deformed_.boneWeights.clear();
  deformed_.blendShapes.clear();
  skinUsed_.clear();
  skinNow_.assign(bones.size() * kAffine, 0.0f);
  for (size_t i = 0; i < bones.size(); ++i) StoreAffine(Matrix4x4::Identity(), &skinNow_[i * kAffine]);
}

const Mesh* SkinnedMeshRenderer::sharedMesh() {
  if (!built_) Rebuild();
  return &mesh_;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= blendShapeCount()) return 0;
  return blendShapes[static_cast<size_t>(index)].weight;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float value) {
  const std::string where = "SkinnedMeshRenderer on " + gameObject().Path() + ": ";
  if (index < 0 || index >= blendShapeCount()) {
    engine().log().Warning(where + "there is no blend shape " + std::to_string(index) + " (it has " +
                           std::to_string(blendShapeCount()) + ")");
    return;
  }
  if (!std::isfinite(value)) {
    engine().log().Warning(where + "blend shape weight " + std::to_string(index) + " must be a number");
    return;
  }
  blendShapes[static_cast<size_t>(index)].weight = Mathf::Clamp(value, 0.0f, 100.0f);
}

int SkinnedMeshRenderer::GetBlendShapeIndex(const std::string& name) const {
  for (size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void SkinnedMeshRenderer::GatherSkin() {
  const Matrix4x4 worldToNode = transform().worldToLocalMatrix();
  // A bone that is gone keeps the matrix it had last; bones listed since the build wait for it.
  for (size_t i = 0; i < std::min(bones.size(), bindPoses_.size()); ++i) {
    if (const Transform* bone = bones[i].Get())
      StoreAffine(worldToNode * bone->localToWorldMatrix() * bindPoses_[i], &skinNow_[i * kAffine]);
  }
}

bool SkinnedMeshRenderer::ReachBeforeDrawing(MeshBounds& local) {
  if (!built_) Rebuild();
  if (mesh_.triangles.empty()) return false;
  // Blend shapes move each vertex by at most their longest offset times their weight.
  float radius = restBounds_.radius;
  for (size_t s = 0; s < std::min(shapeReaches_.size(), blendShapes.size()); ++s)
    radius += shapeReaches_[s] * blendShapes[s].weight / 100.0f;
  if (mesh_.boneWeights.size() != mesh_.vertices.size()) {
    local = {restBounds_.center, radius};
    return true;
  }
  // Each vertex goes where its bones' matrices would take it, blended by weights of at most one
  // in all (the node's origin stands for what the weights leave out), so it lies within the
  // sphere around every bone's image of the undeformed sphere, scaled by that matrix.
  GatherSkin();
  const size_t count = skinNow_.size() / kAffine;
  Vector3 sum = Vector3::Zero();
  for (size_t i = 0; i < count; ++i) {
    const float* m = &skinNow_[i * kAffine];
    const Vector3& c = restBounds_.center;
    sum += Vector3{m[0] * c.x + m[3] * c.y + m[6] * c.z + m[9], m[1] * c.x + m[4] * c.y + m[7] * c.z + m[10],
                   m[2] * c.x + m[5] * c.y + m[8] * c.z + m[11]};
  }
  const Vector3 centre = sum / static_cast<float>(count + 1);
  float reach = centre.Magnitude();
  for (size_t i = 0; i < count; ++i) {
    const float* m = &skinNow_[i * kAffine];
    const Vector3& c = restBounds_.center;
    const Vector3 image{m[0] * c.x + m[3] * c.y + m[6] * c.z + m[9], m[1] * c.x + m[4] * c.y + m[7] * c.z + m[10],
                        m[2] * c.x + m[5] * c.y + m[8] * c.z + m[11]};
    float stretch = 0;  // the matrix's Frobenius norm, never less than how far it stretches
    for (int e = 0; e < 9; ++e) stretch += m[e] * m[e];
    reach = std::max(reach, Vector3::Distance(image, centre) + std::sqrt(stretch) * radius);
  }
  // A hair more, for the rounding of the deformation itself.
  local = {centre, reach * 1.0001f + 1e-5f};
  return true;
}

void SkinnedMeshRenderer::UpdateSkin() {
  if (!built_) Rebuild();
  GatherSkin();
  weightsNow_.clear();
  for (const BlendShapeDescription& d : blendShapes) weightsNow_.push_back(d.weight);
  if (deformedValid_ && NearlyEqual(skinNow_, skinUsed_) && weightsNow_ == weightsUsed_) return;
  skinUsed_ = skinNow_;
  weightsUsed_ = weightsNow_;
  Deform();
  deformedValid_ = true;
}

void SkinnedMeshRenderer::Deform() {
  const size_t count = mesh_.vertices.size();
  // The shapes in use, each with its fraction of the full offsets.
  activeShapes_.clear();
  for (size_t s = 0; s < std::min(mesh_.blendShapes.size(), weightsUsed_.size()); ++s) {
    if (weightsUsed_[s] != 0) activeShapes_.push_back({&mesh_.blendShapes[s], weightsUsed_[s] / 100.0f});
  }
  const bool skinned = mesh_.boneWeights.size() == count;
  const float* skin = skinUsed_.data();
  const Vector3* baseVertices = mesh_.vertices.data();
  const Vector3* baseNormals = mesh_.normals.data();
  Vector3* outVertices = deformed_.vertices.data();
  Vector3* outNormals = deformed_.normals.data();
  for (size_t i = 0; i < count; ++i) {
    Vector3 p = baseVertices[i];
    Vector3 n = baseNormals[i];
    for (const ActiveShape& active : activeShapes_) {
      p += active.shape->deltaVertices[i] * active.fraction;
      n += active.shape->deltaNormals[i] * active.fraction;
    }
    if (skinned) {
      const BoneWeight& w = mesh_.boneWeights[i];
      float blended[kAffine];
      const float* m = skin + static_cast<size_t>(w.bones[0]) * kAffine;
      // Most vertices follow one bone alone; the others blend the matrices of theirs.
      if (w.weights[0] != 1.0f) {
        for (int e = 0; e < kAffine; ++e) blended[e] = m[e] * w.weights[0];
        for (int k = 1; k < 4; ++k) {
          if (w.weights[k] == 0) continue;
          const float* other = skin + static_cast<size_t>(w.bones[k]) * kAffine;
          for (int e = 0; e < kAffine; ++e) blended[e] += other[e] * w.weights[k];
        }
        m = blended;
      }
      p = {m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9], m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10],
           m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]};
      n = {m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
           m[2] * n.x + m[5] * n.y + m[8] * n.z};
    }
    // Left unnormalized: the shader normalizes anyway, and baking does it for its callers.
    outVertices[i] = p;
    outNormals[i] = n;
  }
  deformed_.deformedFrom = deformed_.version;
  deformed_.version += 1;
}

const Mesh* SkinnedMeshRenderer::MeshToDraw() {
  auto timing = engine().frameStats().Time(FramePart::Animation);
  UpdateSkin();
  return &deformed_;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out, bool useScale) {
  UpdateSkin();
  out.vertices = deformed_.vertices;
  out.normals = deformed_.normals;
  for (Vector3& n : out.normals) n = n.Normalized();
  out.uvs = deformed_.uvs;
  out.triangles = deformed_.triangles;
  out.boneWeights.clear();
  out.blendShapes.clear();
  if (!useScale) {
    const Vector3 scale = transform().lossyScale();
    for (Vector3& v : out.vertices) v = Vector3::Scale(v, scale);
    // Normals follow the inverse scale; a flattened axis leaves them as they were.
    if (std::fabs(scale.x) > Mathf::Epsilon && std::fabs(scale.y) > Mathf::Epsilon &&
        std::fabs(scale.z) > Mathf::Epsilon) {
      for (Vector3& n : out.normals) n = Vector3{n.x / scale.x, n.y / scale.y, n.z / scale.z}.Normalized();
    }
  }
  out.version += 1;
}

}  // namespace chimera
