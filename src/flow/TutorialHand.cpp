#include "flow/TutorialHand.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace chimera {

void TutorialHand::Awake() { rectTransform = gameObject().GetComponent<RectTransform>(); }

bool TutorialHand::CanvasPointOf(const Transform* node, Vector2& point) const {
  const Camera* camera = Camera::main(engine());
  if (!node || !camera || !canvasRectTransform) return false;
  const Vector3 screen = camera->WorldToScreenPoint(node->position());
  return RectTransform::ScreenPointToLocalPointInRectangle(*canvasRectTransform, {screen.x, screen.y}, point);
}

void TutorialHand::OnEnable() {
  RectTransform* icon = rectTransform.Get();
  if (!icon) return;
  Vector2 a{m_pointA.x, m_pointA.y};
  Vector2 b{m_pointB.x, m_pointB.y};
  // A scene point that cannot be placed (no camera, a missing node) leaves the hand where it is
  // rather than sending it to a corner of the screen.
  if (useTransfromPoint && (!CanvasPointOf(pointA.Get(), a) || !CanvasPointOf(pointB.Get(), b))) return;
  icon->SetAnchoredPosition(a);
  Tweens::Of(engine())
      .To(
          *icon, [icon] { return icon->anchoredPosition(); }, [icon](Vector2 v) { icon->SetAnchoredPosition(v); }, b,
          movementTime)
      .SetEase(movementEase)
      .SetLoops(kRepetitions, loopType);
}

void TutorialHand::OnDisable() {
  if (RectTransform* icon = rectTransform.Get()) Tweens::Of(engine()).Kill(*icon);
}

}  // namespace chimera
