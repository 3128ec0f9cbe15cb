#pragma once
// The frame-time readout a developer switches on in a window (F3): the mean and the 95th
// percentile of the frames of the last second, how far apart they were shown, and the mean of
// each part of them, written by
// the overlay in the top-left corner over everything else.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/TextLayout.h"

namespace chimera {

class FrameTimeReadout : public Service {
 public:
  /// Hooks in after the overlay has drawn, so the readout lies over the game's own overlay; add
  /// it after the Overlay service. Hidden at first.
  explicit FrameTimeReadout(Engine& engine);

  /// Whether the readout is drawn; F3 switches it.
  bool visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  /// The text last shown, refreshed a few times a second while visible.
  const std::string& text() const { return text_; }

 private:
  void Draw();
  /// Sums up the finished frames of the last second into text_.
  void Refresh();

  Engine& engine_;
  bool visible_ = false;
  float sinceRefresh_ = 0;  // real seconds
  std::string text_;
  std::vector<float> totals_;  // scratch for the percentile, held at its largest
  std::vector<TextItem> items_;
  int laidOutPixels_ = 0;
};

}  // namespace chimera
