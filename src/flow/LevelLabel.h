#pragma once
// Shows the level being played as the player counts it ("Level 3") on the label of its object.

#include <string>

#include "platform/core/Component.h"

namespace chimera {

class LevelLabel : public Component {
 public:
  /// What stands before the number; set in the editor.
  std::string prefix = "Level ";

  /// Writes the level's number once the level manager has chosen the level, and again if it changes.
  void Update() override;

 private:
  int shown_ = 0;
};

}  // namespace chimera
