// Frames per second of 2,000 mesh renderers drawn headless at the game's portrait size, with GL
// on this machine (software GL where there is no GPU).

#include <memory>

#include <benchmark/benchmark.h>

#include "LeastOfRuns.h"
#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace chimera {
namespace {

constexpr int kRenderers = 2000;

void DrawRenderers(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  Engine engine;
  Application app(engine);
  ApplicationOptions options;
  options.headless = true;
  std::string error;
  if (!app.Open(options, error) || !app.usesGl()) {
    state.SkipWithError(("no GL: " + error + app.glProblem()).c_str());
    return;
  }
  GameObject& eye = engine.CreateObject("camera");
  eye.tag = "MainCamera";
  eye.AddComponent<Camera>();
  eye.transform().SetPosition({0, 12, -40});
  eye.transform().LookAt(Vector3{0, 0, 20});
  engine.CreateObject("sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});

  // Four shapes in four colours, as a level's props would be.
  const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder};
  const Color colors[] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}, {0.2f, 0.4f, 0.9f}, {0.95f, 0.85f, 0.2f}};
  std::vector<Material*> materials;
  for (int i = 0; i < 4; ++i) {
    auto material = std::make_unique<Material>();
    material->color = colors[i];
    materials.push_back(&static_cast<Material&>(engine.AdoptAsset("m" + std::to_string(i), std::move(material))));
  }
  std::vector<Transform*> nodes;
  for (int i = 0; i < kRenderers; ++i) {
    GameObject& object = engine.CreateTemplateObject("prop");
    MeshFilter& filter = object.AddComponent<MeshFilter>();
    filter.shape.kind = kinds[i % 4];
    filter.shape.size = {0.8f, 0.8f, 0.8f};
    filter.shape.radius = 0.4f;
    filter.shape.height = 1.0f;
    object.AddComponent<MeshRenderer>().sharedMaterials = {materials[static_cast<size_t>(i / 4 % 4)]};
    object.transform().SetPosition({static_cast<float>(i % 50) - 25.0f, 0, static_cast<float>(i / 50) * 1.5f});
    engine.AddToScene(object);
    nodes.push_back(&object.transform());
  }
  Graphics& graphics = engine.Get<Graphics>();
  float angle = 0;
  for (auto _ : state) {
    if (moving) {
      angle += 1.0f;
      for (Transform* node : nodes) node->SetLocalEulerAngles({0, angle, 0});
    }
    app.RunFrame();
    graphics.Finish();
  }
  state.counters["batches"] = graphics.stats().batches;
  state.counters["drawCalls"] = graphics.stats().gl.drawCalls;
  state.counters["culled"] = graphics.stats().culled;
}
// Software GL's rasteriser threads make this the noisiest figure here: the same build drew 51 to
// 67 frames a second from one run to the next.
BENCHMARK(DrawRenderers)
    ->ArgName("moving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", LeastOfRuns);

}  // namespace
}  // namespace chimera
