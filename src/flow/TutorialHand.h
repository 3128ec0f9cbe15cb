#pragma once
// A hand icon on the overlay that repeats a drag gesture from A to B while it is shown. A and B
// are fixed overlay points, or the screen points of two scene nodes, worked out anew each time
// the hand is shown.

#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace chimera {

class RectTransform;

class TutorialHand : public Component {
 public:
  /// How many moves one showing of the hand makes before it rests at B.
  static constexpr int kRepetitions = 500;

  /// The overlay canvas's rectangle, in whose local units A and B are; set in the editor.
  Ref<RectTransform> canvasRectTransform;
  /// True: A and B are where pointA and pointB appear on the screen; false: m_pointA and m_pointB.
  bool useTransfromPoint = false;
  /// The scene point the gesture starts at; set in the editor or by SetFrom.
  Ref<Transform> pointA;
  /// The scene point the gesture ends at; set in the editor or by SetTo.
  Ref<Transform> pointB;
  /// The fixed start in canvas units (x and y used); set in the editor.
  Vector3 m_pointA;
  /// The fixed end in canvas units (x and y used); set in the editor.
  Vector3 m_pointB;
  /// The icon's own rectangle, looked up when the component is created.
  Ref<RectTransform> rectTransform;
  /// Seconds one move from A to B takes; set in the editor.
  float movementTime = 1;
  /// The easing of each move; set in the editor.
  Ease movementEase = Ease::OutQuad;
  /// How the move repeats (from A again, or back and forth); set in the editor.
  LoopType loopType = LoopType::Restart;

  /// The start node for the next showing.
  void SetFrom(Transform* from) { pointA = from; }
  /// The end node for the next showing.
  void SetTo(Transform* to) { pointB = to; }

  /// Finds the icon's rectangle.
  void Awake() override;
  /// Works out A and B, jumps to A and starts the repeated move to B.
  void OnEnable() override;
  /// Stops the move where it is.
  void OnDisable() override;

 private:
  /// Where a scene node appears, in the canvas's local units; false when it cannot be placed.
  bool CanvasPointOf(const Transform* node, Vector2& point) const;
};

}  // namespace chimera
