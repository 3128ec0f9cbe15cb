#pragma once
// How far along the track the creature is, from where its run started to the level's finish
// line: a filled bar and a marker that rides along it. Apart from the evolution bar, which
// shows points, this one shows the road.

#include <string>

#include "platform/core/Component.h"

namespace chimera {

class Image;
class RectTransform;

class TrackProgress : public Component {
 public:
  /// The bar, a horizontally filled image; set in the editor.
  Ref<Image> fill;
  /// Rides along the bar: its anchors are moved to the share of the track run; set in the editor.
  Ref<RectTransform> marker;
  /// The name of the level's child that marks the finish line; set in the editor.
  std::string finishName = "Finish";

  /// The share of the track run so far, 0 at the start and 1 at the finish line.
  float progress() const { return progress_; }

  /// Starts counting again from where the creature stands when the bar next sees it.
  void OnEnable() override;
  /// Moves the bar and the marker to where the creature is.
  void Update() override;

 private:
  /// Finds the start (the creature's place) and the finish of the level played; false without them.
  bool FindEnds();

  bool hasEnds_ = false;
  float startX_ = 0;
  float finishX_ = 0;
  float progress_ = 0;
};

}  // namespace chimera
