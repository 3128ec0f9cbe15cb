#pragma once

#include "platform/core/Engine.h"

namespace chimera {

/// The size of the picture in pixels (the drawable size, so high-DPI screens count real pixels).
class Screen : public Service {
 public:
  explicit Screen(Engine&, int width = 540, int height = 960) : width(width), height(height) {}
  int width;
  int height;
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace chimera
