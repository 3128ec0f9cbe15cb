#pragma once
// A message panel shown when the scene starts: its close button hands the view to the free-fly
// camera, its logo opens the store page.

#include <string>

#include "platform/core/Component.h"

namespace chimera {

class UIMessage : public Component {
 public:
  /// The message panel; set in the editor.
  Ref<GameObject> MessageGO;
  /// The store page the logo opens; a scene setting, so each build can point at its own store.
  std::string storeAddress;

  /// Shows the panel.
  void Awake() override;
  /// Opens storeAddress in the system's browser; bound to the logo.
  void OnLogoClick();
  /// Hides the panel and switches on the main camera's free-fly controller; bound to the close button.
  void CloseMessage();
};

}  // namespace chimera
