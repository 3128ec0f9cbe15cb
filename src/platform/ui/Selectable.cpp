/*
 * Turns a press into a tint on the target graphic and calls to the virtual pointer hooks, with
 * pressed_ true from BeginPress until EndPress or OnDisable.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace chimera {

void Selectable::Awake() {
  if (!targetGraphic.IsAssigned()) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { shownAt_ = engine().time().unscaledTime; }

// With armDelay 0.5 and shownAt_ 10, this turns true at 10.5; enabling again restarts the wait.
bool Selectable::IsArmed() const { return IsInteractable() && engine().time().unscaledTime - shownAt_ >= armDelay; }

void Selectable::OnDisable() {
  pressed_ = false;
  ShowPressed(false);
}

void Selectable::BeginPress(Vector2 screenPoint) {
  pressed_ = true;
  ShowPressed(true);
  PointerPressed(screenPoint);
}

// Sliding off the control clears only the tint; pressed_ stays true.
void Selectable::ContinuePress(Vector2 screenPoint, bool over) {
  ShowPressed(over);
  PointerDragged(screenPoint);
}

void Selectable::EndPress(Vector2 screenPoint, bool over) {
  pressed_ = false;
  ShowPressed(false);
  PointerReleased(screenPoint, over);
}

void Selectable::ShowPressed(bool pressed) {
  if (Graphic* graphic = targetGraphic.Get()) graphic->tint_ = pressed ? pressedColor : Color::White();
}

}  // namespace chimera
