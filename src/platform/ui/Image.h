#pragma once
// A rectangle of colour, optionally showing a sprite, optionally filled only part of the way
// (a bar that grows from the left or from the bottom).

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace chimera {

/// How much of an image is shown: all of it, or fillAmount of it from the left or the bottom.
enum class FillMethod { None, Horizontal, Vertical };

class Image : public Graphic {
 public:
  /// None draws plain colour.
  Ref<Sprite> sprite;
  /// None shows the whole image whatever the fill amount.
  FillMethod fillMethod = FillMethod::None;

  /// The fraction shown by a fill method, from 0 to 1.
  float fillAmount() const { return fillAmount_; }
  /// Clamps to [0, 1]; a value that is not a number is refused with a warning.
  void SetFillAmount(float value);

  /// Brings a fill amount written by data into range.
  void Awake() override;
  /// One quad, or nine for a bordered sprite, cut to the fill.
  void Draw(Overlay& overlay, const RectFrame& frame) override;

 private:
  friend void RegisterUiTypes();
  float fillAmount_ = 1;
};

}  // namespace chimera
