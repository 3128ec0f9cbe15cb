#pragma once
// Overlay rectangles. Every overlay object carries a RectTransform next to its node: the
// rectangle is anchored to the parent's rectangle and placed by its anchored position. The
// node's local scale (x, y) scales the rectangle and its children about the pivot; the node's
// position and rotation play no part in the overlay.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

/// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
  /// The lower-left corner and the size.
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// True when the point lies inside or on the border.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  /// Exact comparison.
  bool operator==(const Rect&) const = default;
};

class RectTransform;

/// Where a rectangle sits on the screen: local units (relative to its pivot) map to pixels by a
/// per-axis scale and an offset. Frames are derived from the parent chain each time they are
/// asked for, so they follow the window without any refresh.
struct RectFrame {
  /// The pivot's position in pixels from the bottom-left of the screen.
  Vector2 origin;
  /// Pixels per local unit on each axis.
  Vector2 scale{1, 1};
  /// The rectangle in local units, relative to the pivot.
  Rect rect;
  /// Pixels per canvas unit of the canvas the rectangle belongs to.
  float canvasScale = 1;
  /// How opaque the canvas draws everything in it (0 to 1): its own fade, handed to every child.
  float alpha = 1;

  Vector2 LocalToScreen(Vector2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
  /// False when the frame is squashed flat on an axis and no local point maps to the screen point.
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
  /// The rectangle in pixels (its corners may swap under a negative scale; the rect is normalised).
  Rect ScreenRect() const;
  /// The frame of a child node: laid out in this one by its RectTransform, or this very frame
  /// for a node without one.
  RectFrame Child(const Transform& node) const;
};

/// The rectangle of an overlay object, anchored to its parent's rectangle.
class RectTransform : public Component {
 public:
  /// Where the lower-left corner of the anchor box lies in the parent, as fractions of its size.
  Vector2 anchorMin{0.5f, 0.5f};
  /// Where the upper-right corner of the anchor box lies in the parent, as fractions of its size.
  Vector2 anchorMax{0.5f, 0.5f};
  /// The point the rectangle is placed and scaled about, as fractions of its own size.
  Vector2 pivot{0.5f, 0.5f};
  /// The rectangle's size minus the anchor box's size, in the parent's local units.
  Vector2 sizeDelta{100, 100};

  /// The pivot's offset from the anchor reference point, in the parent's local units.
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  /// Moves the pivot; tweens and the tutorial hand drive this.
  void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }

  /// The frame derived from the parent chain up to the canvas.
  RectFrame frame() const;
  /// The rectangle in local units, relative to the pivot.
  Rect rect() const { return frame().rect; }
  /// The rectangle in pixels from the bottom-left of the screen.
  Rect screenRect() const { return frame().ScreenRect(); }
  /// The rectangle in canvas units from the bottom-left of the canvas.
  Rect canvasRect() const;

  /// The local point of rect under a screen point (overlay canvases use no camera); false when
  /// the rectangle is squashed flat and no such point exists.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
  /// True when the screen point lies inside the rectangle.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

 private:
  friend void RegisterUiTypes();
  Vector2 anchoredPosition_;
};

/// The frame of a node in the overlay: a canvas node's frame is the whole screen, any other node
/// is laid out in its parent's frame.
RectFrame OverlayFrameOf(const Transform& node);

}  // namespace chimera
