#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace chimera {

float Slider::Clamped(float value) const {
  // A range written upside down in data still bounds the value.
  return Mathf::Clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float value) {
  if (std::isnan(value)) {
    engine().log().Warning("Slider '" + gameObject().Path() + "': a value that is not a number was refused");
    return;
  }
  float clamped = Clamped(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return span == 0 ? 0.0f : Mathf::Clamp01((value_ - minValue) / span);
}

void Slider::Awake() {
  Selectable::Awake();
  // Data writes the stored value directly; bring it into the range before anyone reads it.
  value_ = std::isnan(value_) ? minValue : Clamped(value_);
  UpdateVisuals();
}

void Slider::FollowPointer(Vector2 screenPoint) {
  // The fill's parent is the track the fill stretches over; without a fill, the slider's own rectangle.
  const RectTransform* track = nullptr;
  if (const RectTransform* fill = fillRect.Get(); fill && fill->transform().parent()) {
    track = fill->transform().parent()->gameObject().GetComponent<RectTransform>();
  }
  if (!track) track = gameObject().GetComponent<RectTransform>();
  if (!track) return;
  RectFrame frame = track->frame();
  Vector2 local;
  if (!frame.ScreenToLocal(screenPoint, local) || frame.rect.width == 0) return;
  float t = Mathf::Clamp01((local.x - frame.rect.x) / frame.rect.width);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = t;
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace chimera
