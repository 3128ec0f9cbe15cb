#pragma once
// Shows one of the player's switches ("Sound: on"): as a row of a menu, which flips it when its
// button calls Toggle and hides itself where the device offers no such switch, or as a caption
// that comes up for a moment whenever the switch changes, however it was flipped (the M key).

#include <string>

#include "platform/core/Component.h"

namespace chimera {

class TextLabel;

/// On a menu row or on an overlay object that stays active.
class SwitchLabel : public Component {
 public:
  /// The switch's name among the engine's switches ("sound"); scene data, as is every field.
  std::string switchName;
  /// The label that shows the state.
  Ref<TextLabel> label;
  /// Its text while the switch is on.
  std::string onText;
  /// Its text while the switch is off.
  std::string offText;
  /// As a caption: what comes up at each change, for captionSeconds of real time. None for a row.
  Ref<GameObject> caption;
  float captionSeconds = 1.5f;

  /// Shows the state and listens for changes; a row whose switch is not offered hides.
  void OnEnable() override;
  void OnDisable() override;
  /// Takes the caption down once its time is up (paused game time does not hold it).
  void Update() override;
  /// Flips the switch; buttons call it.
  void Toggle();

 private:
  void Show(bool on);

  int listener_ = 0;
  float captionLeft_ = 0;
};

}  // namespace chimera
