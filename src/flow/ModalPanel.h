#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace chimera {

/// On a panel that takes the whole attention while it is up (the unlocked-part reveal): the
/// objects it names are kept hidden for as long as the panel is shown, and those it hid come
/// back when it goes, so that no hint speaks of what cannot be done yet.
class ModalPanel : public Component {
 public:
  /// What the panel hides while it is up; scene data.
  std::vector<Ref<GameObject>> hides;

  /// Hides what has come on since the last frame, whichever switched it on first.
  void LateUpdate() override;
  /// Brings back what this panel hid.
  void OnDisable() override;

 private:
  std::vector<Ref<GameObject>> hidden_;
};

}  // namespace chimera
