#pragma once
// Switching scene objects the scene data may have left unset: a missing one is skipped.

#include "platform/core/GameObject.h"

namespace chimera {

inline void SetActiveIfSet(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

inline void SetActiveIfSet(Transform* node, bool active) {
  if (node) node->gameObject().SetActive(active);
}

}  // namespace chimera
