#pragma once
// The base of everything an overlay draws: a colour and whether presses can land on it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Overlay;
struct RectFrame;

class Graphic : public Component {
 public:
  /// Multiplies the sprite or glyphs; plain colour without them.
  Color color = Color::White();
  /// Presses can land on this graphic (and so on the control it belongs to).
  bool raycastTarget = true;

  /// The colour to draw with: the colour, tinted while its control is held down.
  Color drawColor() const { return color * tint_; }
  /// Adds this graphic's quads for its rectangle's frame.
  virtual void Draw(Overlay& overlay, const RectFrame& frame) = 0;

 private:
  friend class Selectable;
  Color tint_ = Color::White();
};

}  // namespace chimera
