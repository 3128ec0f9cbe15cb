// The animation step: rigs of a chain of 20 bones, each bone with position and rotation curves
// of five keys, cross-fading between two looping states every half second. Reported per bone posed.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace chimera {
namespace {

constexpr int kBones = 20;

// The keys fall at 0, 0.25, 0.5, 0.75 and 1, so the last one lies on the clip's length of 1. Only
// the x rotation depends on swing: the last key is {20, 10, 0} for the walk and {40, 10, 0} for
// the run.
AnimationClip& MakeClip(Engine& engine, const std::string& name, float swing) {
  auto clip = std::make_unique<AnimationClip>();
  clip->name = name;
  clip->length = 1;
  std::string path;
  for (int b = 0; b < kBones; ++b) {
    // The path grows along the chain, bone0, then bone0/bone1, and has to match the names and
    // nesting of the objects the benchmark creates under each rig.
    path += (b ? "/bone" : "bone") + std::to_string(b);
    BoneCurve curve{path, {}, {}, {}};
    for (int k = 0; k < 5; ++k) {
      float t = 0.25f * static_cast<float>(k);
      curve.position.push_back({t, {0, 0.1f * t, 0}});
      curve.rotation.push_back({t, {swing * t, 10 * t, 0}});
    }
    clip->curves.push_back(curve);
  }
  return static_cast<AnimationClip&>(engine.AdoptAsset("data/" + name + ".clip", std::move(clip)));
}

void BM_AnimatorStep(benchmark::State& state) {
  Engine engine;
  auto controller = std::make_unique<AnimatorController>();
  controller->parameters = {{"fast", AnimatorParameterType::Bool, 0, 0, false}};
  controller->states = {{"Walk", &MakeClip(engine, "walk", 20), 1}, {"Run", &MakeClip(engine, "run", 40), 1}};
  // The two conditions are opposites on one parameter, so each value of fast favours one state and
  // leads out of the other.
  AnimatorTransition toRun{"Walk", false, "Run", {{"fast", AnimatorConditionMode::If, 0}}, false, 1, 0.25f};
  AnimatorTransition toWalk{"Run", false, "Walk", {{"fast", AnimatorConditionMode::IfNot, 0}}, false, 1, 0.25f};
  controller->transitions = {toRun, toWalk};
  auto& shared = static_cast<AnimatorController&>(engine.AdoptAsset("data/rig.controller", std::move(controller)));

  const auto count = static_cast<int>(state.range(0));
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    GameObject& rig = engine.CreateObject("rig");
    Transform* parent = &rig.transform();
    for (int b = 0; b < kBones; ++b) parent = &engine.CreateObject("bone" + std::to_string(b), parent).transform();
    Animator& animator = rig.AddComponent<Animator>();
    animator.controller = &shared;
    animators.push_back(&animator);
  }
  int frame = 0;
  for (auto _ : state) {
    // fast turns true at frame 30 (30 / 30 is odd), false at 60 and true again at 90, so each
    // change calls for the other state.
    if (++frame % 30 == 0) {
      for (Animator* a : animators) a->SetBool("fast", (frame / 30) % 2 == 1);
    }
    engine.Frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count * kBones);
  // Inverting the rate gives the time per bone in seconds, over iterations times rigs times 20.
  state.counters["ns_per_bone"] = benchmark::Counter(static_cast<double>(state.iterations()) * count * kBones,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AnimatorStep)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chimera
