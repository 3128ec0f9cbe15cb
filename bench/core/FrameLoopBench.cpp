// The engine's per-frame dispatch against the same work in a plain loop: every component turns
// its node a little each frame. Reported per component update.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace chimera {
namespace {

// BM_PlainLoop makes the same Rotate call with the same 0.5; change the two together, or the
// difference between them no longer shows the cost of dispatch.
class Turner : public Component {
 public:
  void Update() override { transform().Rotate(Vector3::Up(), 0.5f); }
};

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.CreateObject("turner").AddComponent<Turner>();
  engine.Frame(1.0f / 60.0f);  // runs every Start once
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
  // Total updates over elapsed time, inverted, is seconds per update, which lets runs of different
  // sizes be compared.
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The nodes carry no Turner and the loop never calls Frame: the transforms turn through direct
// calls on pointers gathered before timing starts.
void BM_PlainLoop(benchmark::State& state) {
  Engine engine;
  const auto count = static_cast<int>(state.range(0));
  std::vector<Transform*> nodes;
  for (int i = 0; i < count; ++i) nodes.push_back(&engine.CreateObject("node").transform());
  for (auto _ : state) {
    for (Transform* node : nodes) node->Rotate(Vector3::Up(), 0.5f);
    // Makes the compiler treat the rotated transforms as read, so it can't drop the writes of one
    // pass in favour of the next.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chimera
