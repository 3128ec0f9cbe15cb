#pragma once
// The state machine an Animator plays: named parameters, states that play clips, and
// transitions between them. A data asset shared by every animator that uses it; Compile()
// checks it once and builds the index tables the animators run on, so it is read-only once used.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace chimera {

/// The kind of value a parameter holds; a trigger is a bool that the transition it fires resets.
enum class AnimatorParameterType : int { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  /// The name the game sets it by.
  std::string name;
  /// The kind of value.
  AnimatorParameterType type = AnimatorParameterType::Bool;
  /// The starting value of a Float parameter.
  float defaultFloat = 0;
  /// The starting value of an Int parameter.
  int defaultInt = 0;
  /// The starting value of a Bool or Trigger parameter.
  bool defaultBool = false;
};

struct AnimatorState {
  /// The name transitions refer to it by.
  std::string name;
  /// May be empty: the state then holds the rest pose.
  Ref<AnimationClip> clip;
  /// Playback rate; 1 plays the clip at its own pace.
  float speed = 1;
};

/// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int or float.
enum class AnimatorConditionMode : int { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  /// The parameter's name.
  std::string parameter;
  /// How its value is tested.
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  /// What Greater, Less, Equals and NotEqual compare with.
  float threshold = 0;
};

struct AnimatorTransition {
  /// The source state's name; ignored when fromAnyState is set.
  std::string from;
  /// Leaves whatever state is playing (but never re-enters the one it would leave).
  bool fromAnyState = false;
  /// The target state's name.
  std::string to;
  /// All must hold.
  std::vector<AnimatorCondition> conditions;
  /// Waits until the source has played exitTime (normalised: 1 is one pass of its clip).
  bool hasExitTime = false;
  /// Below 1 in a looping state: reached again in every pass.
  float exitTime = 1;
  /// Seconds of cross-fade; 0 switches at once.
  float duration = 0.25f;
};

class AnimatorController : public Asset {
 public:
  /// The values the game sets by name.
  std::vector<AnimatorParameter> parameters;
  /// The states, by name.
  std::vector<AnimatorState> states;
  /// The state played first; the first state when empty.
  std::string defaultState;
  /// Checked in order, transitions from any state first.
  std::vector<AnimatorTransition> transitions;

  /// Compiles the controller as soon as it is loaded, so its problems are reported with the loading.
  void OnLoaded(Engine& engine) override;
  /// Checks the data and builds the tables, reporting problems to log; once.
  void Compile(Log& log);

  /// The index of the state or parameter of that name, or -1.
  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;

  /// A condition with its parameter's index.
  struct CompiledCondition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  /// A sound transition with its states' and parameters' indices.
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
