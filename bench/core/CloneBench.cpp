// Cloning a 50-node hierarchy with three components per node, with references between them.

#include <benchmark/benchmark.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace chimera {
namespace {

class Part : public Component {
 public:
  Ref<Transform> parentNode;
  std::vector<Ref<GameObject>> siblings;
  EventList onTouched;
  float weight = 1;
};

class Tint : public Component {
 public:
  Color color;
  int order = 0;
};

class Marker : public Component {
 public:
  std::string label = "marker";
  Ref<Part> part;
};

void Register() {
  RegisterCoreTypes();
  Reflect<Part>("BenchPart")
      .Base<Component>()
      .Field<&Part::parentNode>("parentNode")
      .Field<&Part::siblings>("siblings")
      .Field<&Part::onTouched>("onTouched")
      .Field<&Part::weight>("weight");
  Reflect<Tint>("BenchTint").Base<Component>().Field<&Tint::color>("color").Field<&Tint::order>("order");
  Reflect<Marker>("BenchMarker").Base<Component>().Field<&Marker::label>("label").Field<&Marker::part>("part");
}

void BM_CloneHierarchy(benchmark::State& state) {
  Register();
  Engine engine;
  GameObject& root = engine.CreateTemplateObject("root");
  std::vector<GameObject*> nodes{&root};
  for (int i = 1; i < 50; ++i) {
    GameObject& node = engine.CreateTemplateObject("node" + std::to_string(i));
    // (i - 1) / 3 gives a node up to three children: nodes 1 to 3 go under the root, 4 to 6 under
    // node 1, and 49 under node 16.
    node.transform().SetParent(&nodes[static_cast<size_t>((i - 1) / 3)]->transform(), false);
    nodes.push_back(&node);
  }
  for (GameObject* node : nodes) {
    Part& part = node->AddComponent<Part>();
    // The root has no parent, so its parentNode stays unset.
    if (node->transform().parent()) part.parentNode = node->transform().parent();
    // Both references point inside the hierarchy being cloned; for the root the two entries are
    // the same object.
    part.siblings = {&root, node};
    part.onTouched.AddEntry(*node, "SetActive", EventArgument::Bool(false));
    node->AddComponent<Tint>();
    // Points at the Part of the same node. The reference is used after another component has been
    // added, so adding one must not move those already there.
    node->AddComponent<Marker>().part = &part;
  }
  for (auto _ : state) {
    GameObject& copy = engine.Instantiate(root);
    benchmark::DoNotOptimize(&copy);
    // Each copy is destroyed with the clock stopped, so the figure holds the cloning alone and
    // copies don't pile up from one iteration to the next.
    state.PauseTiming();
    engine.DestroyImmediate(copy);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_CloneHierarchy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chimera
