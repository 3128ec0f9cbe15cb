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
//
// A world-space canvas that declutters never lies over a nearer one that declutters too: while
// their rectangles overlap on the screen, the farther one fades out, and it fades back in once
// clear. Signs along a track (gates, walls) use it, so that the far ones do not pile onto the
// near ones.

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
  /// How opaque everything the canvas draws is, 0 to 1; at 0 it is not drawn at all (one that
  /// declutters still keeps farther ones off its place).
  float alpha = 1;
  /// World space: gives way to the nearer decluttering canvases it would be drawn over.
  bool declutter = false;
  /// Seconds a decluttering canvas takes to fade all the way out or in.
  static constexpr float kDeclutterFade = 0.15f;

  /// Screen space: pixels per canvas unit for the current window.
  float scaleFactor() const;
  /// The canvas as a frame: the whole screen with the pivot at its centre, or, in world space,
  /// its own rectangle where the main camera sees it (flat, scale 0, when it cannot be seen).
  RectFrame rootFrame() const;
  /// The same, for a camera already looked up (world space only uses it).
  RectFrame rootFrame(const Camera* camera) const;
  /// The opacity it draws with: alpha, times how far it is shown while it gives way to a nearer one.
  float drawnAlpha() const;
  /// Pixels per canvas unit for a window: the largest scale at which the reference still fits.
  static float ScaleFor(Vector2 reference, int screenWidth, int screenHeight);

  /// Joins the overlay's canvases.
  void OnEnable() override;
  /// Leaves the overlay's canvases.
  void OnDisable() override;

 private:
  friend class Overlay;
  RectFrame ScreenFrame() const;
  RectFrame WorldFrame(const Camera* camera) const;

  // How far the canvas is shown while it declutters: 1 clear, 0 given way to a nearer one.
  float declutterShown_ = 1;
};

}  // namespace chimera
