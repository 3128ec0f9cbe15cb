/*
 * Hides the listed objects every frame and, when disabled, restores just those it switched off
 * itself.
 */
#include "flow/ModalPanel.h"

#include <algorithm>

namespace chimera {

void ModalPanel::LateUpdate() {
  for (Ref<GameObject>& object : hides) {
    if (!object || !object->activeSelf()) continue;
    object->SetActive(false);
    // An object switched on repeatedly is recorded once.
    if (std::find(hidden_.begin(), hidden_.end(), object) == hidden_.end()) hidden_.push_back(object);
  }
}

void ModalPanel::OnDisable() {
  for (Ref<GameObject>& object : hidden_) {
    if (object) object->SetActive(true);
  }
  hidden_.clear();
}

}  // namespace chimera
