#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Renderer;

/// On a slot: colours the slot a dragged part would go to.
class HighlightObject : public Component {
 public:
  /// The colour of the lit slot; scene data.
  Color selectedColor;
  /// The colour of a slot that is not lit; scene data.
  Color notSelectedColor;
  /// The renderer coloured by the last Select.
  Ref<Renderer> renderer;

  /// Paints the last renderer below the slot in selectedColor.
  void Select();
  /// Paints that renderer back in notSelectedColor.
  void Deselect();

 private:
  /// Colours every material of renderer (its own copies, not the shared ones).
  void Paint(const Color& color);
};

}  // namespace chimera
