/*
 * Places the rectangles of a transform tree on the screen. A frame's origin is the screen point of
 * a node's pivot, and its rect is measured from there in local units. OverlayFrameOf climbs to the
 * nearest canvas or the root, then Child composes the frames on the way back down. The
 * RectTransform queries rebuild that chain on each call.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace chimera {

bool RectFrame::ScreenToLocal(Vector2 screen, Vector2& local) const {
  // A zero scale cannot be inverted; local stays unwritten, so callers must check the result
  // first.
  if (scale.x == 0 || scale.y == 0) return false;
  local = {(screen.x - origin.x) / scale.x, (screen.y - origin.y) / scale.y};
  return true;
}

Rect RectFrame::ScreenRect() const {
  Vector2 a = LocalToScreen(rect.min());
  Vector2 b = LocalToScreen(rect.max());
  // A negative scale swaps the corners, so they are sorted again here.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

RectFrame RectFrame::Child(const Transform& node) const {
  const RectTransform* own = node.gameObject().GetComponent<RectTransform>();
  // Without a RectTransform, the node's own position and scale are ignored.
  if (!own) return *this;
  const RectTransform& child = *own;
  Vector2 boxMin{rect.x + rect.width * child.anchorMin.x, rect.y + rect.height * child.anchorMin.y};
  Vector2 boxMax{rect.x + rect.width * child.anchorMax.x, rect.y + rect.height * child.anchorMax.y};
  Vector2 box = boxMax - boxMin;
  // With a parent 200 wide, anchors 0.25 and 0.75 span 100, and a sizeDelta of -20 leaves 80;
  // equal anchors make sizeDelta the whole size.
  Vector2 size = box + child.sizeDelta;
  Vector2 pivotInParent{boxMin.x + box.x * child.pivot.x + child.anchoredPosition().x,
                        boxMin.y + box.y * child.pivot.y + child.anchoredPosition().y};
  RectFrame out;
  // Uses the parent's scale only, so the node's own scale leaves its pivot in place.
  out.origin = LocalToScreen(pivotInParent);
  out.scale = {scale.x * node.localScale().x, scale.y * node.localScale().y};
  out.rect = {-size.x * child.pivot.x, -size.y * child.pivot.y, size.x, size.y};
  out.canvasScale = canvasScale;
  out.alpha = alpha;
  return out;
}

RectFrame OverlayFrameOf(const Transform& node) {
  if (const Canvas* canvas = node.gameObject().GetComponent<Canvas>()) return canvas->rootFrame();
  RectFrame parent = node.parent() ? OverlayFrameOf(*node.parent()) : RectFrame{};
  return parent.Child(node);
}

RectFrame RectTransform::frame() const { return OverlayFrameOf(transform()); }

Rect RectTransform::canvasRect() const {
  RectFrame f = frame();
  Rect pixels = f.ScreenRect();
  float s = f.canvasScale > 0 ? f.canvasScale : 1.0f;
  return {pixels.x / s, pixels.y / s, pixels.width / s, pixels.height / s};
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       Vector2& localPoint) {
  return rect.frame().ScreenToLocal(screenPoint, localPoint);
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  RectFrame f = rect.frame();
  Vector2 local;
  return f.ScreenToLocal(screenPoint, local) && f.rect.Contains(local);
}

}  // namespace chimera
