/*
 * Moves values of engine objects from a start to an end over time. The public calls pass through
 * Start, which checks the input, to Add, which fills a reusable slot and returns a handle made of
 * slot and generation. In the Tweens phase Step walks order_ in order of creation, and Advance
 * writes each value and runs the callbacks. Retire only marks a tween dead and makes its handles
 * stale; its slot stays in order_ until Compact runs at the end of Step, so positions in order_
 * hold still during the walk.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"

namespace chimera {

// ---- values ------------------------------------------------------------------------------------
// Eased progress may leave [0, 1] (back, elastic), so every interpolation here is unclamped.

namespace {

float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Color Interpolate(Color a, Color b, float t) {
  return {Interpolate(a.r, b.r, t), Interpolate(a.g, b.g, t), Interpolate(a.b, b.b, t), Interpolate(a.a, b.a, t)};
}

// The turn from a to b, taken the short way and scaled by t, applied after a.
Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
  // A quaternion and its negative are the same rotation; flipping b keeps the turn at 180 degrees
  // or less, so 270 degrees one way becomes 90 the other.
  if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quaternion turn = (b * Quaternion::Inverse(a)).Normalized();
  // Rounding can push w slightly past 1, where acos would give NaN.
  float halfAngle = std::acos(Mathf::Clamp(turn.w, -1.0f, 1.0f));
  float s = std::sin(halfAngle);
  // With almost no turn the axis would be divided by nearly zero, and a is already the answer.
  if (s < 1e-6f) return a;
  Vector3 axis{turn.x / s, turn.y / s, turn.z / s};
  // For a 90 degree turn halfAngle is 45 degrees, so t = 0.5 turns by 45 degrees and an
  // overshooting t = 1.1 by 99.
  return (Quaternion::AngleAxis(2 * halfAngle * t * Mathf::Rad2Deg, axis) * a).Normalized();
}

// The end of the next incremental pass: the same change again, applied to the end.
template <class V>
V Onward(const V& start, const V& end) {
  return Interpolate(start, end, 2.0f);
}
Quaternion Onward(const Quaternion& start, const Quaternion& end) {
  return ((end * Quaternion::Inverse(start)) * end).Normalized();
}

bool IsFinite(float v) { return std::isfinite(v); }
bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(const Vector3& v) { return v.IsFinite(); }
bool IsFinite(const Quaternion& q) { return q.IsFinite(); }
bool IsFinite(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

// One property between two values; the start is read when the tween is created.
struct TweenTrack {
  virtual ~TweenTrack() = default;
  /// Writes the value at eased progress t (0 the start, 1 the end).
  virtual void Apply(float t) = 0;
  /// Moves start and end on by one pass's change, for incremental loops.
  virtual void Shift() = 0;
};

namespace {

template <class V>
class ValueTrack final : public TweenTrack {
 public:
  // Calls get once, here, and does not keep it, so a later outside change to the property is
  // overwritten by the next Apply.
  ValueTrack(std::function<V()> get, std::function<void(V)> set, V end)
      : set_(std::move(set)), start_(get()), end_(end) {}
  void Apply(float t) override { set_(Interpolate(start_, end_, t)); }
  // A pass from 2 to 5 becomes one from 5 to 8; next is worked out before start_ is replaced
  // because it needs both old values.
  void Shift() override {
    V next = Onward(start_, end_);
    start_ = end_;
    end_ = next;
  }

 private:
  std::function<void(V)> set_;
  V start_;
  V end_;
};

}  // namespace

struct TweenState {
  uint32_t generation = 1;
  bool alive = false;
  Ref<Object> target;
  std::unique_ptr<TweenTrack> track;
  float duration = 0;
  float elapsed = 0;  // within the current pass
  int loops = 1;      // passes in all; negative: forever
  int pass = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realTime = false;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  // With 3 loops this is true from pass 2, as passes count from 0; >= also ends a tween whose
  // SetLoops lowered the count below the pass already reached.
  bool IsLastPass() const { return loops >= 0 && pass >= loops - 1; }
  /// Writes the value for the time reached in the current pass.
  void Apply() {
    float u = duration > 0 ? Mathf::Clamp01(elapsed / duration) : 1.0f;
    // Odd passes run backwards. Reversing before the easing makes the way back retrace the same
    // curve, and an even number of loops finishes at the start.
    if (loopType == LoopType::Yoyo && pass % 2 == 1) u = 1 - u;
    track->Apply(Evaluate(ease, u));
  }
  /// Starts the next pass.
  void NextPass() {
    ++pass;
    if (loopType == LoopType::Incremental) track->Shift();
  }
  /// Goes to the end of the last pass (of the current one when it loops forever).
  void JumpToEnd() {
    // Goes pass by pass because each incremental pass must shift the track: 0 to 10 in 3 loops
    // ends at 30.
    if (loops >= 0) {
      while (!IsLastPass()) NextPass();
    }
    elapsed = duration;
  }
};

// ---- the handle --------------------------------------------------------------------------------

TweenState* Tween::State() const { return owner_ ? owner_->Find(slot_, generation_) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
  if (TweenState* s = State()) s->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenState* s = State()) {
    s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenState* s = State()) s->realTime = realTime;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenState* s = State()) s->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenState* s = State()) s->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const { return State() != nullptr; }

// With the target gone there is nothing to write to, so even a completing kill only retires the
// tween, and its completion callback does not run.
void Tween::Kill(bool complete) {
  TweenState* s = State();
  if (!s) return;
  if (complete && s->target)
    owner_->Complete(*s);
  else
    owner_->Retire(*s);
}

// ---- the service -------------------------------------------------------------------------------

Tweens::Tweens(Engine& engine) : engine_(engine) {
  engine.AddHook(
      FramePhase::Tweens, [this] { Step(); }, this);
}

Tweens::~Tweens() = default;

Tweens& Tweens::Of(Engine& engine) {
  if (Tweens* tweens = engine.FindService<Tweens>()) return *tweens;
  return engine.EmplaceService<Tweens>();
}

Tween Tweens::Position(Transform& target, const Vector3& end, float duration) {
  Transform* node = &target;
  return Start<Vector3>(
      target, [node] { return node->position(); }, [node](Vector3 v) { node->SetPosition(v); }, end, duration);
}

// Euler mode blends the three angles as plain numbers, so 0 to 360 about one axis goes full
// circle; Shortest sees the same rotation at both ends and does not turn.
Tween Tweens::Rotation(Transform& target, const Vector3& endEulerDegrees, float duration, RotateMode mode) {
  Transform* node = &target;
  if (mode == RotateMode::Euler) {
    return Start<Vector3>(
        target, [node] { return node->eulerAngles(); }, [node](Vector3 v) { node->SetEulerAngles(v); }, endEulerDegrees,
        duration);
  }
  if (!endEulerDegrees.IsFinite()) return Reject(target, "its end value is not a finite number");
  return Start<Quaternion>(
      target, [node] { return node->rotation(); }, [node](Quaternion q) { node->SetRotation(q); },
      Quaternion::Euler(endEulerDegrees), duration);
}

Tween Tweens::Scale(Transform& target, float end, float duration) {
  Transform* node = &target;
  return Start<Vector3>(
      target, [node] { return node->localScale(); }, [node](Vector3 v) { node->SetLocalScale(v); },
      Vector3{end, end, end}, duration);
}

Tween Tweens::To(Object& target, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
  return Start(target, std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                 float duration) {
  return Start(target, std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(Object& target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                 float duration) {
  return Start(target, std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(Object& target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                 float duration) {
  return Start(target, std::move(get), std::move(set), end, duration);
}

template <class V>
Tween Tweens::Start(Object& target, std::function<V()> get, std::function<void(V)> set, V end, float duration) {
  // A NaN would spread from the node into physics and never leave, so it stops here.
  if (!IsFinite(end)) return Reject(target, "its end value is not a finite number");
  // ValueTrack calls get at once, and calling an empty std::function throws.
  if (!get || !set) return Reject(target, "it has no way to read or write the value");
  // The negated comparison also catches NaN, which duration < 0 would let pass.
  if (!(duration >= 0) || !std::isfinite(duration)) {
    engine_.log().Warning("a tween of " + target.DisplayName() + " has the duration " + FormatGeneral(duration) +
                          "; it completes at its first step");
    duration = 0;
  }
  return Add(target, std::make_unique<ValueTrack<V>>(std::move(get), std::move(set), end), duration);
}

// The empty handle it returns accepts further chained settings and ignores them.
Tween Tweens::Reject(const Object& target, const char* reason) {
  engine_.log().Warning("a tween of " + target.DisplayName() + " was not started: " + reason);
  return {};
}

Tween Tweens::Add(Object& target, std::unique_ptr<TweenTrack> track, float duration) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<TweenState>());
  }
  TweenState& s = *slots_[slot];
  // The generation outlives the reset: if a slot's first tween had generation 1, its next has 2,
  // and old handles no longer match in Find.
  uint32_t generation = s.generation;
  s = TweenState{};
  s.generation = generation;
  s.alive = true;
  s.target = &target;
  s.track = std::move(track);
  s.duration = duration;
  order_.push_back(slot);
  ++active_;
  return Tween(this, slot, generation);
}

TweenState* Tweens::Find(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return nullptr;
  TweenState* s = slots_[slot].get();
  return s->alive && s->generation == generation ? s : nullptr;
}

void Tweens::Step() {
  auto timing = engine_.frameStats().Time(FramePart::TweensCameras);
  const Time& time = engine_.time();
  // Tweens started by callbacks during this walk are appended and wait for the next step.
  for (size_t i = 0, count = order_.size(); i < count; ++i) {
    TweenState& tween = *slots_[order_[i]];
    if (!tween.alive) continue;
    if (!tween.target) {
      Retire(tween);
      continue;
    }
    Advance(tween, tween.realTime ? time.unscaledDeltaTime : time.deltaTime);
  }
  // Slots are freed only after the walk; otherwise a callback's new tween could take over the
  // state Advance is still using.
  Compact();
}

void Tweens::Advance(TweenState& tween, float deltaTime) {
  tween.elapsed += deltaTime;
  bool finished = false;
  if (tween.duration <= 0) {
    // Without a duration there is nothing to loop over, even for a tween that loops forever.
    tween.JumpToEnd();
    finished = true;
  }
  // One long frame may cross several passes: with a duration of 0.5 and 1.3 elapsed, two passes
  // end and 0.3 carries over. The zero duration case must come first, or an endless tween would
  // never leave this loop.
  while (!finished && tween.elapsed >= tween.duration) {
    if (tween.IsLastPass()) {
      tween.elapsed = tween.duration;
      finished = true;
    } else {
      tween.elapsed -= tween.duration;
      tween.NextPass();
    }
  }
  tween.Apply();
  if (tween.onUpdate) {
    tween.onUpdate();
    if (!tween.alive) return;  // the callback killed it
  }
  // The end was settled before onUpdate ran, so adding loops in that callback does not prolong a
  // tween on its last step.
  if (finished) {
    // Retire clears the callback, so it is moved out first; it then runs with the tween already
    // inactive and may start another on the same target.
    auto onComplete = std::move(tween.onComplete);
    Retire(tween);
    if (onComplete) onComplete();
  }
}

void Tweens::Complete(TweenState& tween) {
  tween.JumpToEnd();
  tween.Apply();
  auto onComplete = std::move(tween.onComplete);
  Retire(tween);
  if (onComplete) onComplete();
}

void Tweens::Retire(TweenState& tween) {
  if (!tween.alive) return;
  tween.alive = false;
  // Makes existing handles to this slot stale; on overflow 0 is skipped.
  tween.generation = tween.generation + 1 == 0 ? 1 : tween.generation + 1;
  tween.onUpdate = nullptr;
  tween.onComplete = nullptr;
  tween.track.reset();
  --active_;
}

void Tweens::Compact() {
  std::erase_if(order_, [this](uint32_t slot) {
    if (slots_[slot]->alive) return false;
    freeSlots_.push_back(slot);
    return true;
  });
}

// Returns how many tweens this call ended itself; one that a completion callback killed first is
// skipped and not counted.
int Tweens::Kill(const Object& target, bool complete) {
  int killed = 0;
  // A completion may start new tweens of the same target; those stay.
  for (size_t i = 0, count = order_.size(); i < count; ++i) {
    TweenState& tween = *slots_[order_[i]];
    if (!tween.alive || tween.target.Get() != &target) continue;
    ++killed;
    if (complete)
      Complete(tween);
    else
      Retire(tween);
  }
  return killed;
}

int Tweens::CountOf(const Object& target) const {
  int count = 0;
  for (uint32_t slot : order_) {
    const TweenState& tween = *slots_[slot];
    if (tween.alive && tween.target.Get() == &target) ++count;
  }
  return count;
}

// Kept up to date by Add and Retire, so a tween whose target is gone is still included until the
// next Step retires it.
int Tweens::ActiveCount() const { return active_; }

}  // namespace chimera
