#pragma once
// The root of an overlay tree.
//
// A screen-space canvas covers the whole screen and scales a reference resolution to the window
// so that the reference layout always fits: on a window taller than the reference the width
// decides the scale, on a wider one the height does.
//
// A world-space canvas carries labels and panels on scene objects (gates, walls): its own
// rectangle is placed at its node's world position as the main camera sees it, sized by its
// depth, and always faces the screen. It is drawn with the overlay, over the 3D scene, and not
// at all while its node is behind the camera.
//
// Canvases draw in order of their sort order (higher on top). Among equal sort orders,
// world-space canvases go first, the farthest first, then screen-space ones in the order they
// were enabled. Inside a canvas, the hierarchy order is the draw order.

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace chimera {

class Camera;

/// Where a canvas is: over the whole screen, or on an object in the world.
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
 public:
  /// Over the whole screen, or on its node in the world.
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  /// Canvases with a higher sort order are drawn over those with a lower one.
  int sortOrder = 0;
  /// Screen space: the layout's design size in canvas units; portrait 1080 x 1920.
  Vector2 referenceResolution{1080, 1920};
  /// World space: world units per canvas unit (times the node's scale).
  float worldUnitsPerUnit = 0.01f;

  /// Screen space: pixels per canvas unit for the current window.
  float scaleFactor() const;
  /// The canvas as a frame: the whole screen with the pivot at its centre, or, in world space,
  /// its own rectangle where the main camera sees it (flat, scale 0, when it cannot be seen).
  RectFrame rootFrame() const;
  /// The same, for a camera already looked up (world space only uses it).
  RectFrame rootFrame(const Camera* camera) const;
  /// Pixels per canvas unit for a window: the largest scale at which the reference still fits.
  static float ScaleFor(Vector2 reference, int screenWidth, int screenHeight);

  /// Joins the overlay's canvases.
  void OnEnable() override;
  /// Leaves the overlay's canvases.
  void OnDisable() override;

 private:
  RectFrame ScreenFrame() const;
  RectFrame WorldFrame(const Camera* camera) const;
};

}  // namespace chimera
