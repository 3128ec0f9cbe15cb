/*
 * Toggles a pause on Escape or P by stopping the engine's time scale.
 */
#include "flow/PauseMenu.h"

#include "common/Switch.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace chimera {

void PauseMenu::Update() {
  const Input* input = engine().FindService<Input>();
  if (input && (input->GetKeyDown(KeyCode::Escape) || input->GetKeyDown(KeyCode::P))) TogglePause();
}

// Without this, disabling the menu during a pause would leave time stopped.
void PauseMenu::OnDisable() { Resume(); }

void PauseMenu::Pause() {
  if (paused_) return;
  paused_ = true;
  Time& time = engine().time();
  // Slow motion at 0.5 thus resumes at 0.5; the guard above keeps a second Pause from storing 0.
  heldTimeScale_ = time.timeScale;
  time.timeScale = 0;
  SetActiveIfSet(panel.Get(), true);
  OnPaused.Invoke();
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  engine().time().timeScale = heldTimeScale_;
  SetActiveIfSet(panel.Get(), false);
  OnResumed.Invoke();
}

void PauseMenu::TogglePause() {
  if (paused_)
    Resume();
  else
    Pause();
}

}  // namespace chimera
