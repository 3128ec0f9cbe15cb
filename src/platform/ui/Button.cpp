/*
 * Turns a release into a click, checking interactability at release time.
 */
#include "platform/ui/Button.h"

namespace chimera {

void Button::PointerReleased(Vector2, bool over) {
  if (over && IsInteractable()) onClick.Invoke();
}

}  // namespace chimera
