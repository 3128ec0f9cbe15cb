#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Overlay.h"

namespace chimera {

namespace {
constexpr Vector2 kDefaultReference{1080, 1920};

bool Usable(Vector2 reference) {
  return std::isfinite(reference.x) && std::isfinite(reference.y) && reference.x > 0 && reference.y > 0;
}
}  // namespace

float Canvas::ScaleFor(Vector2 reference, int screenWidth, int screenHeight) {
  if (!Usable(reference)) reference = kDefaultReference;
  // A window that has collapsed to nothing still gets a finite frame rather than a division by zero.
  float width = static_cast<float>(std::max(screenWidth, 1));
  float height = static_cast<float>(std::max(screenHeight, 1));
  return std::min(width / reference.x, height / reference.y);
}

float Canvas::scaleFactor() const {
  const Screen* screen = engine().FindService<Screen>();
  if (!screen) return 1;
  return ScaleFor(referenceResolution, screen->width, screen->height);
}

RectFrame Canvas::rootFrame() const {
  const Screen* screen = engine().FindService<Screen>();
  Vector2 pixels = screen ? Vector2{static_cast<float>(std::max(screen->width, 1)), static_cast<float>(std::max(screen->height, 1))}
                          : (Usable(referenceResolution) ? referenceResolution : kDefaultReference);
  float factor = scaleFactor();
  Vector2 size = pixels / factor;
  RectFrame frame;
  frame.origin = pixels * 0.5f;
  frame.scale = {factor, factor};
  frame.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  frame.canvasScale = factor;
  return frame;
}

void Canvas::OnEnable() {
  if (!Usable(referenceResolution)) {
    engine().log().Warning("Canvas '" + gameObject().Path() + "': reference resolution " + FormatGeneral(referenceResolution.x) + " x " +
                           FormatGeneral(referenceResolution.y) + " is not a positive size; 1080 x 1920 is used");
  }
  if (Overlay* overlay = engine().FindService<Overlay>()) overlay->Register(*this);
}

void Canvas::OnDisable() {
  if (Overlay* overlay = engine().FindService<Overlay>()) overlay->Unregister(*this);
}

}  // namespace chimera
