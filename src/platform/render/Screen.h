#pragma once

#include "platform/core/Engine.h"

namespace chimera {

/// The size of the picture in pixels (the drawable size, so high-DPI screens count real pixels).
class Screen : public Service {
 public:
  /// Portrait 540x960 unless told otherwise; the application keeps it at the drawable size.
  explicit Screen(Engine&, int widthPixels = 540, int heightPixels = 960) : width(widthPixels), height(heightPixels) {}
  int width;   ///< pixels
  int height;  ///< pixels
  /// Width over height.
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace chimera
