// Deforming one 2,000-vertex skinned mesh with 20 bones and 2 blend shapes, every frame.

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera {
namespace {

void SkinLimb(benchmark::State& state) {
  Engine engine;
  GameObject& root = engine.CreateTemplateObject("limb");
  auto& skin = root.AddComponent<SkinnedMeshRenderer>();
  Transform* parent = &root.transform();
  std::vector<Transform*> bones;
  for (int i = 0; i < 20; ++i) {
    GameObject& bone = engine.CreateTemplateObject("bone");
    bone.transform().SetParent(parent, false);
    bone.transform().SetLocalPosition({0, i == 0 ? 0.0f : 0.25f, 0});
    bones.push_back(&bone.transform());
    skin.bones.emplace_back(&bone.transform());
    parent = &bone.transform();
  }
  // 96 rings of 21 vertices plus the caps: 2,060 vertices.
  skin.shape.kind = ShapeKind::Tube;
  skin.shape.radius = 0.2f;
  skin.shape.segments = 20;
  skin.shape.rings = 5;
  skin.blendShapes = {{"fat", BlendShapeKind::Inflate, 0.05f, {0, 1, 0}, 1, 60},
                      {"long", BlendShapeKind::Stretch, 0, {0, 1, 0}, 1.3f, 40}};
  engine.AddToScene(root);
  state.counters["vertices"] = skin.sharedMesh()->vertexCount();

  float angle = 0;
  for (auto _ : state) {
    // Every bone turns a little each frame, as in a walk.
    angle += 0.5f;
    for (Transform* bone : bones) bone->SetLocalEulerAngles({angle * 0.1f, 0, angle * 0.05f});
    skin.UpdateSkin();
    benchmark::DoNotOptimize(skin.MeshToDraw()->vertices.data());
  }
}
BENCHMARK(SkinLimb)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chimera
