#pragma once
// Switching scene objects the scene data may have left unset: a missing one is skipped.

#include "platform/core/GameObject.h"

namespace chimera {

/// Switches the object, if there is one.
inline void SetActiveIfSet(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

/// Switches the node's object, if there is a node.
inline void SetActiveIfSet(Transform* node, bool active) {
  if (node) node->gameObject().SetActive(active);
}

}  // namespace chimera
