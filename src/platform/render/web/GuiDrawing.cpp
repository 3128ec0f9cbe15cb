// The browser build carries no Dear ImGui (Debian ships it for the desktop only), so the
// interface layer never starts there and says why once.

#include "platform/render/Graphics.h"

namespace chimera {

bool Graphics::StartGui(std::string& error) {
  error = "the web build has no interface layer";
  return false;
}

void Graphics::StopGui() {}

void Graphics::DrawGui() {}

}  // namespace chimera
