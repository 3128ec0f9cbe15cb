#include "platform/render/PngFile.h"

#include <cstdio>
#include <cstring>

#include "platform/core/OutputFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace chimera {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error) {
  const size_t row = static_cast<size_t>(width) * 4;
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() != row * static_cast<size_t>(height)) {
    error = path + ": no picture to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  std::vector<uint8_t> topDown(rgbaBottomUp.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &rgbaBottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  }
  // Made in memory and written by us: stb's own file writing does not look at what fwrite and
  // fclose say, so a full disk would leave a cut picture behind a success.
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, topDown.data(), static_cast<int>(row))) {
    error = path + ": cannot be encoded as a PNG";
    return false;
  }
  OutputFile file;
  if (!file.Open(path, OutputFile::Mode::Replace, error)) return false;
  if (file.Write(png, error) && file.Close(error)) return true;
  // A picture that is not whole is not left behind as if it were one.
  std::remove(path.c_str());
  return false;
}

}  // namespace chimera
