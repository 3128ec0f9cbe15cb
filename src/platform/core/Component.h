#pragma once
// The base of every behaviour. A component lives on one scene object and receives the engine's
// callbacks in the order the frame gives them; see Engine.h for the frame.

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace chimera {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  std::string DisplayName() const override;

  /// The enabled flag gates the per-frame callbacks and the enable / disable callbacks.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool CompareTag(const std::string& tag) const;

  /// Starts a waiting routine owned by this component; it runs at once up to its first wait.
  void StartRoutine(Routine routine);
  /// Calls the operation of this component named operation after delaySeconds of scaled time.
  void Invoke(const std::string& operation, float delaySeconds);

  // ---- callbacks ----
  /// Once, when the object is first active in the hierarchy.
  virtual void Awake() {}
  /// After Awake and at every later enabling, while the object is active in the hierarchy.
  virtual void OnEnable() {}
  /// Once, just before the first Update, once enabled and active.
  virtual void Start() {}
  virtual void Update() {}
  /// After every component's Update, tweens and animation of the frame.
  virtual void LateUpdate() {}
  /// Every fixed step, before the physics step.
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  /// The pointer went down on this object's collider.
  virtual void OnPointerDown() {}
  /// Every frame after a press on this object's collider while the pointer stays down.
  virtual void OnPointerDrag() {}
  /// The pointer came up after a press on this object's collider, wherever it is now.
  virtual void OnPointerUp() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Edit-time derivation of stored values from other fields (run when content is baked).
  virtual void OnValidate() {}
  /// Draws debug shapes; called only while debug drawing is switched on.
  virtual void OnDrawGizmos() {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  // Engine bookkeeping.
  bool awoken_ = false;
  bool started_ = false;
  bool callbacksOn_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending_ = false;
  uint8_t callbackMask_ = 0;  // which per-frame callbacks the class overrides
  int listSlot_[3] = {-1, -1, -1};
};

/// Which per-frame callbacks a class overrides, so that the engine calls only those.
template <class T>
constexpr uint8_t ComponentCallbackMask() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= 1;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= 2;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= 4;
  return mask;
}

}  // namespace chimera
