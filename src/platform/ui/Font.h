#pragma once
// The overlay's font and its glyph atlases. Each pixel size gets its own atlas, built the first
// time it is needed and kept, so text stays crisp at every canvas scale. The atlases hold the
// Latin-1 characters; others show as '?'.

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/OverlayDrawList.h"

namespace chimera {

/// One character's quad, relative to the pen on the baseline (pixels, y up), and its advance.
struct Glyph {
  /// The quad's corners.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// The texture coordinates of those corners.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  /// How far the pen moves on.
  float advance = 0;
};

/// The characters of one pixel size, packed into one texture.
struct GlyphAtlas {
  /// The first and last characters held.
  static constexpr char32_t kFirst = 32;
  static constexpr char32_t kLast = 255;

  /// The em size in pixels.
  int pixelSize = 0;
  /// Above the baseline (positive), below it (negative), and the extra gap between lines.
  float ascent = 0, descent = 0, lineGap = 0;
  /// White, with the glyphs' coverage in alpha, one byte a texel.
  std::shared_ptr<const OverlayTexture> texture;
  /// From kFirst to kLast.
  std::vector<Glyph> glyphs;

  /// The glyph of a character, or of '?' when the atlas lacks it.
  const Glyph& Find(char32_t character) const;
  /// Distance between the baselines of two lines.
  float lineHeight() const { return ascent - descent + lineGap; }
};

class Font {
 public:
  /// Atlases are built up to this size; larger text scales these glyphs up.
  static constexpr int kMaxAtlasPixels = 128;

  /// Reads a TrueType or OpenType file; null with the reason in error when it cannot.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  ~Font();

  /// The atlas for a pixel size, clamped to 1 to kMaxAtlasPixels; built on first use. Null with
  /// the reason in error when the font proves damaged while its glyphs are drawn.
  const GlyphAtlas* Atlas(int pixelSize, std::string& error);
  /// An atlas already built that draws a pixel size with little loss: that size, else the
  /// smallest one up to half as large again (drawn scaled down), else the largest one down to a
  /// fifth smaller (scaled up); null when there is none.
  const GlyphAtlas* NearBuilt(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, kMaxAtlasPixels);
    auto above = atlases_.lower_bound(pixelSize);
    if (above != atlases_.end() && above->first * 2 <= pixelSize * 3) return above->second.get();
    if (above != atlases_.begin() && std::prev(above)->first * 5 >= pixelSize * 4)
      return std::prev(above)->second.get();
    return nullptr;
  }
  /// Whether the atlas of exactly this pixel size is built.
  bool Built(int pixelSize) const { return atlases_.count(std::clamp(pixelSize, 1, kMaxAtlasPixels)) != 0; }

 private:
  struct Face;
  explicit Font(std::unique_ptr<Face> face);
  /// The font file's bytes; false with the reason in error when it cannot be read.
  static bool ReadFile(const std::string& path, std::vector<unsigned char>& data, std::string& error);
  /// Draws the glyphs of one pixel size into a new atlas; each font reader has its own.
  std::unique_ptr<GlyphAtlas> BuildAtlas(int pixelSize, std::string& error);
  /// White, with the coverage (width * height bytes, top row first) in alpha, bottom row first.
  static std::shared_ptr<OverlayTexture> CoverageTexture(const std::vector<unsigned char>& coverage, int width,
                                                         int height);
  std::unique_ptr<Face> face_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace chimera
