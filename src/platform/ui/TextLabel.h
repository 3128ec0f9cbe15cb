#pragma once
// A line or a few lines of text in DejaVu Sans, with inline icons: "<sprite=N>" draws icon N of
// the label's sprite set, as tall as the text, in the text's colour. The font size is in the
// label's local units, so text scales with the canvas like everything else.
//
// An outline rims every glyph and icon in its own colour, so that text reads on any ground (pale
// text on a pale sky, green on grass). A label kept on the screen is moved in when it would stick
// out of it, until its middle is half its width beyond the edge; farther out, it slides out of
// view with its place.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"

namespace chimera {

class TextLabel : public Graphic {
 public:
  /// The em size in local units.
  float fontSize = 36;
  /// Where the text sits in the rectangle; each line is aligned on its own.
  TextAlignment alignment = TextAlignment::MiddleCenter;
  /// Where "<sprite=N>" finds icon N.
  Ref<SpriteSet> spriteSet;
  /// The rim's colour, faded with the text; a clear colour draws no rim.
  Color outlineColor = Color::Clear();
  /// The rim's width in local units.
  float outlineWidth = 0;
  /// Moves the text in when it would stick out of the screen (text in the world near an edge).
  bool keepOnScreen = false;

  const std::string& text() const { return text_; }
  /// Replaces the text; scenes call it by name.
  void SetText(std::string value) { text_ = std::move(value); }
  /// How wide the text is at its font size, in local units; 0 without a font to measure it with.
  float PreferredWidth() const;

  /// Reports a font size from data that cannot be drawn.
  void Awake() override;
  /// Lays the text out again only when the text, the pixel size or the alignment changed.
  void Draw(Overlay& overlay, const RectFrame& frame) override;

 private:
  friend void RegisterUiTypes();
  void WarnAboutMissingIcons() const;
  /// How far to move text laid out around anchor so that it stays on the screen.
  Vector2 OnScreenShift(Vector2 anchor, float rim) const;

  std::string text_;
  // The last layout, kept until the text, the pixel size or the alignment changes.
  std::vector<TextItem> items_;
  std::string laidOutText_;
  int laidOutPixels_ = 0;
  const GlyphAtlas* laidOutAtlas_ = nullptr;  // a size may be drawn from another atlas until its own is built
  TextAlignment laidOutAlignment_ = TextAlignment::MiddleCenter;
};

}  // namespace chimera
