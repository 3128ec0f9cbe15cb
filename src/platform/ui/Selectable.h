#pragma once
// The base of the overlay's controls. The overlay hands a control the presses whose topmost
// raycast target belongs to it, follows the pointer while it is held and tells the control
// where it was released. While held, the control tints its target graphic.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Graphic;

class Selectable : public Component {
 public:
  /// Presses reach the control only while it is interactable.
  bool interactable = true;
  /// The graphic tinted while the control is held; its own graphic when left unset.
  Ref<Graphic> targetGraphic;
  /// Multiplies the target graphic's colour while the control is held with the pointer over it.
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  /// Presses in the first armDelay seconds after the control is shown are ignored, so that a tap
  /// meant for what was on screen a moment before does not land on it.
  float armDelay = 0;

  /// Interactable, enabled and active in the hierarchy.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  /// Interactable, and shown for at least armDelay seconds.
  bool IsArmed() const;
  /// Switches the control on or off for presses; scenes call it by name.
  void SetInteractable(bool value) { interactable = value; }
  /// A press on this control is being held.
  bool isPressed() const { return pressed_; }

  /// Takes its own graphic as the target when none is set.
  void Awake() override;
  /// Notes when the control was shown.
  void OnEnable() override;
  /// Drops a press being held and its tint.
  void OnDisable() override;

 protected:
  /// The pointer went down on this control.
  virtual void PointerPressed(Vector2 screenPoint) {}
  /// Every later frame while the pointer stays down.
  virtual void PointerDragged(Vector2 screenPoint) {}
  /// The pointer came up; over tells whether it was over this control then.
  virtual void PointerReleased(Vector2 screenPoint, bool over) {}

 private:
  friend class Overlay;
  void BeginPress(Vector2 screenPoint);
  void ContinuePress(Vector2 screenPoint, bool over);
  void EndPress(Vector2 screenPoint, bool over);
  void ShowPressed(bool pressed);

  bool pressed_ = false;
  float shownAt_ = 0;
};

}  // namespace chimera
