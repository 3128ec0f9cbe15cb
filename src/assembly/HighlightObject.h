#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Renderer;

/// On a slot: colours the slot a dragged part would go to.
class HighlightObject : public Component {
 public:
  Color selectedColor;
  Color notSelectedColor;
  /// The renderer coloured by the last Select.
  Ref<Renderer> renderer;

  void Select();
  void Deselect();

 private:
  void Paint(const Color& color);
};

}  // namespace chimera
