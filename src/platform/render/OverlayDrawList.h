#pragma once
// The overlay's picture for one frame: textured, coloured quads in screen pixels, drawn after the
// 3D scene in the order they were added. The overlay interface fills it; the renderer draws it.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace chimera {

/// How the bytes of an overlay texture are read.
enum class TexelFormat : uint8_t {
  Rgba,   ///< four bytes a texel: red, green, blue, alpha
  Alpha,  ///< one byte a texel, the alpha of a white texel: glyphs and shapes, in a quarter the bytes
};

/// Pixels, rows from the bottom up. A changed version makes the renderer upload it again.
struct OverlayTexture {
  int width = 0;                           ///< pixels
  int height = 0;                          ///< pixels
  TexelFormat format = TexelFormat::Rgba;  ///< what each texel's bytes are
  std::vector<uint8_t> texels;             ///< width * height * BytesPerTexel() bytes
  uint32_t version = 1;                    ///< bump after changing the pixels or their format

  /// 4 for Rgba, 1 for Alpha.
  size_t BytesPerTexel() const { return format == TexelFormat::Rgba ? 4 : 1; }
};

struct OverlayQuad {
  /// Corners in pixels, origin at the bottom-left of the screen.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// Texture coordinates of the (x0, y0) and (x1, y1) corners.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  /// Multiplies the texture; its alpha blends the quad over what is behind.
  Color color = Color::White();
  /// An id from AddTexture, or 0 for plain colour.
  int texture = 0;
};

class OverlayDrawList : public Service {
 public:
  explicit OverlayDrawList(Engine&) {}

  /// Registers a texture that lives as long as the returned id is used; returns its id (> 0).
  int AddTexture(std::shared_ptr<const OverlayTexture> texture) {
    textures_[nextTexture_] = std::move(texture);
    return nextTexture_++;
  }
  void RemoveTexture(int id) { textures_.erase(id); }
  /// The texture registered under id, or null.
  const OverlayTexture* FindTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.get();
  }
  const std::map<int, std::shared_ptr<const OverlayTexture>>& textures() const { return textures_; }

  /// This frame's quads, drawn in order; whoever fills the list clears it each frame.
  std::vector<OverlayQuad> quads;

 private:
  std::map<int, std::shared_ptr<const OverlayTexture>> textures_;
  int nextTexture_ = 1;
};

}  // namespace chimera
