// The overlay's font in the web build: stb_truetype, header-only, where the desktop uses
// FreeType, which Emscripten 3.1.6 would need as a port this machine cannot fetch.
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

// Static, so that no other user of stb_truetype in the program can clash with these symbols.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace chimera {

struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  auto face = std::make_unique<Face>();
  if (!ReadFile(path, face->data, error)) return nullptr;
  int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
    error = path + " is not a TrueType font";
    return nullptr;
  }
  return std::unique_ptr<Font>(new Font(std::move(face)));
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
Font::~Font() = default;

std::unique_ptr<GlyphAtlas> Font::BuildAtlas(int pixelSize, std::string&) {
  constexpr int count = static_cast<int>(GlyphAtlas::kLast - GlyphAtlas::kFirst + 1);
  stbtt_packedchar packed[count];
  // Square-ish: about 13 ems wide holds the Latin-1 set in a few rows more than it has columns.
  int width = 64;
  while (width < pixelSize * 13) width *= 2;
  int height = std::max(32, width / 4);
  std::vector<unsigned char> coverage;
  for (;;) {
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    stbtt_pack_context context{};
    stbtt_PackBegin(&context, coverage.data(), width, height, 0, 1, nullptr);
    stbtt_PackSetOversampling(&context, 1, 1);
    bool fitted = stbtt_PackFontRange(&context, face_->data.data(), 0, STBTT_POINT_SIZE(static_cast<float>(pixelSize)),
                                      static_cast<int>(GlyphAtlas::kFirst), count, packed) != 0;
    stbtt_PackEnd(&context);
    if (fitted || height >= 8192) break;
    height *= 2;
  }

  auto atlas = std::make_unique<GlyphAtlas>();
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(pixelSize));
  atlas->ascent = static_cast<float>(ascent) * scale;
  atlas->descent = static_cast<float>(descent) * scale;
  atlas->lineGap = static_cast<float>(gap) * scale;

  atlas->texture = CoverageTexture(coverage, width, height);

  float w = static_cast<float>(width), h = static_cast<float>(height);
  atlas->glyphs.resize(count);
  for (int i = 0; i < count; ++i) {
    const stbtt_packedchar& c = packed[i];
    Glyph& g = atlas->glyphs[static_cast<size_t>(i)];
    g.x0 = c.xoff;
    g.x1 = c.xoff2;
    g.y0 = -c.yoff2;
    g.y1 = -c.yoff;
    g.u0 = c.x0 / w;
    g.u1 = c.x1 / w;
    g.v0 = 1.0f - c.y1 / h;
    g.v1 = 1.0f - c.y0 / h;
    g.advance = c.xadvance;
  }
  return atlas;
}

}  // namespace chimera
