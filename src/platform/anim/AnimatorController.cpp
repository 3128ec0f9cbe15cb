/*
 * Checks a state machine's data once and turns the names in it into indices, so that transitions
 * can be tested without name lookups during play. Compile goes through parameters, states, the
 * default state and then transitions, using the name searches over the same lists. Faulty entries
 * are logged and either replaced by a neutral value or left out, so the compiled transitions refer
 * only to states and parameters that were found.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace chimera {

namespace {

bool IsBoolean(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      return IsBoolean(type);
    default:
      return !IsBoolean(type);
  }
}

// The first match wins. Compile detects duplicates by that: an entry whose name leads to a smaller
// index has been listed before.
template <class Record>
int IndexOf(const std::vector<Record>& records, std::string_view name) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Also false for NaN and infinity.
bool IsNonNegative(float value) { return std::isfinite(value) && value >= 0; }

}  // namespace

void AnimatorController::OnLoaded(Engine& engine) { Compile(engine.log()); }

int AnimatorController::FindState(std::string_view stateName) const { return IndexOf(states, stateName); }

int AnimatorController::FindParameter(std::string_view parameterName) const {
  return IndexOf(parameters, parameterName);
}

void AnimatorController::Compile(Log& log) {
  // Loading and an animator's bind both call this; only the first call does the work, so later
  // edits to the lists do not reach the tables.
  if (isCompiled_) return;
  isCompiled_ = true;
  const std::string where = "animator controller " + (name.empty() ? std::string("(unnamed)") : name);

  for (size_t i = 0; i < parameters.size(); ++i) {
    if (FindParameter(parameters[i].name) != static_cast<int>(i)) {
      log.Warning(where + ": the parameter \"" + parameters[i].name + "\" is listed twice; the first one counts");
    }
  }
  speeds_.clear();
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& state = states[i];
    if (FindState(state.name) != static_cast<int>(i))
      log.Warning(where + ": the state \"" + state.name + "\" is listed twice; the first one counts");
    if (!IsNonNegative(state.speed)) {
      log.Warning(where + ": the state \"" + state.name + "\" has the speed " + FormatGeneral(state.speed) +
                  "; it is held still");
    }
    // One entry per state, duplicates included, so a state's index fits here too. With no negative
    // speed stored, a state's rate cannot turn playback backwards.
    speeds_.push_back(IsNonNegative(state.speed) ? state.speed : 0.0f);
  }

  defaultIndex_ = states.empty() ? -1 : 0;
  if (!defaultState.empty()) {
    int found = FindState(defaultState);
    if (found >= 0)
      defaultIndex_ = found;
    else if (!states.empty())
      log.Warning(where + ": there is no default state \"" + defaultState + "\"; \"" + states[0].name +
                  "\" plays first");
  }

  // Any-state transitions are checked before those of the playing state.
  compiled_.clear();
  // Two walks over the list keep its order within each group: A to B, any to C, any to D compiles
  // as any to C, any to D, A to B.
  for (bool anyState : {true, false}) {
    for (size_t i = 0; i < transitions.size(); ++i) {
      const AnimatorTransition& t = transitions[i];
      if (t.fromAnyState != anyState) continue;
      const std::string which = where + ": the transition " + std::to_string(i) + " (" +
                                (anyState ? std::string("any state") : t.from) + " to " + t.to + ") ";
      CompiledTransition compiled{
          anyState ? -1 : FindState(t.from), FindState(t.to), {}, t.hasExitTime, t.exitTime, t.duration};
      std::string problem;
      // An unknown source has to be dropped, since its -1 would otherwise read as any state.
      if (!anyState && compiled.from < 0)
        problem = "has no source state \"" + t.from + "\"";
      else if (compiled.to < 0)
        problem = "has no target state \"" + t.to + "\"";
      for (const AnimatorCondition& c : t.conditions) {
        // Only the first problem found is reported.
        if (!problem.empty()) break;
        int parameter = FindParameter(c.parameter);
        if (parameter < 0)
          problem = "tests the unknown parameter \"" + c.parameter + "\"";
        else if (!ModeFits(c.mode, parameters[static_cast<size_t>(parameter)].type))
          problem = "tests \"" + c.parameter + "\" in a way its kind does not allow";
        else
          compiled.conditions.push_back({parameter, c.mode, c.threshold});
      }
      if (problem.empty() && t.hasExitTime && !IsNonNegative(t.exitTime))
        problem = "has the exit time " + FormatGeneral(t.exitTime);
      if (!problem.empty()) {
        log.Warning(which + problem + "; it is skipped");
        continue;
      }
      // A bad duration does not cost the transition its place: it becomes 0, which animators play
      // without a fade.
      if (!IsNonNegative(t.duration)) {
        log.Warning(which + "has the duration " + FormatGeneral(t.duration) + "; it switches at once");
        compiled.duration = 0;
      }
      compiled_.push_back(std::move(compiled));
    }
  }
}

}  // namespace chimera
