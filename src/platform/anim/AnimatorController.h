#pragma once
// The state machine an Animator plays: named parameters, states that play clips, and
// transitions between them. A data asset shared by every animator that uses it; Compile()
// checks it once and builds the index tables the animators run on.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace chimera {

/// The kind of value a parameter holds; a trigger is a bool that the transition it fires resets.
enum class AnimatorParameterType : int { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorState {
  std::string name;
  /// May be empty: the state then holds the rest pose.
  Ref<AnimationClip> clip;
  /// Playback rate; 1 plays the clip at its own pace.
  float speed = 1;
};

/// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int or float.
enum class AnimatorConditionMode : int { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  /// The source state's name; ignored when fromAnyState is set.
  std::string from;
  /// Leaves whatever state is playing (but never re-enters the one it would leave).
  bool fromAnyState = false;
  std::string to;
  /// All must hold.
  std::vector<AnimatorCondition> conditions;
  /// Waits until the source has played exitTime (normalised: 1 is one pass of its clip).
  bool hasExitTime = false;
  float exitTime = 1;
  /// Seconds of cross-fade; 0 switches at once.
  float duration = 0.25f;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  /// The state played first; the first state when empty.
  std::string defaultState;
  /// Checked in order, transitions from any state first.
  std::vector<AnimatorTransition> transitions;

  void OnLoaded(Engine& engine) override;
  /// Checks the data and builds the tables, reporting problems to log; once.
  void Compile(Log& log);

  /// The index of the state or parameter of that name, or -1.
  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;

  struct CompiledCondition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  struct CompiledTransition {
    int from;  // -1: any state
    int to;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
  };
  /// The sound transitions, any-state ones first; valid after Compile.
  const std::vector<CompiledTransition>& compiledTransitions() const { return compiled_; }
  /// The default state's index, or -1 without states; valid after Compile.
  int defaultStateIndex() const { return defaultIndex_; }
  /// A state's playback rate, a bad one read as 0; valid after Compile.
  float StateSpeed(int state) const { return speeds_[static_cast<size_t>(state)]; }

 private:
  std::vector<CompiledTransition> compiled_;
  std::vector<float> speeds_;
  int defaultIndex_ = -1;
  bool isCompiled_ = false;
};

}  // namespace chimera
