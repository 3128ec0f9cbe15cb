#pragma once
// Procedural sprites: a shape drawn into a white texture with soft edges when the sprite is
// loaded, tinted by whatever draws it. A rounded rectangle keeps its corners unstretched when an
// image draws it at any size; the other shapes stretch with their rectangle.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflection.h"

namespace chimera {

struct OverlayTexture;

/// What a sprite's texture shows.
enum class SpriteShape { RoundedRectangle, Circle, Minus, Plus, Multiply, Divide };

class Sprite : public Asset {
 public:
  /// What the texture shows.
  SpriteShape shape = SpriteShape::RoundedRectangle;
  /// Width and height of the texture in texels, from 8 to 1024.
  int size = 128;
  /// Corner radius of a rounded rectangle in texels, at most half the size.
  float cornerRadius = 32;
  /// Stroke thickness of the icon shapes as a fraction of the size, from 0.02 to 0.5.
  float strokeWidth = 0.12f;
  /// Texels per canvas unit: how large the unstretched corners of a rounded rectangle appear.
  float pixelsPerUnit = 2;

  /// The texture, drawn the first time it is asked for (at load for sprites read from files).
  /// It is drawn once: later changes of the fields do not redraw it.
  const std::shared_ptr<const OverlayTexture>& texture() const;
  /// The part of each side kept unstretched when drawn, in canvas units (0: stretch it all).
  float border() const;
  /// The border as a fraction of the texture's size.
  float borderFraction() const;
  /// What is out of range; such values are drawn with the nearest valid one.
  std::vector<std::string> Check() const;

  /// Reports out-of-range values and draws the texture.
  void OnLoaded(Engine& engine) override;

 private:
  struct Valid;
  Valid Validated(std::vector<std::string>* problems) const;
  mutable std::shared_ptr<const OverlayTexture> texture_;
};

/// A numbered list of sprites, used for the inline icons of text labels.
class SpriteSet : public Asset {
 public:
  /// Icon N is sprites[N].
  std::vector<Ref<Sprite>> sprites;

  /// The live sprite at index, or null.
  Sprite* Get(int index) const;
};

}  // namespace chimera
