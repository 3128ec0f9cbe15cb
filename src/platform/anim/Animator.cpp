/*
 * Drives animated objects frame by frame. Enabling an animator enters it in an engine service,
 * whose step advances the listed ones. Advance binds the controller if it changed, moves the
 * playing states on, finishes a fade or tests transitions, writes the blended pose to the bones
 * and last delivers the events passed on the way. Parameter values and the curve table are laid
 * out for one controller, so the setters and Advance check the binding first, while the getters
 * fall back to the controller's defaults.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace chimera {

// Advances every enabled animator once per frame, in the order they were first enabled.
class AnimatorSystem : public Service {
 public:
  explicit AnimatorSystem(Engine& engine) : engine_(engine) {
    engine.AddHook(
        FramePhase::Animation, [this] { Step(); }, this);
  }

  static AnimatorSystem& Of(Engine& engine) {
    if (AnimatorSystem* system = engine.FindService<AnimatorSystem>()) return *system;
    return engine.EmplaceService<AnimatorSystem>();
  }

  // listed_ keeps an animator from being entered twice and so advanced twice a frame. One switched
  // off and on again between two steps is still listed and keeps its place.
  void Add(Animator& animator) {
    if (animator.listed_) return;
    animator.listed_ = true;
    animators_.emplace_back(&animator);
  }

 private:
  void Step() {
    auto timing = engine_.frameStats().Time(FramePart::Animation);
    const float deltaTime = engine_.time().deltaTime;
    // Animators enabled by an event during this walk start in the next frame.
    for (size_t i = 0, count = animators_.size(); i < count; ++i) {
      Animator* animator = animators_[i].Get();
      if (animator && animator->isActiveAndEnabled()) animator->Advance(deltaTime);
    }
    // Clearing listed_ lets OnEnable enter a disabled animator again later, at the end of the
    // list.
    std::erase_if(animators_, [](const Ref<Animator>& ref) {
      Animator* animator = ref.Get();
      if (animator && animator->isActiveAndEnabled()) return false;
      if (animator) animator->listed_ = false;
      return true;
    });
  }

  Engine& engine_;
  std::vector<Ref<Animator>> animators_;
};

namespace {

const char* KindName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// The first k >= 0 with exit + k > previous, tested against current: a looping state reaches an
// exit time below 1 once in every pass.
bool PassedInLoop(float previous, float current, float exit) {
  // With previous 1.1, current 1.3 and exit 0.25, k is floor(0.85) + 1 = 1, and 1.25 has been
  // reached. From 1.3 to 1.6, k is 2 and 2.25 has not, so one pass does not count twice.
  float k = std::max(0.0f, std::floor(previous - exit) + 1.0f);
  return exit + k <= current;
}

}  // namespace

void Animator::OnEnable() { AnimatorSystem::Of(engine()).Add(*this); }

// ---- parameters --------------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  engine().log().Warning("the animator of " + gameObject().Path() + ": " + message);
}

// The index serves both the controller's parameters and values_, which Bind fills in the same
// order. A result of 0 or more also proves that a controller is set, which the getters rely on.
int Animator::Parameter(const std::string& name, AnimatorParameterType type) const {
  const AnimatorController* c = controller.Get();
  int index = c ? c->FindParameter(name) : -1;
  if (index < 0) {
    WarnOnce("there is no parameter \"" + name + "\"");
    return -1;
  }
  AnimatorParameterType actual = c->parameters[static_cast<size_t>(index)].type;
  if (actual != type) {
    WarnOnce("the parameter \"" + name + "\" is a " + KindName(actual) + ", not a " + KindName(type));
    return -1;
  }
  return index;
}

// False from a change of controller until the next bind, while values_ and current_ still belong
// to the old one.
bool Animator::HasValues() const { return isBound_ && bound_ == controller && controller; }

void Animator::SetBool(const std::string& name, bool value) {
  // Binding comes first because Bind resets values_ to the defaults and would wipe a value stored
  // before it.
  EnsureBound();
  int i = Parameter(name, AnimatorParameterType::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)].flag = value;
}

void Animator::SetFloat(const std::string& name, float value) {
  EnsureBound();
  int i = Parameter(name, AnimatorParameterType::Float);
  if (i >= 0) values_[static_cast<size_t>(i)].number = value;
}

void Animator::SetInteger(const std::string& name, int value) {
  EnsureBound();
  int i = Parameter(name, AnimatorParameterType::Int);
  if (i >= 0) values_[static_cast<size_t>(i)].integer = value;
}

void Animator::SetTrigger(const std::string& name) {
  EnsureBound();
  int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)].flag = true;
}

void Animator::ResetTrigger(const std::string& name) {
  EnsureBound();
  int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)].flag = false;
}

// Before the first frame the values are still the controller's defaults.
bool Animator::GetBool(const std::string& name) const {
  int i = Parameter(name, AnimatorParameterType::Bool);
  if (i < 0) return false;
  return HasValues() ? values_[static_cast<size_t>(i)].flag
                     : controller->parameters[static_cast<size_t>(i)].defaultBool;
}

float Animator::GetFloat(const std::string& name) const {
  int i = Parameter(name, AnimatorParameterType::Float);
  if (i < 0) return 0;
  return HasValues() ? values_[static_cast<size_t>(i)].number
                     : controller->parameters[static_cast<size_t>(i)].defaultFloat;
}

int Animator::GetInteger(const std::string& name) const {
  int i = Parameter(name, AnimatorParameterType::Int);
  if (i < 0) return 0;
  return HasValues() ? values_[static_cast<size_t>(i)].integer
                     : controller->parameters[static_cast<size_t>(i)].defaultInt;
}

// ---- binding -----------------------------------------------------------------------------------

void Animator::EnsureBound() {
  // isBound_ is kept apart from bound_ so that a null controller counts as bound too and is not
  // bound again every frame.
  if (!isBound_ || !(bound_ == controller)) Bind();
}

void Animator::Bind() {
  isBound_ = true;
  bound_ = controller;
  values_.clear();
  pending_.clear();
  current_ = next_ = {};
  fading_ = false;
  AnimatorController* c = controller.Get();
  if (!c) {
    bindings_.clear();
    curves_.clear();
    return;
  }
  Log& log = engine().log();
  // Compile precedes the rest because the default state index used below and the speeds used in
  // Play come from it; on a compiled controller it returns at once.
  c->Compile(log);
  for (const AnimatorParameter& p : c->parameters) values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
  for (const AnimatorState& state : c->states) {
    if (AnimationClip* clip = state.clip.Get()) clip->Prepare(log);
  }
  current_.state = c->defaultStateIndex();
  Rebind();
}

// Gathers the bones that the states' clips animate into one list shared by all states, then fills
// a table giving, per state and bone, the curve to sample. The playing state and the parameter
// values are left as they are.
void Animator::Rebind() {
  bindings_.clear();
  curves_.clear();
  const AnimatorController* c = controller.Get();
  if (!c) return;
  struct Found {
    size_t state, binding;
    int curve;
  };
  // Matches are kept aside because the table's row width, the number of bindings, is known only
  // after all clips are walked.
  std::vector<Found> found;
  for (size_t s = 0; s < c->states.size(); ++s) {
    const AnimationClip* clip = c->states[s].clip.Get();
    if (!clip) continue;
    for (size_t k = 0; k < clip->curves.size(); ++k) {
      const BoneCurve& curve = clip->curves[k];
      Transform* node = curve.path.empty() ? &transform() : transform().Find(curve.path);
      if (!node) {
        WarnOnce("the clip " + clip->name + " animates \"" + curve.path + "\", which is not below the object");
        continue;
      }
      auto same =
          std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.node.Get() == node; });
      if (same == bindings_.end()) {
        Binding b;
        b.node = node;
        b.rest = {node->localPosition(), node->localRotation(), node->localScale()};
        same = bindings_.insert(bindings_.end(), b);
      }
      // Collected over all states: a part that one clip animates is written in the other states
      // too, where it returns to rest.
      same->position = same->position || !curve.position.empty();
      same->rotation = same->rotation || !curve.rotation.empty();
      same->scale = same->scale || !curve.scale.empty();
      found.push_back({s, static_cast<size_t>(same - bindings_.begin()), static_cast<int>(k)});
    }
  }
  curves_.assign(c->states.size() * bindings_.size(), -1);
  // With 3 bindings, state 1 and binding 2 use entry 5. If two curves of a clip reach the same
  // node, the later one wins.
  for (const Found& f : found) curves_[f.state * bindings_.size() + f.binding] = f.curve;
}

// ---- playing -----------------------------------------------------------------------------------

AnimationClip* Animator::ClipOf(int state) const {
  const AnimatorController* c = controller.Get();
  if (!c || state < 0 || static_cast<size_t>(state) >= c->states.size()) return nullptr;
  return c->states[static_cast<size_t>(state)].clip.Get();
}

// A state without a clip counts one pass per second.
float Animator::Normalized(int state, float time) const {
  const AnimationClip* clip = ClipOf(state);
  if (!clip) return time;
  // A clip without a usable length counts as one pass played, which also avoids dividing by zero.
  return clip->HasLength() ? time / clip->length : 1.0f;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  const AnimatorController* c = controller.Get();
  if (!HasValues() || current_.state < 0) return none;
  return c->states[static_cast<size_t>(current_.state)].name;
}

float Animator::normalizedTime() const {
  return HasValues() && current_.state >= 0 ? Normalized(current_.state, current_.time) : 0;
}

// No transition is tested while a fade runs, so a trigger set meanwhile waits for its end. With a
// fade of 0.25 s and frames of 0.1 s, the weight is 0 in the starting frame, then 0.4 and 0.8, and
// the next frame completes the fade.
void Animator::Advance(float deltaTime) {
  EnsureBound();
  const AnimatorController* c = controller.Get();
  if (!c || current_.state < 0) return;
  pending_.clear();
  Play(current_, deltaTime);
  if (fading_) {
    Play(next_, deltaTime);
    fadeElapsed_ += deltaTime;
    if (fadeElapsed_ >= fadeDuration_) {
      // Copies the times too, so the target plays on from where the fade brought it instead of
      // starting over.
      current_ = next_;
      fading_ = false;
    }
  }
  if (!fading_) TryTransitions();
  ApplyPose();
  // Handlers may change parameters, the controller or the scene; the pose of this frame stands.
  for (const PendingEvent& pending : pending_) {
    if (const AnimationClip* clip = pending.clip.Get()) Deliver(clip->events[pending.event]);
  }
  pending_.clear();
}

// Moves one state on and queues the events it passes; nothing is called here. The time stays
// unwrapped even for a loop, since exit times and passes are counted from it.
void Animator::Play(Playback& playback, float deltaTime) {
  const float from = playback.time;
  playback.previousTime = from;
  playback.time += deltaTime * controller->StateSpeed(playback.state);
  const float to = playback.time;
  AnimationClip* clip = ClipOf(playback.state);
  if (!clip || !clip->HasLength() || clip->events.empty() || !(to > from)) return;
  // An event fires when playback passes its time in [from, to): once in every pass of a loop.
  const float length = clip->length;
  // For a looping clip of length 2, going from 1.9 to 2.6 covers passes 0 and 1: an event at 0.5
  // is due at 0.5, already past, and at 2.5, which is queued. Without looping there is only pass
  // 0.
  const int firstPass = clip->loop ? static_cast<int>(std::floor(from / length)) : 0;
  const int lastPass = clip->loop ? static_cast<int>(std::floor(to / length)) : 0;
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (size_t i = 0; i < clip->events.size(); ++i) {
      const AnimationEvent& event = clip->events[i];
      if (event.operation.empty()) continue;
      float at = event.time + static_cast<float>(pass) * length;
      if (at >= from && at < to) pending_.push_back({Ref<AnimationClip>(clip), i});
    }
  }
}

bool Animator::ExitReached(float exitTime) const {
  const float previous = Normalized(current_.state, current_.previousTime);
  const float now = Normalized(current_.state, current_.time);
  const AnimationClip* clip = ClipOf(current_.state);
  // In a loop such an exit point counts only in the frame that passes it; if the conditions fail
  // then, the transition waits for the next pass. In the other cases the exit time, once reached,
  // stays reached.
  if (clip && clip->loop && exitTime < 1) return PassedInLoop(previous, now, exitTime);
  return now >= exitTime;
}

bool Animator::Holds(const AnimatorController::CompiledCondition& condition) const {
  const AnimatorParameter& parameter = controller->parameters[static_cast<size_t>(condition.parameter)];
  const ParameterValue& value = values_[static_cast<size_t>(condition.parameter)];
  const float number = parameter.type == AnimatorParameterType::Int ? static_cast<float>(value.integer) : value.number;
  switch (condition.mode) {
    case AnimatorConditionMode::If:
      return value.flag;
    case AnimatorConditionMode::IfNot:
      return !value.flag;
    case AnimatorConditionMode::Greater:
      return number > condition.threshold;
    case AnimatorConditionMode::Less:
      return number < condition.threshold;
    case AnimatorConditionMode::Equals:
      return number == condition.threshold;
    case AnimatorConditionMode::NotEqual:
      return number != condition.threshold;
  }
  return false;
}

void Animator::TryTransitions() {
  const AnimatorController* c = controller.Get();
  for (const auto& t : c->compiledTransitions()) {
    // An any-state transition is passed over when its target is already playing; otherwise it
    // would restart that state while its conditions hold. A named source may target itself.
    if (t.from >= 0 ? t.from != current_.state : t.to == current_.state) continue;
    if (t.hasExitTime && !ExitReached(t.exitTime)) continue;
    // True for an empty list, so a transition without conditions fires by itself, at its exit time
    // if it has one.
    bool holds = std::all_of(t.conditions.begin(), t.conditions.end(),
                             [this](const auto& condition) { return Holds(condition); });
    if (!holds) continue;
    for (const auto& condition : t.conditions) {
      if (c->parameters[static_cast<size_t>(condition.parameter)].type == AnimatorParameterType::Trigger) {
        values_[static_cast<size_t>(condition.parameter)].flag = false;
      }
    }
    // current_ remains the source until the fade ends, so the state name and normalized time
    // report the source. A duration of 0 starts no fade, so fadeDuration_ is above 0 whenever
    // ApplyPose divides by it.
    if (t.duration > 0) {
      next_ = {t.to, 0, 0};
      fading_ = true;
      fadeElapsed_ = 0;
      fadeDuration_ = t.duration;
    } else {
      current_ = {t.to, 0, 0};
    }
    return;
  }
}

// Starts each bone from its rest pose and lets the clip overwrite the parts it has keys for, so a
// bone or part missing in one state blends toward rest.
void Animator::ApplyPose() {
  const size_t count = bindings_.size();
  if (count == 0) return;
  const AnimationClip* clipA = ClipOf(current_.state);
  const AnimationClip* clipB = fading_ ? ClipOf(next_.state) : nullptr;
  const float timeA = clipA ? clipA->LocalTime(current_.time) : 0;
  const float timeB = clipB ? clipB->LocalTime(next_.time) : 0;
  const float weight = fading_ ? Mathf::Clamp01(fadeElapsed_ / fadeDuration_) : 0;
  for (size_t j = 0; j < count; ++j) {
    const Binding& binding = bindings_[j];
    Transform* node = binding.node.Get();
    if (!node) continue;
    LocalPose pose = binding.rest;
    int curveA = curves_[static_cast<size_t>(current_.state) * count + j];
    if (clipA && curveA >= 0) clipA->Sample(curveA, timeA, pose);
    if (fading_) {
      LocalPose other = binding.rest;
      int curveB = curves_[static_cast<size_t>(next_.state) * count + j];
      if (clipB && curveB >= 0) clipB->Sample(curveB, timeB, other);
      pose.position = Vector3::Lerp(pose.position, other.position, weight);
      pose.rotation = Quaternion::Slerp(pose.rotation, other.rotation, weight);
      pose.scale = Vector3::Lerp(pose.scale, other.scale, weight);
    }
    // Parts that no clip animates are not written, which leaves them free for other code to move.
    if (binding.position) node->SetLocalPosition(pose.position);
    if (binding.rotation) node->SetLocalRotation(pose.rotation);
    if (binding.scale) node->SetLocalScale(pose.scale);
  }
}

// Checks the components before sending anything: if one that has the operation rejects the
// argument, none of them is called.
void Animator::Deliver(const AnimationEvent& event) {
  const Argument argument = event.ToArgument();
  bool found = false;
  for (Component* component : gameObject().GetComponents<Component>()) {
    const MethodInfo* method = component->Type().FindMethod(event.operation);
    if (!method) continue;
    found = true;
    // An operation without parameter ignores the event's argument; any other must take it.
    std::string problem = method->parameter == Argument::Kind::None ? std::string() : method->CheckArgument(argument);
    if (!problem.empty()) {
      WarnOnce("the animation event \"" + event.operation + "\" is not sent: " + component->Type().name + "." +
               event.operation + " " + problem);
      return;
    }
  }
  if (!found) {
    WarnOnce("no component has the operation \"" + event.operation + "\" that an animation event calls");
    return;
  }
  SendMessage(gameObject(), event.operation, argument);
}

}  // namespace chimera
