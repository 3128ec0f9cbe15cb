/*
 * Turns a bottom-up RGBA picture top-down and hands it to stb_image_write, reporting a failure as
 * text that starts with the path.
 */
#include "platform/render/PngFile.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace chimera {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error) {
  const size_t row = static_cast<size_t>(width) * 4;
  // The sign checks come first, so the wrapped row of a negative width is never compared.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() != row * static_cast<size_t>(height)) {
    error = path + ": no picture to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  std::vector<uint8_t> topDown(rgbaBottomUp.size());
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 comes from input row 2.
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &rgbaBottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace chimera
