#pragma once
// A headless application whose pictures a test reads back pixel by pixel, for the render and
// overlay picture tests alike. Where no GL context can be made, the tests skip.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace chimera::testing {

struct Rgb {
  int r, g, b;
};

/// The channels match within tolerance (0 to 255).
inline bool Near(const Rgb& actual, const Rgb& expected, int tolerance = 8) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// A fixture with a picture of width by height pixels.
class HeadlessPictureTest : public ::testing::Test {
 protected:
  HeadlessPictureTest(int width, int height) : width_(width), height_(height) {}

  Engine engine;
  Application app{engine};

  /// Opens the application headless at the picture's size; callers return when the test has
  /// failed or skipped (see OpenFailedOrSkipped).
  void OpenHeadless(ApplicationOptions options = {}) {
    options.headless = true;
    options.width = width_;
    options.height = height_;
    std::string error;
    ASSERT_TRUE(app.Open(options, error)) << error;
    if (!app.usesGl()) GTEST_SKIP() << "no GL context can be made here: " << app.glProblem();
  }
  /// True when OpenHeadless failed or skipped the test.
  bool OpenFailedOrSkipped() const { return HasFatalFailure() || IsSkipped(); }

  /// Draws one frame and keeps its picture.
  void Draw() {
    engine.Frame(1.0f / 60.0f);
    int width = 0, height = 0;
    ASSERT_TRUE(engine.Get<Graphics>().ReadPixels(pixels_, width, height));
    ASSERT_EQ(width, width_);
    ASSERT_EQ(height, height_);
  }
  /// The colour at a screen point (pixels from the bottom-left), clamped into the picture.
  Rgb At(float x, float y) const {
    int px = std::clamp(static_cast<int>(x), 0, width_ - 1), py = std::clamp(static_cast<int>(y), 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(py) * static_cast<size_t>(width_) + static_cast<size_t>(px)) * 4];
    return {p[0], p[1], p[2]};
  }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace chimera::testing
