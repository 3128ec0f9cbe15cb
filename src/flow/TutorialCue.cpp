#include "flow/TutorialCue.h"

#include "common/Switch.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace chimera {

bool TutorialCue::Touched() const {
  const Input* input = engine().FindService<Input>();
  return input && (input->GetPointerDown() || input->GetPointer());
}

void TutorialCue::Dismiss() {
  SetActiveIfSet(hint.Get(), false);
  SetEnabled(false);
}

void TutorialCue::ShowHint() {
  // A player already steering has found the gesture: the hint would only cover the view.
  if (Touched()) {
    Dismiss();
    return;
  }
  SetActiveIfSet(hint.Get(), true);
}

void TutorialCue::OnEnable() {
  SetActiveIfSet(hint.Get(), false);
  Invoke("ShowHint", delay);
}

void TutorialCue::Update() {
  GameObject* shown = hint.Get();
  if (shown && shown->activeSelf() && Touched()) Dismiss();
}

void TutorialCue::OnDisable() {
  engine().CancelInvokes(*this);
  SetActiveIfSet(hint.Get(), false);
}

}  // namespace chimera
