#pragma once
// Says during an assembly phase how many more parts it needs before Next comes ("2 more").

#include <string>

#include "platform/core/Component.h"

namespace chimera {

class TextLabel;

/// On an overlay object that stays active while what it shows comes and goes.
class NeededPartsLabel : public Component {
 public:
  /// Shown while the running phase needs more parts, hidden otherwise; scene data.
  Ref<GameObject> badge;
  /// The label inside it that says how many; scene data.
  Ref<TextLabel> label;
  /// What follows the number; scene data.
  std::string suffix = " more";

  /// Shows the count the running phase still needs, or hides the label.
  void LateUpdate() override;
};

}  // namespace chimera
