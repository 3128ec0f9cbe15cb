// The tween step: every tween moves one node's position along an eased, back-and-forth path
// forever, and a churn case where each frame starts as many short tweens as finish. Reported per
// tween advanced.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace chimera {
namespace {

void ReportPerTween(benchmark::State& state, int count) {
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStep(benchmark::State& state) {
  Engine engine;
  Tweens& tweens = Tweens::Of(engine);
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Transform& node = engine.CreateObject("mover").transform();
    tweens.Position(node, {1, 2, 3}, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  ReportPerTween(state, count);
}

void BM_TweenChurn(benchmark::State& state) {
  Engine engine;
  Tweens& tweens = Tweens::Of(engine);
  const auto count = static_cast<int>(state.range(0));
  std::vector<Transform*> nodes;
  for (int i = 0; i < count; ++i) nodes.push_back(&engine.CreateObject("mover").transform());
  for (auto _ : state) {
    // Each lasts one frame, so every frame starts and retires count tweens.
    for (Transform* node : nodes) tweens.Rotation(*node, {0, 90, 0}, 1.0f / 120.0f);
    engine.Frame(1.0f / 60.0f);
  }
  ReportPerTween(state, count);
}

BENCHMARK(BM_TweenStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenChurn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chimera
