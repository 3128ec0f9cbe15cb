#pragma once
// How a renderer paints its mesh: one main colour, lit by the scene's light or not, opaque or
// blended. Materials are data assets shared by every renderer that lists them; a renderer that
// wants to paint only itself asks for its own copies (Renderer::materials()).

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace chimera {

class Material : public Asset {
 public:
  /// Main colour, RGBA; the alpha matters only for transparent materials.
  Color color = Color::White();
  /// Shaded by the scene's directional light and ambient colour; unlit shows the colour as is.
  bool lit = true;
  /// Blended over what is behind it, drawn after the opaque scene.
  bool transparent = false;

  /// A run-time copy with the same values, named "<name> (Instance)".
  std::shared_ptr<Material> MakeCopy() const;
  /// Made at run time by MakeCopy rather than loaded from a file.
  bool isCopy() const { return !self_.expired(); }
  /// The shared ownership of a run-time copy (empty for loaded assets); renderers that list a
  /// copy hold it through this, so it lives as long as any of them lists it.
  std::shared_ptr<Material> SharedCopy() const { return self_.lock(); }

 private:
  std::weak_ptr<Material> self_;
};

}  // namespace chimera
