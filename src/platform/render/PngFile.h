#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chimera {

/// Writes RGBA8 pixels whose rows run from the bottom up (as GL reads them) to a PNG file, top
/// row first. Its folder must exist: a picture never makes folders on its way. False with the
/// reason in error.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error);

}  // namespace chimera
