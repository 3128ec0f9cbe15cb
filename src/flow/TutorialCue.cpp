#include "flow/TutorialCue.h"

#include "common/Switch.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace chimera {

void TutorialCue::ShowHint() { SetActiveIfSet(hint.Get(), true); }

void TutorialCue::OnEnable() {
  SetActiveIfSet(hint.Get(), false);
  Invoke("ShowHint", delay);
}

void TutorialCue::Update() {
  GameObject* shown = hint.Get();
  const Input* input = engine().FindService<Input>();
  if (!shown || !shown->activeSelf() || !input || !input->GetPointerDown()) return;
  // Out of the player's way for good: the cue has done its job.
  shown->SetActive(false);
  SetEnabled(false);
}

void TutorialCue::OnDisable() {
  engine().CancelInvokes(*this);
  SetActiveIfSet(hint.Get(), false);
}

}  // namespace chimera
