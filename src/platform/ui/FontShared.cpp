// What both font readers share: reading the file, the atlas cache, and the atlas texture made
// from the glyphs' coverage. The readers (Font.cpp, web/Font.cpp) only parse the face and draw
// and place the glyphs.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/ui/Font.h"

namespace chimera {

const Glyph& GlyphAtlas::Find(char32_t character) const {
  if (character < kFirst || character > kLast) character = U'?';
  return glyphs[character - kFirst];
}

bool Font::ReadFile(const std::string& path, std::vector<unsigned char>& data, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the font file " + path;
    return false;
  }
  data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

const GlyphAtlas* Font::Atlas(int pixelSize, std::string& error) {
  pixelSize = std::clamp(pixelSize, 1, kMaxAtlasPixels);
  auto found = atlases_.find(pixelSize);
  if (found != atlases_.end()) return found->second.get();
  std::unique_ptr<GlyphAtlas> atlas = BuildAtlas(pixelSize, error);
  if (!atlas) return nullptr;
  atlas->pixelSize = pixelSize;
  return atlases_.emplace(pixelSize, std::move(atlas)).first->second.get();
}

std::shared_ptr<OverlayTexture> Font::CoverageTexture(const std::vector<unsigned char>& coverage, int width,
                                                      int height) {
  // The glyphs are placed from the top; overlay textures run from the bottom up.
  auto texture = std::make_shared<OverlayTexture>();
  texture->width = width;
  texture->height = height;
  texture->format = TexelFormat::Alpha;
  texture->texels.resize(coverage.size());
  const auto rowLength = static_cast<size_t>(width);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    const auto source = coverage.begin() + static_cast<ptrdiff_t>(y * rowLength);
    std::copy(source, source + static_cast<ptrdiff_t>(rowLength),
              texture->texels.begin() + static_cast<ptrdiff_t>((static_cast<size_t>(height) - 1 - y) * rowLength));
  }
  return texture;
}

}  // namespace chimera
