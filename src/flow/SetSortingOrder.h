#pragma once
// Gives the object's mesh renderer a render order, so overlapping see-through drawing sorts as
// the scene wants it.

#include "platform/core/Component.h"

namespace chimera {

class SetSortingOrder : public Component {
 public:
  /// The render order to apply; higher draws over lower; set in the editor.
  int sortingOrder = 1;

  /// Applies the order to the mesh renderer on this object, if there is one.
  void Start() override;
};

}  // namespace chimera
