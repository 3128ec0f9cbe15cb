#pragma once
// The root of an overlay tree. A canvas covers the whole screen and scales a reference
// resolution to the window so that the reference layout always fits: on a window taller than
// the reference the width decides the scale, on a wider one the height does. Canvases draw in
// order of their sort order (higher on top), equal ones in the order they were enabled; inside
// a canvas, the hierarchy order is the draw order.

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace chimera {

class Canvas : public Component {
 public:
  /// Canvases with a higher sort order are drawn over those with a lower one.
  int sortOrder = 0;
  /// The layout's design size in canvas units; portrait 1080 x 1920.
  Vector2 referenceResolution{1080, 1920};

  /// Pixels per canvas unit for the current window.
  float scaleFactor() const;
  /// The whole screen as a frame in canvas units, with the pivot at its centre.
  RectFrame rootFrame() const;
  /// Pixels per canvas unit for a window: the larger scale at which the reference still fits.
  static float ScaleFor(Vector2 reference, int screenWidth, int screenHeight);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace chimera
