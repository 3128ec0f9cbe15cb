#pragma once
// Lays out a text label's lines: glyphs from an atlas and inline "<sprite=N>" icons, which sit
// on the line as squares as tall as the line box (descent to ascent). Lines break only at '\n'.
// Positions are pixels relative to the alignment's anchor point of the label's rectangle, so a
// layout stays valid while only the rectangle moves.

#include <string_view>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace chimera {

struct GlyphAtlas;

/// Where text sits in its rectangle.
enum class TextAlignment {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

/// One quad of laid-out text: a glyph of the atlas, or icon N of the label's sprite set.
struct TextItem {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  /// The sprite-set index of an icon, or -1 for a glyph.
  int icon = -1;
};

/// The anchor point in rect that a layout with this alignment is relative to.
Vector2 AlignmentAnchor(const Rect& rect, TextAlignment alignment);

/// Replaces items with the quads of text (UTF-8), its atlas metrics multiplied by scale.
/// A "<" that does not start a well-formed tag is drawn as it stands.
void LayoutText(std::string_view text, const GlyphAtlas& atlas, float scale, TextAlignment alignment,
                std::vector<TextItem>& items);

}  // namespace chimera
