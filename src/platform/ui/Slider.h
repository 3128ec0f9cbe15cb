#pragma once
// A value within a range, shown by a fill rectangle that stretches from the left to the value
// and an optional handle at the value. The game's sliders are meters, so a slider only follows
// the pointer when it is made interactable.

#include "platform/core/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace chimera {

class Slider : public Selectable {
 public:
  Slider() { interactable = false; }

  /// The value at the left end.
  float minValue = 0;
  /// The value at the right end.
  float maxValue = 1;
  /// Its anchorMax.x follows the normalised value.
  Ref<RectTransform> fillRect;
  /// Its anchors' x follow the normalised value.
  Ref<RectTransform> handleRect;
  /// Runs whenever a write changes the value.
  EventList onValueChanged;

  /// The value, always within the range.
  float value() const { return value_; }
  /// Clamps into the range; a value that is not a number is refused with a warning.
  void SetValue(float value);
  /// Where the value lies in the range, from 0 to 1 (0 for an empty range).
  float normalizedValue() const;

  /// Brings a value written by data into range and shows it.
  void Awake() override;

 protected:
  void PointerPressed(Vector2 screenPoint) override { FollowPointer(screenPoint); }
  void PointerDragged(Vector2 screenPoint) override { FollowPointer(screenPoint); }

 private:
  friend void RegisterUiTypes();
  float Clamped(float value) const;
  void FollowPointer(Vector2 screenPoint);
  void UpdateVisuals();

  float value_ = 0;
};

}  // namespace chimera
