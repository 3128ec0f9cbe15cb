#include "platform/ui/FrameTimeReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/OverlayDrawList.h"
#include "platform/render/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"

namespace chimera {

namespace {
// Often enough to follow a change, seldom enough to read.
constexpr float kRefreshSeconds = 0.25f;
constexpr float kWindowSeconds = 1.0f;
const Color kBackdrop{0, 0, 0, 0.6f};
}  // namespace

FrameTimeReadout::FrameTimeReadout(Engine& engine) : engine_(engine) {
  engine.AddHook(
      FramePhase::LateUpdate, [this] { Draw(); }, this);
}

void FrameTimeReadout::Refresh() {
  const FrameStats& stats = engine_.frameStats();
  // The running frame is not finished; the readout sums up those before it. Frame times add up
  // in floats, so a sum a hair short of the second already holds it.
  totals_.clear();
  double total = 0, between = 0;
  std::array<double, kFramePartCount> parts{};
  float seconds = 0;
  for (size_t i = stats.size() >= 1 ? stats.size() - 1 : 0; i-- > 0 && seconds < kWindowSeconds * 0.999f;) {
    const FrameRecord& record = stats.at(i);
    seconds += std::max(record.deltaSeconds, 1e-4f);
    totals_.push_back(record.totalMilliseconds);
    total += record.totalMilliseconds;
    between += record.intervalMilliseconds;
    for (size_t part = 0; part < kFramePartCount; ++part) parts[part] += record.partMilliseconds[part];
  }
  if (totals_.empty()) {
    text_ = "frame time: no frames yet";
    return;
  }
  const double frames = static_cast<double>(totals_.size());
  const size_t rank = std::min(totals_.size() - 1, static_cast<size_t>(std::ceil(0.95 * frames)) - 1);
  std::nth_element(totals_.begin(), totals_.begin() + static_cast<long>(rank), totals_.end());
  char line[96];
  std::snprintf(line, sizeof(line), "frame %.2f ms mean, %.2f ms p95 (%d frames)", total / frames,
                static_cast<double>(totals_[rank]), static_cast<int>(totals_.size()));
  text_ = line;
  // How far apart the frames were shown, beside what they cost: in a browser the drawing's
  // cost shows only here, as the GPU works after the frame has returned.
  const double meanBetween = between / frames;
  std::snprintf(line, sizeof(line), "\nshown every %.2f ms (%.0f a second)", meanBetween,
                meanBetween > 0 ? 1000.0 / meanBetween : 0.0);
  text_ += line;
  for (size_t part = 0; part < kFramePartCount; ++part) {
    std::snprintf(line, sizeof(line), "\n%s %.2f ms", FramePartName(static_cast<FramePart>(part)),
                  parts[part] / frames);
    text_ += line;
  }
  // What GL was asked in the last finished frame.
  const FrameRecord& last = stats.at(stats.size() >= 2 ? stats.size() - 2 : 0);
  std::snprintf(line, sizeof(line), "\ndraws %d  triangles %lld\nstates %d  uploads %d", last.drawCalls, last.triangles,
                last.stateChanges, last.textureUploads);
  text_ += line;
  if (last.pixels >= 0 && last.screenPixels > 0) {
    std::snprintf(line, sizeof(line), "\noverdraw %.2fx",
                  static_cast<double>(last.pixels) / static_cast<double>(last.screenPixels));
    text_ += line;
  }
  laidOutPixels_ = 0;  // lay the new text out
}

void FrameTimeReadout::Draw() {
  if (!visible_) {
    sinceRefresh_ = kRefreshSeconds;  // fresh figures as soon as it shows
    return;
  }
  Overlay* overlay = engine_.FindService<Overlay>();
  const Screen* screen = engine_.FindService<Screen>();
  if (!overlay || !screen) return;
  auto timing = engine_.frameStats().Time(FramePart::Overlay);
  sinceRefresh_ += engine_.time().unscaledDeltaTime;
  if (sinceRefresh_ >= kRefreshSeconds || text_.empty()) {
    sinceRefresh_ = 0;
    Refresh();
  }
  // Text grows with the window, 22 pixels at a height of 1080. The minimum of 12 also keeps the
  // size from ever being 0, the value that marks the layout as stale.
  const int pixels = std::max(12, screen->height / 48);
  const GlyphAtlas* atlas = overlay->Atlas(pixels);
  if (!atlas) return;
  if (laidOutPixels_ != pixels) {
    LayoutText(text_, *atlas, 1.0f, TextAlignment::TopLeft, items_);
    laidOutPixels_ = pixels;
  }
  if (items_.empty()) return;
  float right = 0, bottom = 0;
  // The text hangs down from y = 0, so its lower edge is the most negative y0.
  for (const TextItem& item : items_) {
    right = std::max(right, item.x1);
    bottom = std::min(bottom, item.y0);
  }
  const float margin = static_cast<float>(pixels) * 0.5f;
  const float left = margin, top = static_cast<float>(screen->height) - margin;
  // Added before the glyphs so that they lie over it. It reaches the window's left and top edges
  // and leaves one margin beyond the text on the right and below.
  overlay->AddQuad(
      {0, top + bottom - margin, left + right + margin, static_cast<float>(screen->height), 0, 0, 1, 1, kBackdrop, 0});
  const int texture = overlay->TextureId(atlas->texture);
  for (const TextItem& item : items_)
    overlay->AddQuad({left + item.x0, top + item.y0, left + item.x1, top + item.y1, item.u0, item.v0, item.u1, item.v1,
                      Color::White(), texture});
}

}  // namespace chimera
