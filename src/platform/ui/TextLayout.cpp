/*
 * Turns UTF-8 text into quads placed around an anchor point, with y growing upward. LayoutText
 * walks the text once, moving a pen along the baseline; a finished line is shifted sideways, and
 * the whole block is shifted vertically at the end, when its height is known. AlignmentAnchor uses
 * the same fractions on the rectangle, so adding its result to the items puts the text in place.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>
#include <string_view>

#include "platform/ui/Font.h"

namespace chimera {

namespace {

constexpr std::string_view kSpriteTag = "<sprite=";

// Fractions of the rectangle (horizontal, vertical) and of the text block the alignment pins.
Vector2 AlignmentFractions(TextAlignment alignment) {
  // Relies on the enum running row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives
  // 1.0 across and 5 / 3 = 1 gives 0.5 up.
  int index = static_cast<int>(alignment);
  return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

// Reads "<sprite=N>" at text[at]; on success sets the index and the tag's length.
bool ReadSpriteTag(std::string_view text, size_t at, int& index, size_t& length) {
  if (text.substr(at, kSpriteTag.size()) != kSpriteTag) return false;
  size_t i = at + kSpriteTag.size();
  int value = 0;
  size_t digits = 0;
  // Six digits keep the value well inside int; a seventh is then found where '>' must be, so the
  // tag is drawn as plain text.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6) {
    value = value * 10 + (text[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || i >= text.size() || text[i] != '>') return false;
  index = value;
  length = i + 1 - at;
  return true;
}

// Decodes one UTF-8 character at text[at]; malformed bytes read as '?', one byte each.
char32_t ReadCharacter(std::string_view text, size_t at, size_t& length) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  // The lead byte's high bits tell how many bytes follow; a stray continuation byte matches none
  // of the patterns and gives -1.
  int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || at + static_cast<size_t>(extra) >= text.size()) return U'?';
  // The mask keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
  // gives U+00E9.
  char32_t value = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = byte(at + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) return U'?';
    value = (value << 6) | (next & 0x3F);
  }
  length = static_cast<size_t>(extra) + 1;
  return value;
}

}  // namespace

Vector2 AlignmentAnchor(const Rect& rect, TextAlignment alignment) {
  Vector2 f = AlignmentFractions(alignment);
  return {rect.x + rect.width * f.x, rect.y + rect.height * f.y};
}

void LayoutText(std::string_view text, const GlyphAtlas& atlas, float scale, TextAlignment alignment,
                std::vector<TextItem>& items) {
  items.clear();
  const Vector2 fractions = AlignmentFractions(alignment);
  const float ascent = atlas.ascent * scale;
  const float descent = atlas.descent * scale;
  const float lineHeight = atlas.lineHeight() * scale;
  const float iconSide = ascent - descent;

  float pen = 0;
  float baseline = 0;
  size_t lineStart = 0;
  // Shifts the finished line so that its width sits where the alignment wants it.
  auto finishLine = [&] {
    float shift = std::round(-pen * fractions.x);
    for (size_t i = lineStart; i < items.size(); ++i) {
      items[i].x0 += shift;
      items[i].x1 += shift;
    }
    lineStart = items.size();
    pen = 0;
  };

  size_t at = 0;
  while (at < text.size()) {
    int icon = 0;
    size_t length = 0;
    if (text[at] == '\n') {
      finishLine();
      baseline -= lineHeight;
      ++at;
      continue;
    }
    if (text[at] == '<' && ReadSpriteTag(text, at, icon, length)) {
      items.push_back({pen, baseline + descent, pen + iconSide, baseline + ascent, 0, 0, 1, 1, icon});
      pen += iconSide;
      at += length;
      continue;
    }
    char32_t character = ReadCharacter(text, at, length);
    at += length;
    if (character == U'\r') continue;
    const Glyph& glyph = atlas.Find(character);
    if (glyph.x1 > glyph.x0) {
      // The drawn position is rounded but the pen keeps its fraction, so rounding errors do not
      // add up along a line.
      float x = std::round(pen);
      items.push_back({x + glyph.x0 * scale, baseline + glyph.y0 * scale, x + glyph.x1 * scale,
                       baseline + glyph.y1 * scale, glyph.u0, glyph.v0, glyph.u1, glyph.v1, -1});
    }
    // Advances even when no quad was added, which is how a glyph without width still makes a
    // space.
    pen += glyph.advance * scale;
  }
  finishLine();

  // The block runs from the first line's ascent down to the last line's descent.
  float top = ascent;
  float bottom = baseline + descent;
  float shift = std::round(-(bottom + (top - bottom) * fractions.y));
  for (TextItem& item : items) {
    item.y0 += shift;
    item.y1 += shift;
  }
}

}  // namespace chimera
