/*
 * Turns a size, set directly or read each frame from a node's x scale, into two complementary
 * weights on a mixing camera. Update clamps m_size first and derives both weights from one
 * BlendFor result.
 */
#include "cameras/CameraMixerSizeBased.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/vcam/MixingCamera.h"

namespace chimera {

float CameraMixerSizeBased::ClampSize(float size) const {
  if (size < minSize) return minSize;
  if (size > maxSize) return maxSize;
  return size;
}

float CameraMixerSizeBased::BlendFor(float size) const {
  // Negated so that a NaN bound also ends here. With bounds 1 and 3, size 1.5 gives 0.5 / 2 =
  // 0.25.
  if (!(maxSize > minSize)) return 0;
  return (ClampSize(size) - minSize) / (maxSize - minSize);
}

void CameraMixerSizeBased::Update() {
  MixingCamera* mixer = miximgCamera.Get();
  if (!mixer) return;
  if (useObjectReference && m_object) {
    const float scale = m_object->localScale().x;
    // A non-finite scale is dropped and the last size stays.
    if (std::isfinite(scale)) m_size = scale;
  }
  if (!(maxSize > minSize) && !warned_) {
    warned_ = true;
    engine().log().Warning(gameObject().Path() + ": CameraMixerSizeBased: maxSize " + std::to_string(maxSize) +
                           " is not above minSize " + std::to_string(minSize) + "; the first camera is shown");
  }
  m_size = ClampSize(m_size);
  const float t = BlendFor(m_size);
  mixer->SetWeight(0, 1 - t);
  mixer->SetWeight(1, t);
}

void CameraMixerSizeBased::OnValidate() { m_size = ClampSize(m_size); }

}  // namespace chimera
