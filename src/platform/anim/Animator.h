#pragma once
// Plays an AnimatorController on its object: keeps the parameter values, runs the state machine,
// cross-fades between states, poses the bones and fires the clips' events. Animators advance
// once per frame after the tweens; a disabled animator neither advances nor poses, so its bones
// keep the pose it last gave them.
//
// Bone paths are resolved when the controller is first used (and by Rebind()); the nodes' local
// values at that moment are the rest pose that clips without a curve for a value blend against.
// An event calls its operation on every component of this object that has it.

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace chimera {

class Transform;

class Animator : public Component {
 public:
  /// The state machine played; changing it starts the new one from its default state.
  Ref<AnimatorController> controller;

  /// Sets a Bool parameter; an unknown name or a parameter of another kind warns once.
  void SetBool(const std::string& name, bool value);
  /// Sets a Float parameter.
  void SetFloat(const std::string& name, float value);
  /// Sets an Int parameter.
  void SetInteger(const std::string& name, int value);
  /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(const std::string& name);
  /// Clears a trigger that no transition has consumed yet.
  void ResetTrigger(const std::string& name);
  /// A parameter's value; an unknown name or a parameter of another kind warns once and reads 0.
  bool GetBool(const std::string& name) const;
  /// A Float parameter's value.
  float GetFloat(const std::string& name) const;
  /// An Int parameter's value.
  int GetInteger(const std::string& name) const;

  /// Resolves the bone paths again (after the hierarchy changed), taking the current pose as rest.
  void Rebind();
  /// The playing state's name; empty without a controller.
  const std::string& currentStateName() const;
  /// How far the playing state is: 1 per pass of its clip, growing past 1 as it loops or holds.
  float normalizedTime() const;
  /// True during a cross-fade.
  bool isInTransition() const { return fading_; }

  /// Joins the engine's animation step.
  void OnEnable() override;

 private:
  friend class AnimatorSystem;
  struct Playback {
    int state = -1;
    float time = 0;  // seconds played, unwrapped
    float previousTime = 0;
  };
  struct ParameterValue {
    bool flag = false;
    int integer = 0;
    float number = 0;
  };
  struct Binding {
    Ref<Transform> node;
    bool position = false, rotation = false, scale = false;
    LocalPose rest;
  };
  struct PendingEvent {
    Ref<AnimationClip> clip;
    size_t event;
  };

  void Advance(float deltaTime);
  void EnsureBound();
  void Bind();
  AnimationClip* ClipOf(int state) const;
  float Normalized(int state, float time) const;
  void Play(Playback& playback, float deltaTime);
  bool ExitReached(float exitTime) const;
  bool Holds(const AnimatorController::CompiledCondition& condition) const;
  void TryTransitions();
  void ApplyPose();
  void Deliver(const AnimationEvent& event);
  /// The index of a parameter that name's kind allows using this way, or -1 after a warning.
  int Parameter(const std::string& name, AnimatorParameterType type) const;
  /// True when the values belong to the current controller.
  bool HasValues() const;
  void WarnOnce(const std::string& message) const;

  Ref<AnimatorController> bound_;
  bool isBound_ = false;
  bool listed_ = false;  // in the animation system's list
  std::vector<ParameterValue> values_;
  std::vector<Binding> bindings_;
  std::vector<int> curves_;  // [state * bindings + binding]: the curve of that bone in the state's clip, or -1
  std::vector<PendingEvent> pending_;
  Playback current_, next_;
  bool fading_ = false;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  mutable std::vector<std::string> warned_;
};

}  // namespace chimera
