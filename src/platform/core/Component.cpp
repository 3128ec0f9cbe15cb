/*
 * Forwards a component's requests to its object and that object's engine. Apart from DisplayName,
 * SetEnabled and isActiveAndEnabled, these methods need the component to be attached, as they
 * dereference gameObject_ unchecked.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace chimera {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->engine(); }

std::string Component::DisplayName() const { return gameObject_ ? gameObject_->name : std::string(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already stored, so a change made before Awake or on an inactive object is
  // remembered without running callbacks here.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  Engine& e = engine();
  // callbacksOn_ keeps OnEnable and OnDisable paired: neither is requested twice in a row.
  if (value && !callbacksOn_) e.EnableCallbacks(*this);
  if (!value && callbacksOn_) e.DisableCallbacks(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::StartRoutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }

void Component::Invoke(const std::string& operation, float delaySeconds) {
  engine().Invoke(*this, operation, delaySeconds);
}

}  // namespace chimera
