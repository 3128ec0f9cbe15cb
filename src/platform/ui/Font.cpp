#include "platform/ui/Font.h"

#include <algorithm>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace chimera {

namespace {

// 26.6 fixed point to pixels.
float Pixels(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

// FreeType keeps its messages out of most builds (FT_Error_String gives none then), so they are
// taken from its own list of errors, the way its documentation shows.
struct FreeTypeError {
  int code;
  const char* text;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST
#define FT_ERROR_END_LIST
constexpr FreeTypeError kFreeTypeErrors[] = {
#include FT_ERRORS_H
};

// FreeType reads the font: it is made for files nobody vouches for, and the font is a system file
// outside the assets folder. Every error it reports ends the use of the font, never the game.
std::string Explain(const std::string& path, const char* step, FT_Error code) {
  const char* text = FT_Error_String(code);
  for (const FreeTypeError& known : kFreeTypeErrors) {
    if (!text && known.code == code) text = known.text;
  }
  return path + " is not a usable font (" + step + ": " + (text ? text : "error " + std::to_string(code)) + ")";
}

// One character's rendered coverage, kept until the atlas is packed.
struct Rendered {
  int width = 0, rows = 0, left = 0, top = 0;
  float advance = 0;
  std::vector<unsigned char> coverage;  // width * rows, top row first
};

}  // namespace

struct Font::Face {
  std::string path;
  std::vector<unsigned char> data;  // FreeType reads the face from here for its whole life
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  auto face = std::make_unique<Face>();
  if (!ReadFile(path, face->data, error)) return nullptr;
  face->path = path;
  if (FT_Error code = FT_Init_FreeType(&face->library)) {
    error = Explain(path, "starting the font reader", code);
    return nullptr;
  }
  if (FT_Error code = FT_New_Memory_Face(face->library, face->data.data(), static_cast<FT_Long>(face->data.size()), 0,
                                         &face->face)) {
    error = Explain(path, "reading the face", code);
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face->face)) {
    error = path + " is not a scalable font";
    return nullptr;
  }
  return std::unique_ptr<Font>(new Font(std::move(face)));
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
Font::~Font() = default;

std::unique_ptr<GlyphAtlas> Font::BuildAtlas(int pixelSize, std::string& error) {
  FT_Face face = face_->face;
  if (FT_Error code = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
    error = Explain(face_->path, "sizing the glyphs", code);
    return nullptr;
  }
  constexpr int count = static_cast<int>(GlyphAtlas::kLast - GlyphAtlas::kFirst + 1);
  std::vector<Rendered> rendered(count);
  for (int i = 0; i < count; ++i) {
    if (FT_Error code = FT_Load_Char(face, GlyphAtlas::kFirst + static_cast<FT_ULong>(i), FT_LOAD_RENDER)) {
      error = Explain(face_->path, "drawing a glyph", code);
      return nullptr;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
      error = face_->path + " is not a usable font (its glyphs are not grey-level outlines)";
      return nullptr;
    }
    Rendered& r = rendered[static_cast<size_t>(i)];
    r.width = static_cast<int>(bitmap.width);
    r.rows = static_cast<int>(bitmap.rows);
    r.left = slot->bitmap_left;
    r.top = slot->bitmap_top;
    r.advance = Pixels(slot->advance.x);
    r.coverage.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.rows));
    for (int y = 0; y < r.rows; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
      std::copy(row, row + r.width, &r.coverage[static_cast<size_t>(y) * static_cast<size_t>(r.width)]);
    }
  }

  // Rows of glyphs, left to right, one pixel apart; about 13 ems wide holds the Latin-1 set in a
  // few rows more than it has columns. A glyph wider than the atlas is a damaged font.
  int width = 64;
  while (width < pixelSize * 13) width *= 2;
  struct Spot {
    int x, y;
  };
  std::vector<Spot> spots(count);
  int x = 1, y = 1, rowHeight = 0;
  for (int i = 0; i < count; ++i) {
    const Rendered& r = rendered[static_cast<size_t>(i)];
    if (r.width + 2 > width || r.rows > 4 * kMaxAtlasPixels) {
      error = face_->path + " is not a usable font (a glyph is far larger than its size)";
      return nullptr;
    }
    if (x + r.width + 1 > width) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    spots[static_cast<size_t>(i)] = {x, y};
    x += r.width + 1;
    rowHeight = std::max(rowHeight, r.rows);
  }
  // As tall as the rows: GL takes any height, and a power of two would leave up to half unused.
  const int height = y + rowHeight + 1;

  auto atlas = std::make_unique<GlyphAtlas>();
  const FT_Size_Metrics& metrics = face->size->metrics;
  atlas->ascent = Pixels(metrics.ascender);
  atlas->descent = Pixels(metrics.descender);
  atlas->lineGap = std::max(0.0f, Pixels(metrics.height) - (atlas->ascent - atlas->descent));

  std::vector<unsigned char> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  atlas->glyphs.resize(count);
  for (int i = 0; i < count; ++i) {
    const Rendered& r = rendered[static_cast<size_t>(i)];
    const Spot spot = spots[static_cast<size_t>(i)];
    for (int row = 0; row < r.rows; ++row) {
      const auto from = r.coverage.begin() + static_cast<ptrdiff_t>(row) * r.width;
      std::copy(from, from + r.width, coverage.begin() + static_cast<ptrdiff_t>(spot.y + row) * width + spot.x);
    }
    Glyph& g = atlas->glyphs[static_cast<size_t>(i)];
    g.x0 = static_cast<float>(r.left);
    g.x1 = static_cast<float>(r.left + r.width);
    g.y1 = static_cast<float>(r.top);
    g.y0 = static_cast<float>(r.top - r.rows);
    g.u0 = static_cast<float>(spot.x) / w;
    g.u1 = static_cast<float>(spot.x + r.width) / w;
    g.v0 = 1.0f - static_cast<float>(spot.y + r.rows) / h;
    g.v1 = 1.0f - static_cast<float>(spot.y) / h;
    g.advance = r.advance;
  }
  atlas->texture = CoverageTexture(coverage, width, height);
  return atlas;
}

}  // namespace chimera
