#pragma once
// A gate that only shows an operation and a number chosen in the scene; passing it does nothing.

#include "platform/core/Component.h"
#include "track/GateType.h"

namespace chimera {

class Material;
class Renderer;
class TextLabel;

class MultiplayerGate : public Component {
 public:
  /// The look. Set in the scene.
  GateType gateType = GateType::MUL;
  /// The number shown. Set in the scene.
  int LEVEL_CHANGE = 0;
  /// Shows the icon and the number; written by the edit-time derivation.
  Ref<TextLabel> label;
  /// Panel material of MUL gates.
  Ref<Material> mulMat;
  /// Panel material of DIV gates.
  Ref<Material> divMat;
  /// Panel material of ADD gates.
  Ref<Material> addMat;
  /// Panel material of SUB gates.
  Ref<Material> subMat;
  /// The gate panel.
  Ref<Renderer> ren;
  /// Set at start; nothing reads it.
  bool isActive = true;

  /// Marks the gate active, as every gate starts.
  void Start() override { isActive = true; }
  /// Puts the look's material on the panel and the icon and number on the label.
  void OnValidate() override;
};

}  // namespace chimera
