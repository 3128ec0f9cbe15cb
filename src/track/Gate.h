#pragma once
// A gate across the track: the running creature that passes it gains or loses leg and arm sets
// and evolution points, and the other gate of its pair switches off.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "track/GateType.h"

namespace chimera {

class Material;
class Renderer;
class TextLabel;

class Gate : public Component {
 public:
  /// Leg steps up (positive) or down (negative); each step is two legs. Set in the scene.
  int legIncreaseCount = 0;
  /// Arm steps up or down, likewise. Set in the scene.
  int handIncreaseCount = 0;
  /// Evolution points added, or taken when negative. Set in the scene.
  int evolveCount = 0;
  /// Shows the kind word ("LEG", "HAND", "SIZE"); written by the edit-time derivation.
  Ref<TextLabel> label;
  /// The other gate of the pair, switched off when this one fires; may be empty.
  Ref<Gate> AdjacentGate;
  /// Raised when the player passes this gate.
  EventList OnEnter;
  /// Raised when the partner gate switches this one off.
  EventList DeActivate;
  /// Raised once at start when canMove is set.
  EventList Move;
  /// The gate still reacts to the player; cleared by the partner gate.
  bool isActive = true;
  /// Raise Move at start.
  bool canMove = false;
  /// The look; derived from the counts at edit time when any is set.
  GateType gateType = GateType::ADD;
  /// The number in the header: limbs (two per step) or points; derived at edit time.
  int LEVEL_CHANGE = 0;
  /// Shows the icon and LEVEL_CHANGE; written by the edit-time derivation.
  Ref<TextLabel> headLabel;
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
  /// The header panel, coloured at start by whether the gate helps or harms.
  Ref<Renderer> headerRen;
  /// Header colour of gates that help.
  Color positiveColor = Color::White();
  /// Header colour of gates that harm.
  Color negativeColor = Color::White();

  /// Whether passing the gate helps the creature (green header) rather than harms it (red).
  bool Helps() const;
  /// Colours the header and raises Move when asked.
  void Start() override;
  /// A "Player" passing through: the partner switches off and the counts apply.
  void OnTriggerEnter(Collider& other) override;
  /// Derives the header number, the look, the label texts and the panel material from the counts.
  void OnValidate() override;
};

}  // namespace chimera
