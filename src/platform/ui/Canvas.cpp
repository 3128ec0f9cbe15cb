/*
 * Turns a canvas's settings, and either the window or a camera, into the RectFrame that places its
 * contents in pixels. rootFrame picks the screen or world calculation by renderMode, then stamps
 * the opacity on the result. Unusable sizes fall back to defaults inside the calculations, so a
 * bad setting gives a plain layout and not a division by zero. Enabling and disabling join and
 * leave the Overlay service, if the engine has one.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Overlay.h"

namespace chimera {

namespace {
constexpr Vector2 kDefaultReference{1080, 1920};
constexpr float kDefaultWorldUnits = 0.01f;

// False for zero, negatives, infinities and NaN, so a value that passes can be divided by.
bool Usable(float value) { return std::isfinite(value) && value > 0; }
bool Usable(Vector2 reference) { return Usable(reference.x) && Usable(reference.y); }
}  // namespace

float Canvas::ScaleFor(Vector2 reference, int screenWidth, int screenHeight) {
  if (!Usable(reference)) reference = kDefaultReference;
  // A window that has collapsed to nothing still gets a finite frame rather than a division by zero.
  float width = static_cast<float>(std::max(screenWidth, 1));
  float height = static_cast<float>(std::max(screenHeight, 1));
  // The smaller ratio fits both sides: 1080 x 2400 against 1080 x 1920 gives min(1, 1.25) = 1.
  return std::min(width / reference.x, height / reference.y);
}

float Canvas::scaleFactor() const {
  const Screen* screen = engine().FindService<Screen>();
  if (!screen) return 1;
  return ScaleFor(referenceResolution, screen->width, screen->height);
}

RectFrame Canvas::rootFrame() const {
  return rootFrame(renderMode == CanvasRenderMode::WorldSpace ? Camera::main(engine()) : nullptr);
}

RectFrame Canvas::rootFrame(const Camera* camera) const {
  RectFrame frame = renderMode == CanvasRenderMode::WorldSpace ? WorldFrame(camera) : ScreenFrame();
  // Set after either calculation, so even an unseen world frame carries its opacity.
  frame.alpha = drawnAlpha();
  return frame;
}

float Canvas::drawnAlpha() const {
  // A NaN or infinite alpha draws fully opaque.
  const float own = std::isfinite(alpha) ? Mathf::Clamp01(alpha) : 1.0f;
  return declutter && renderMode == CanvasRenderMode::WorldSpace ? own * declutterShown_ : own;
}

RectFrame Canvas::ScreenFrame() const {
  const Screen* screen = engine().FindService<Screen>();
  Vector2 pixels =
      screen ? Vector2{static_cast<float>(std::max(screen->width, 1)), static_cast<float>(std::max(screen->height, 1))}
             : (Usable(referenceResolution) ? referenceResolution : kDefaultReference);
  float factor = scaleFactor();
  // Canvas units the window spans, which can exceed the reference: at 1080 x 2400 the factor is 1
  // and the rectangle is 2400 high, from -1200 to 1200.
  Vector2 size = pixels / factor;
  RectFrame frame;
  frame.origin = pixels * 0.5f;
  frame.scale = {factor, factor};
  frame.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  frame.canvasScale = factor;
  return frame;
}

RectFrame Canvas::WorldFrame(const Camera* camera) const {
  RectFrame frame;
  // Scale 0 marks the canvas as unseen; each early return below relies on it.
  frame.scale = {0, 0};
  if (!camera) return frame;
  Vector3 seen = camera->WorldToScreenPoint(transform().position());
  // Written as a negation so that a NaN depth is rejected too.
  if (!(seen.z > camera->nearClipPlane)) return frame;
  // Pixels per world unit at the canvas's depth, from the vertical field of view.
  float tanHalf = std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
  // With 1920 pixels, a 60 degree view and depth 10, this is 1920 / 11.55, about 166; at 0.01
  // world units per canvas unit, the factor is about 1.66.
  float pixelsPerWorldUnit = static_cast<float>(camera->pixelHeight()) / (2.0f * tanHalf * seen.z);
  float unit = Usable(worldUnitsPerUnit) ? worldUnitsPerUnit : kDefaultWorldUnits;
  // Only the y scale counts, without its sign, so uneven or mirrored nodes neither stretch nor
  // flip the canvas.
  float factor = unit * std::fabs(transform().lossyScale().y) * pixelsPerWorldUnit;
  if (!Usable(factor)) return frame;
  frame.origin = {seen.x, seen.y};
  frame.scale = {factor, factor};
  frame.canvasScale = factor;
  if (const RectTransform* own = gameObject().GetComponent<RectTransform>()) {
    // Puts the pivot on the origin: width 200 with pivot 0.5 starts at -100.
    frame.rect = {-own->sizeDelta.x * own->pivot.x, -own->sizeDelta.y * own->pivot.y, own->sizeDelta.x,
                  own->sizeDelta.y};
  }
  return frame;
}

// Bad sizes are reported here only; the frame calculations replace them silently.
void Canvas::OnEnable() {
  const std::string where = "Canvas '" + gameObject().Path() + "': ";
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay && !Usable(referenceResolution)) {
    engine().log().Warning(where + "reference resolution " + FormatGeneral(referenceResolution.x) + " x " +
                           FormatGeneral(referenceResolution.y) + " is not a positive size; 1080 x 1920 is used");
  }
  if (renderMode == CanvasRenderMode::WorldSpace && !Usable(worldUnitsPerUnit)) {
    engine().log().Warning(where + "worldUnitsPerUnit " + FormatGeneral(worldUnitsPerUnit) +
                           " is not a positive number; 0.01 is used");
  }
  if (Overlay* overlay = engine().FindService<Overlay>()) overlay->Register(*this);
}

void Canvas::OnDisable() {
  if (Overlay* overlay = engine().FindService<Overlay>()) overlay->Unregister(*this);
}

}  // namespace chimera
